/*
 * Writes doubles as the number texts of symbol files: a negative zero is made plain first, then
 * the digits of the conversion are reshaped as text.
 */
#include "symbols/number_text.h"

#include "platform/com/variant.h"

#include <charconv>

namespace vesk::spatial::docgen::symbols {
namespace {

// Negative zero is written as zero, as the automation conversion does.
double Plain(double value) {
    return value == 0 ? 0.0 : value;
}

// A magnitude in plain digits: the exponent form would lose its exponent when cut.
std::u16string FixedDigits(double magnitude) {
    std::u16string digits = com::RealToText(magnitude);
    if (digits.find(u'E') == std::u16string::npos) return digits;
    // The largest double takes 309 digits, a point and six decimals, 316 characters in all, so 400
    // are enough for every finite magnitude.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 6);
    if (ec != std::errc{}) return digits;
    return std::u16string(buffer, end);
}

} // namespace

std::u16string NormalizeDecimal(std::u16string text) {
    if (text.find(u'.') != std::u16string::npos) return text;
    if (text.find(u',') != std::u16string::npos) {
        for (char16_t& c : text)
            if (c == u',') c = u'.';
        return text;
    }
    return text + u".00";
}

std::u16string DecimalText(double value) {
    return NormalizeDecimal(com::RealToText(Plain(value)));
}

std::u16string CoordinateText(double value) {
    value = Plain(value);
    std::u16string digits = FixedDigits(value < 0 ? -value : value);
    // The zero goes while the magnitude has no sign yet and the point is still at index 1: -0.5 is
    // cut from 0.5 to .5 and ends as -.5.
    if (digits.size() > 1 && digits[0] == u'0' && digits[1] == u'.') digits.erase(0, 1);
    std::u16string text = (value < 0 ? u"-" : u" ") + digits;
    const std::size_t point = text.find(u'.');
    if (point == std::u16string::npos) return text + u".00000";
    if (text.size() - point - 1 > 5) text.resize(point + 6);
    return text;
}

} // namespace vesk::spatial::docgen::symbols
