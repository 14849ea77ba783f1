/*
 * Reads numbers from text and rounds doubles to whole numbers. Val drops blanks, then sends "&H"
 * and "&O" texts to RadixNumber and reads others as the longest decimal prefix, giving 0 when
 * there is none. The two rounding functions stand apart from it and throw Overflow rather than
 * wrap.
 */
#include "platform/forms/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/forms/forms_error.h"

namespace vesk::forms {
namespace {

bool Skipped(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// "&H" and "&O" numbers: the digits that follow, as a 16-bit number when they fit in four hex or
// six octal digits, else 32-bit.
double RadixNumber(const std::string& s, std::size_t at, int radix) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; at < s.size(); ++at) {
        const char c = s[at];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        if (value != 0) ++digits;
        // Checked after every digit, so value never exceeds 32 bits before the next multiplication
        // and can't wrap in its 64.
        if (value > 0xFFFFFFFFu) throw FormsError(FormsErrorCode::Overflow, "Overflow in Val");
    }
    const bool shortForm = radix == 16 ? value <= 0xFFFF : value <= 0xFFFF && digits <= 6;
    // The sign comes from the top bit of the chosen width: &HFFFF gives -1, &H10000 gives 65536
    // and &HFFFFFFFF gives -1 again.
    if (shortForm) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

double Val(std::u16string_view text) {
    std::string s;
    for (char16_t c : text) {
        // Blanks vanish even between digits, so "1 2 3" reads as 123. A character outside ASCII
        // ends the text instead.
        if (Skipped(c)) continue;
        if (c > 0x7F) break;
        s.push_back(static_cast<char>(c));
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = s[1];
        if (kind == 'H' || kind == 'h') return RadixNumber(s, 2, 16);
        if (kind == 'O' || kind == 'o') return RadixNumber(s, 2, 8);
        return 0;
    }
    // The longest prefix of the form [sign] digits [. digits] [(E|D) [sign] digits].
    std::size_t i = 0;
    bool negative = false;
    // The sign is kept apart from the digits because from_chars takes no leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t start = i;
    std::string number;
    bool mantissa = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        number.push_back(s[i++]), mantissa = true;
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            number.push_back(s[i++]), mantissa = true;
    }
    if (!mantissa || i == start) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        // The marker is always written as "e", since from_chars knows no "D": "1.5D3" becomes
        // "1.5e3", or 1500.
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
        const std::size_t digitsAt = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            exponent.push_back(s[j++]);
        // A marker without digits after it is left out, so "2E+" reads as 2.
        if (j > digitsAt) number += exponent;
    }
    if (number.front() == '.') number.insert(number.begin(), '0');
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large is an error, as in any numeric conversion.
        if (number.find("e-") == std::string::npos)
            throw FormsError(FormsErrorCode::Overflow, "Overflow in Val");
        value = 0;
    }
    return negative ? -value : value;
}

std::int32_t RoundToInt32(double value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, throws too
    // instead of reaching the cast.
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        throw FormsError(FormsErrorCode::Overflow, "Overflow: not a 32-bit whole number");
    return static_cast<std::int32_t>(r);
}

std::int16_t RoundToInt16(double value) {
    const double r = std::nearbyint(value);
    // The rounded value is what counts: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and
    // throws.
    if (!(r >= std::numeric_limits<std::int16_t>::min() &&
          r <= std::numeric_limits<std::int16_t>::max()))
        throw FormsError(FormsErrorCode::Overflow, "Overflow: not a 16-bit whole number");
    return static_cast<std::int16_t>(r);
}

} // namespace vesk::forms
