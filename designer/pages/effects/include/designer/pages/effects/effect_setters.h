// Rows written back as effects. A text row is handed over as text for the object model to
// convert and check; a word row as the 16-bit number of its word. An empty row does what the
// target says (remove, empty text or nothing). A value equal to the stored one writes nothing.
// Failures of the object model reach the caller with its message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/pages/effects/effect_target.h"

namespace vesk::designer::pages::effects {

// True when the object was written.
bool SetEffect(EffectTarget& target, std::int32_t effect, std::u16string_view text);
// A word no list holds is refused, naming it; nothing is written.
bool SetEffectByLabel(EffectTarget& target, std::int32_t effect, std::u16string_view label);
// Sets a number as a 16-bit whole number (a font number).
bool SetEffectNumber(EffectTarget& target, std::int32_t effect, std::int16_t number);
// As SetEffectByLabel, but a failure is shown in a message box and the caller goes on.
bool SetEffectByLabelShown(EffectTarget& target, std::int32_t effect, std::u16string_view label);

// Enumeration values in command parameters: "cv" and the name, and the name of a constant
// (its first two characters dropped, whatever they are).
std::u16string ToConstantName(std::u16string_view name);
std::u16string FromConstantName(std::u16string_view constant);

} // namespace vesk::designer::pages::effects
