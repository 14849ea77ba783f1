// The typed value record (FEventParameter) in which one value of any kind
// leaves the engine: engine defaults, action parameters, attribute getters.
#pragma once

#include "vesk/types.h"

#include <cstdint>

namespace vesk {

// Value kinds of the record.
inline constexpr std::int32_t kValueNone = -1;
inline constexpr std::int32_t kValueInt = 1;
inline constexpr std::int32_t kValueDouble = 2;
inline constexpr std::int32_t kValueString = 3;
inline constexpr std::int32_t kValueCharacter = 5;

// Kind none, int 0, double 0.0, the empty string, every pointer null.
void ClearTypedValue(FEventParameter& value);

void SetTypedInt(FEventParameter& value, std::int32_t i);
void SetTypedDouble(FEventParameter& value, double d);
// The string stays the engine's; it must outlive the caller's use.
void SetTypedString(FEventParameter& value, const char16_t* s);
void SetTypedCharacter(FEventParameter& value, char16_t c);

} // namespace vesk
