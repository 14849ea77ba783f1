// The default block of graphic attributes, taken from the engine defaults.
#pragma once

#include "display/devices/device_dispatch.h"

namespace vesk {

// The engine's default line, marker, fill and text settings as a block; the mark colour and
// the text background, which have no engine default, as given.
GraphicAttributes EngineDefaultGraphicAttributes(int markColor, int textBackground);

// Loads the default block from the engine defaults and keeps it up with their changes.
void FollowEngineDefaults();

} // namespace vesk
