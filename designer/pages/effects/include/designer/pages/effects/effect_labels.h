// Enumerated effects shown as their words: the list of words each effect code is labelled by,
// and the graphic effects a direct property can drive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "designer/pages/effects/effect_target.h"
#include "platform/com/variant.h"

namespace vesk::designer::pages::effects {

// The word of a value of an effect; nullopt for a code without words or a value without one.
// On/off effects read any value but 0 as on.
std::optional<std::u16string> EffectLabel(std::int32_t effect, std::int16_t value);
// The word of the object's effect: nullopt when it is not set or has no word. A value that is
// no 16-bit whole number is an error.
std::optional<std::u16string> ReadEffectLabel(EffectTarget& target, std::int32_t effect);
// The object's effect as text: its word for an enumerated code, else its value's text;
// nullopt when not set.
std::optional<std::u16string> ReadEffectText(EffectTarget& target, std::int32_t effect);
// A value in hand, as the filter pages show it: the word for the enumerated graphic codes
// (nullopt when it has none), the value's text for any other code.
std::optional<std::u16string> EffectValueText(std::int32_t effect, const com::Variant& value);

// The direct-effect table: the word of a code ("" for none), the code of a word (exact; 0 for
// none) and the value type a property driving it holds (1 integer, 2 real, 3 text, 0 none).
std::u16string DirectEffectLabel(std::int32_t effect);
std::int16_t DirectEffectFromLabel(std::u16string_view label);
std::int16_t DirectEffectValueType(std::u16string_view label);

// A value's text, the way the object model writes it.
std::u16string ValueText(const com::Variant& value);
// The value as a 16-bit whole number; an error when it is none.
std::int16_t ValueInt16(const com::Variant& value);

} // namespace vesk::designer::pages::effects
