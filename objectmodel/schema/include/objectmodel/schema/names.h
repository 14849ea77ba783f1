// The constant names under which the model's enumeration values are written as text, their
// reverse parsers, the rule for valid model names, and the value checks of graphic effects.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vesk::schema {

inline constexpr int kMetaTypeUndefined = 6;
inline constexpr int kRelativeMargin = 2084;
inline constexpr int kAbsoluteMargin = 2085;

std::u16string MetaTypeName(int value);
std::u16string GraphicTypeEffectName(int value);
std::u16string InteractorModeName(int value);
std::u16string MarginModeName(int value);
std::u16string DataSourceKindName(int value);
std::u16string ExecutionModeName(int value);

// "cvAbsoluteMargin" in any case gives the absolute mode; anything else the relative one.
int MarginModeFromName(std::u16string_view name);
// The empty text gives the undefined meta type; an unknown name gives nothing.
std::optional<int> MetaTypeFromName(std::u16string_view name);
// "cvNormal"/"Normal", "cvCreation"/"Creation", "cvDebug"/"Debug" in any case; else nothing.
std::optional<int> ExecutionModeFromName(std::u16string_view name);

// False when the name holds ":", "#", "-", "//" or the double quote: each has a role in the
// model's texts.
bool IsValidModelName(std::u16string_view name);

// A graphic effect value converted to the type its attribute code takes.
using EffectValue = std::variant<long long, double, std::u16string>;
enum class EffectValueType { None, Integer, Double, Text, Character };

inline constexpr std::u16string_view kTypeAndValueIncompatible = u"Type and value incompatible";
inline constexpr std::u16string_view kInvalidValue = u"Invalid value";
inline constexpr std::u16string_view kEffectNotImplemented = u"Effect not implemented";
inline constexpr std::u16string_view kEffectNotSet = u"Effect not set";

// The value type an effect code takes; None for codes that are no effect.
EffectValueType EffectValueTypeOf(int code);
// The empty text when the value suits the code; else the message for it.
std::u16string_view CheckEffectValue(int code, const EffectValue& value);

} // namespace vesk::schema
