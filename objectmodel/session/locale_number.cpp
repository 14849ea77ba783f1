/*
 * Reads a double from UTF-16 text without regard to the process locale. The text is first brought
 * to a single decimal mark, then its leading number is copied out as plain ASCII, and that copy is
 * converted under a fixed "C" locale. Trailing text is ignored, so "12 km" gives 12.
 */
#include "session/locale_number.h"

#include "session/split.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace vesk::objectmodel {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Appends the digits at `at` to out; how many there were.
std::size_t TakeDigits(std::u16string_view text, std::size_t& at, std::string& out) {
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at]))
        out.push_back(static_cast<char>(text[at++]));
    return at - from;
}

// The longest leading decimal number, as ASCII; empty when there is none.
std::string LeadingNumber(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::string number;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        number.push_back(static_cast<char>(text[at++]));
    std::size_t digits = TakeDigits(text, at, number);
    if (at < text.size() && text[at] == u'.') {
        number.push_back('.');
        ++at;
        digits += TakeDigits(text, at, number);
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "-" or "." alone is none.
    if (digits == 0) return {};
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        std::size_t e = at + 1;
        std::string exponent = "e";
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            exponent.push_back(static_cast<char>(text[e++]));
        // An exponent joins only when it has digits: "2e+" stays "2", and "2e+3" becomes "2e+3".
        if (TakeDigits(text, e, exponent) > 0) number += exponent;
    }
    return number;
}

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

double ParseLocaleDouble(std::u16string_view text) {
    std::u16string copy(text);
    // Only the first comma is turned: "1,5" reads 1.5 and "1,234,5" reads 1.234. With a full stop
    // present the comma ends the number, so "1,234.5" reads 1.
    if (copy.find(u'.') == std::u16string::npos) {
        if (const std::size_t comma = copy.find(u','); comma != std::u16string::npos)
            copy[comma] = u'.';
    }
    const std::string number = LeadingNumber(copy);
    if (number.empty()) return 0.0;
    // Only a decimal number reaches the conversion, never "inf", "nan" or hex.
    return ::strtod_l(number.c_str(), nullptr, CLocale());
}

std::optional<double> NumberOfText(std::u16string_view text) {
    if (text.empty()) return std::nullopt;
    return ParseLocaleDouble(text);
}

} // namespace vesk::objectmodel
