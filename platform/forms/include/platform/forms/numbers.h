// Numbers as the forms run time reads and rounds them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::forms {

// The leading number of a text, 0 when it has none: blanks, tabs and line feeds are skipped
// anywhere in it, '.' is always the decimal point, an exponent (E or D) is taken, and "&H" and
// "&O" start hexadecimal and octal numbers (16-bit when they fit in four or six digits, so
// "&HFFFF" is -1, else 32-bit).
double Val(std::u16string_view text);

// Rounded to the nearest whole number, halves to even; FormsErrorCode::Overflow when the result
// does not fit (or the value is not a number).
std::int32_t RoundToInt32(double value);
std::int16_t RoundToInt16(double value);

} // namespace vesk::forms
