// Numbers as text in the C locale, independent of the process locale.
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vesk::com {

namespace {

// Only space and tab count as blanks; a line break around a number makes TextToReal refuse the
// text.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string Widen(const char* first, const char* last) {
    std::u16string out;
    out.reserve(static_cast<std::size_t>(last - first));
    for (const char* p = first; p != last; ++p)
        out.push_back(static_cast<char16_t>(*p));
    return out;
}

} // namespace

std::u16string IntegerToText(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminator, hence the explicit end.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(buffer, end);
}

std::u16string RealToText(double value, int significantDigits) {
    // Spelled out here, but TextToReal refuses these texts, so non-finite values do not survive a
    // round trip.
    if (std::isnan(value)) return u"NaN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    char buffer[40];
    // With a precision, the general format works like printf's %g: it counts significant digits
    // and drops trailing zeros. At 15 digits 0.1 + 0.2 gives "0.3" and 1e20 gives "1e+20", whose e
    // is raised below.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::general, significantDigits);
    std::u16string text = Widen(buffer, end);
    for (char16_t& c : text) {
        if (c == u'e') c = u'E';
    }
    return text;
}

bool TextToReal(std::u16string_view text, double& value) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    std::string ascii;
    ascii.reserve(last - first);
    bool negative = false;
    if (first < last && (text[first] == u'+' || text[first] == u'-')) {
        // The sign is taken off here because from_chars accepts no leading plus. A second one, as
        // in "+-5", fails the loop's test.
        negative = text[first] == u'-';
        ++first;
    }
    // Only digits, one point and an exponent: from_chars alone would also take
    // "inf", "nan" and hexadecimal forms.
    bool digits = false;
    for (std::size_t i = first; i < last; ++i) {
        const char16_t c = text[i];
        const bool sign =
            (c == u'+' || c == u'-') && i > first && (text[i - 1] == u'e' || text[i - 1] == u'E');
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u'e' && c != u'E' && !sign) {
            return false;
        }
        // Only digits before the exponent count: ".5" and "5." pass, "e5" and ".e5" do not.
        if (c >= u'0' && c <= u'9' && ascii.find_first_of("eE") == std::string::npos) digits = true;
        ascii.push_back(static_cast<char>(c));
    }
    if (!digits) return false;
    double parsed = 0;
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    const auto [ptr, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
    // The loop checks characters, not their order; a malformed rest shows up here, as from_chars
    // stops early in "1.2.3" or "1e".
    if (ptr != end) return false;
    if (ec == std::errc::result_out_of_range) {
        parsed = HUGE_VAL; // too large: the range test of the caller refuses it
    } else if (ec != std::errc{}) {
        return false;
    }
    // The only write to value, so a refused text leaves the caller's number untouched.
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace vesk::com
