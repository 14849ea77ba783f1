// Colour numbers as the engine draws them: indexes into its palette of 256 entries.
#pragma once

#include <cstdint>

#include "platform/forms/buttons.h"

namespace vesk::designer {

// The colour the engine draws the number in. With an engine open that is its palette as it
// stands (a free entry draws black); with none, the palette every engine opens with. A number
// outside 0..255 (older files hold such) names no entry: the engine draws on in the colour
// before it, and its palette answers black for it, as shown here.
forms::Rgb EngineColourRgb(std::int32_t number);

// The palette index for a colour: the first entry of exactly that colour, else the nearest
// defined one. No entry is defined for it: the parameter file keeps only named entries, so a
// new one would be lost on save.
std::int32_t EngineColourIndex(forms::Rgb rgb);

} // namespace vesk::designer
