/*
 * Turns a printf-style format and a list of typed arguments into UTF-16 text. FormatArgs scans the
 * format once, fills a Directive for each "%" and passes it with the next argument to an integer,
 * floating or string formatter. Those build the sign or prefix and the body separately and leave
 * the field width to Pad, which appends to the shared output. The argument's own kind decides how
 * it is read, so a mismatched conversion never reinterprets memory. AppendDecimal and AppendFixed
 * reach the same text without parsing a format.
 */
#include "platform/text/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vesk::text {

namespace {

// One parsed "%" directive. After parsing, width is never negative, and precision is either -1 or
// a count from 0 up.
struct Directive {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    int width = 0;
    int precision = -1; // -1: none given
    char16_t conversion = 0;
};

// Widens byte by byte, so the input must be ASCII: where char is signed, a byte above 7F would
// become a wrong unit.
void AppendAscii(std::u16string& out, std::string_view ascii) {
    for (char c : ascii)
        out.push_back(static_cast<char16_t>(c));
}

// Writes sign/prefix and body padded to the width. Zero padding goes between
// the prefix and the body.
void Pad(std::u16string& out, const Directive& directive, std::string_view prefix,
         std::u16string_view body, bool zeroAllowed) {
    // With -42, prefix "-" and body "42" make len 3; at width 6 the fill is 3. "%6d" gives three
    // spaces and "-42", "%06d" gives "-00042", and "%-6d" puts the spaces last. Left alignment is
    // tested first, so "-" overrides "0".
    const std::size_t len = prefix.size() + body.size();
    const std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
    const std::size_t fill = width > len ? width - len : 0;
    if (directive.left) {
        AppendAscii(out, prefix);
        out.append(body);
        out.append(fill, u' ');
    } else if (directive.zero && zeroAllowed) {
        AppendAscii(out, prefix);
        out.append(fill, u'0');
        out.append(body);
    } else {
        out.append(fill, u' ');
        AppendAscii(out, prefix);
        out.append(body);
    }
}

std::string_view SignPrefix(bool negative, const Directive& directive) {
    if (negative) return "-";
    // "+" is tested before the space flag, so it wins when both are given.
    if (directive.plus) return "+";
    if (directive.space) return " ";
    return "";
}

unsigned long long AsUnsigned(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Signed: {
        // Read as unsigned of the argument's own width, as printf does.
        const auto v = static_cast<unsigned long long>(a.i);
        // Masks off the sign extension: -1 held in 2 bytes becomes ffff, in 4 bytes ffffffff.
        // Eight bytes need no mask, and shifting by 64 would be undefined.
        return a.size >= 8 ? v : v & ((1ULL << (a.size * 8)) - 1);
    }
    case FormatArg::Kind::Floating:
        // Converting a double outside the integer's range is undefined, so such values give 0. The
        // test is written negated so that NaN, which fails every comparison, lands here too.
        if (!(a.f > -9.2e18 && a.f < 1.8e19)) return 0;
        // A negative value goes through long long first, so -1.0 wraps to all one bits like an
        // integer -1.
        return a.f < 0 ? static_cast<unsigned long long>(static_cast<long long>(a.f))
                       : static_cast<unsigned long long>(a.f);
    default:
        return a.u;
    }
}

void FormatInteger(std::u16string& out, const Directive& directive, const FormatArg& a) {
    bool negative = false;
    unsigned long long magnitude = 0;
    int base = 10;
    const char16_t c = directive.conversion;
    if (c == u'd' || c == u'i') {
        if (a.kind == FormatArg::Kind::Signed) {
            negative = a.i < 0;
            // Negating in unsigned arithmetic also works for the lowest long long, whose magnitude
            // 2^63 has no positive signed form.
            magnitude = negative ? 0ULL - static_cast<unsigned long long>(a.i)
                                 : static_cast<unsigned long long>(a.i);
        } else if (a.kind == FormatArg::Kind::Floating) {
            const double t = std::trunc(a.f);
            // NaN, infinities and values near or beyond the long long range keep the initial 0.
            // The sign is taken after truncation, so -0.5 prints as "0".
            if (std::isfinite(t) && std::fabs(t) < 9.2e18) {
                negative = t < 0;
                magnitude = static_cast<unsigned long long>(std::fabs(t));
            }
        } else {
            magnitude = a.u;
        }
    } else {
        magnitude = AsUnsigned(a);
        base = c == u'o' ? 8 : (c == u'u' ? 10 : 16);
    }
    // Large enough for the longest case, 22 octal digits of a 64-bit value. to_chars writes no
    // terminator, so the end comes from res.ptr.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, res.ptr);
    if (c == u'X') {
        for (char& d : digits)
            d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    }
    // Precision is a minimum digit count: "%.5d" of 42 gives "00042", and a precision of 0 prints
    // the value 0 as no digits at all.
    if (directive.precision >= 0) {
        if (directive.precision == 0 && magnitude == 0) digits.clear();
        if (digits.size() < static_cast<std::size_t>(directive.precision)) {
            digits.insert(0, static_cast<std::size_t>(directive.precision) - digits.size(), '0');
        }
    }
    std::string prefix;
    if (c == u'd' || c == u'i') {
        // Only the signed conversions take a sign; "+" and space have no effect on u, x, X and o.
        prefix = SignPrefix(negative, directive);
    } else if (directive.alt && magnitude != 0) {
        if (c == u'x')
            prefix = "0x";
        else if (c == u'X')
            prefix = "0X";
        else if (c == u'o' && (digits.empty() || digits[0] != '0'))
            digits.insert(digits.begin(), '0');
    }
    std::u16string body;
    AppendAscii(body, digits);
    // A given precision switches off zero padding, as in printf: "%08.3d" of 5 is five spaces and
    // "005".
    Pad(out, directive, prefix, body, directive.precision < 0);
}

// Integers above 2^53 may round here; a single unit counts as its code, so u'A' becomes 65.
double AsDouble(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Signed:
        return static_cast<double>(a.i);
    case FormatArg::Kind::Floating:
        return a.f;
    default:
        return static_cast<double>(a.u);
    }
}

void FormatFloating(std::u16string& out, const Directive& directive, double value) {
    const char16_t c = directive.conversion;
    const bool upper = c == u'F' || c == u'E' || c == u'G';
    // signbit rather than a comparison with 0, so that -0.0 keeps its minus. The digits are made
    // from the magnitude, which lets Pad put zeros between sign and number.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    std::string text;
    if (std::isnan(value) || std::isinf(value)) {
        text = std::isnan(value) ? "nan" : "inf";
    } else {
        const int precision = directive.precision < 0 ? 6 : directive.precision;
        std::chars_format format = std::chars_format::fixed;
        if (c == u'e' || c == u'E') format = std::chars_format::scientific;
        if (c == u'g' || c == u'G') format = std::chars_format::general;
        // Fixed notation of a large double needs up to 309 digits before the point.
        text.resize(static_cast<std::size_t>(precision) + 400);
        auto res =
            std::to_chars(text.data(), text.data() + text.size(), magnitude, format, precision);
        // Trims to what was written; if to_chars fails the body is empty and only the sign and
        // padding remain.
        text.resize(res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - text.data()) : 0);
        // "#" keeps the decimal point when no decimals follow: "%#.0f" of 3 gives "3.".
        if (directive.alt && precision == 0 && format == std::chars_format::fixed) text += '.';
    }
    // Covers the exponent letter as well as "INF" and "NAN".
    if (upper) {
        for (char& d : text)
            d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    }
    std::u16string body;
    AppendAscii(body, text);
    // Infinity and NaN are padded with spaces even under the "0" flag.
    Pad(out, directive, SignPrefix(negative, directive), body, std::isfinite(value));
}

void FormatString(std::u16string& out, const Directive& directive, std::u16string_view s) {
    // For strings precision is a maximum in UTF-16 units: "%.2s" of "abc" writes "ab".
    if (directive.precision >= 0 && s.size() > static_cast<std::size_t>(directive.precision)) {
        s = s.substr(0, static_cast<std::size_t>(directive.precision));
    }
    Pad(out, directive, "", s, false);
}

// Writes an argument whose kind does not suit the conversion in its own form.
void FormatNatural(std::u16string& out, Directive directive, const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::String:
        // The directive is a by-value copy, so it can be changed here. A precision meant for
        // digits must not cut the string: "%.2d" given "abcdef" writes all six letters.
        directive.precision = -1;
        FormatString(out, directive, a.s);
        break;
    case FormatArg::Kind::Unit: {
        const char16_t unit = static_cast<char16_t>(a.u);
        directive.precision = -1;
        FormatString(out, directive, std::u16string_view(&unit, 1));
        break;
    }
    case FormatArg::Kind::Floating:
        directive.conversion = u'g';
        FormatFloating(out, directive, a.f);
        break;
    default:
        // Width, flags and precision still apply, so "%.3s" of 7 gives "007".
        directive.conversion = a.kind == FormatArg::Kind::Signed ? u'd' : u'u';
        FormatInteger(out, directive, a);
        break;
    }
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int ReadNumber(std::u16string_view f, std::size_t& i) {
    long long n = 0;
    while (i < f.size() && IsDigit(f[i])) {
        // Stops accumulating once n reaches 1000000 but still consumes the digits. The result is
        // at most 9999999, which fits an int, and the index ends after the whole number. Without
        // digits the result is 0.
        if (n < 1000000) n = n * 10 + (f[i] - u'0');
        ++i;
    }
    return static_cast<int>(n);
}

// A width or precision taken from an argument.
int StarValue(const FormatArg& a) {
    // The clamp keeps the value in int range and lets the caller negate it. Strings and floating
    // values count as 0.
    if (a.kind == FormatArg::Kind::Signed)
        return static_cast<int>(std::clamp(a.i, -1000000LL, 1000000LL));
    if (a.kind == FormatArg::Kind::Unsigned || a.kind == FormatArg::Kind::Unit) {
        return static_cast<int>(std::min(a.u, 1000000ULL));
    }
    return 0;
}

} // namespace

// Arguments are consumed strictly left to right through next: a "*" width first, then a "*"
// precision, then the value.
std::u16string FormatArgs(std::u16string_view f, const FormatArg* args, std::size_t count) {
    std::u16string out;
    out.reserve(f.size() + 16 * count);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        if (f[i] != u'%') {
            out.push_back(f[i++]);
            continue;
        }
        // Remembers the "%" so that a directive that can't be carried out is copied out verbatim.
        const std::size_t start = i++;
        if (i < f.size() && f[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Directive directive;
        bool missing = false;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" means the
        // zero flag and width 5.
        for (; i < f.size(); ++i) {
            const char16_t c = f[i];
            if (c == u'-')
                directive.left = true;
            else if (c == u'0')
                directive.zero = true;
            else if (c == u'+')
                directive.plus = true;
            else if (c == u' ')
                directive.space = true;
            else if (c == u'#')
                directive.alt = true;
            else
                break;
        }
        if (i < f.size() && f[i] == u'*') {
            ++i;
            if (next < count) {
                directive.width = StarValue(args[next++]);
                // A negative "*" width means left alignment: -5 with 42 gives "42" and three
                // spaces.
                if (directive.width < 0) {
                    directive.left = true;
                    directive.width = -directive.width;
                }
            } else {
                missing = true;
            }
        } else {
            directive.width = ReadNumber(f, i);
        }
        if (i < f.size() && f[i] == u'.') {
            ++i;
            if (i < f.size() && f[i] == u'*') {
                ++i;
                if (next < count)
                    directive.precision = StarValue(args[next++]);
                else
                    missing = true;
                // A negative "*" precision counts as none given, so "%.*f" with -3 prints six
                // decimals.
                if (directive.precision < 0) directive.precision = -1;
            } else {
                // A point without digits means precision 0.
                directive.precision = ReadNumber(f, i);
            }
        }
        // Length modifiers carry nothing: the arguments know their types.
        while (i < f.size() && (f[i] == u'h' || f[i] == u'l' || f[i] == u'L' || f[i] == u'z' ||
                                f[i] == u'j' || f[i] == u't' || f[i] == u'w')) {
            ++i;
        }
        if (i + 2 < f.size() && f[i] == u'I' && f[i + 1] == u'6' && f[i + 2] == u'4')
            i += 3;
        else if (i + 2 < f.size() && f[i] == u'I' && f[i + 1] == u'3' && f[i + 2] == u'2')
            i += 3;
        // The format ended inside a directive: "50%" comes out as "50%".
        if (i >= f.size()) {
            out.append(f.substr(start));
            break;
        }
        directive.conversion = f[i++];
        const std::u16string_view source = f.substr(start, i - start);
        const std::u16string_view known = u"diuxXofFeEgGcsS";
        // The value argument is not consumed here, so "%q %d" with 5 gives "%q 5". Arguments
        // already taken by "*" stay consumed.
        if (known.find(directive.conversion) == std::u16string_view::npos || missing ||
            next >= count) {
            out.append(source);
            continue;
        }
        const FormatArg& a = args[next++];
        switch (directive.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            if (a.kind == FormatArg::Kind::String)
                FormatNatural(out, directive, a);
            else
                FormatInteger(out, directive, a);
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            if (a.kind == FormatArg::Kind::String)
                FormatNatural(out, directive, a);
            else
                FormatFloating(out, directive, AsDouble(a));
            break;
        case u'c':
            if (a.kind == FormatArg::Kind::String || a.kind == FormatArg::Kind::Floating) {
                FormatNatural(out, directive, a);
            } else {
                // Keeps the low 16 bits: 0x10041 writes the unit 0x41.
                const char16_t unit = static_cast<char16_t>(
                    a.kind == FormatArg::Kind::Signed ? static_cast<unsigned long long>(a.i) : a.u);
                // Otherwise "%.0c" would cut the unit away.
                directive.precision = -1;
                FormatString(out, directive, std::u16string_view(&unit, 1));
            }
            break;
        default: // s, S
            if (a.kind == FormatArg::Kind::String)
                FormatString(out, directive, a.s);
            else
                FormatNatural(out, directive, a);
            break;
        }
    }
    return out;
}

void AppendDecimal(std::u16string& out, long long value) {
    // Enough for a minus and 19 digits.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    AppendAscii(out, std::string_view(buf, res.ptr));
}

void AppendFixed(std::u16string& out, double value, int precision) {
    constexpr int kMaxPrecision = 40;
    // These cases go through Format, whose buffer grows with the precision and which handles
    // infinity, NaN and the default of six decimals.
    if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision) {
        out.append(Format(u"%.*f", precision, value));
        return;
    }
    // Written before either branch, so -0.0 with precision 2 gives "-0.00" as Format does.
    if (std::signbit(value)) out.push_back(u'-');
    const double magnitude = std::fabs(value);
    // A whole number below 2^53 is exact: its digits, the point and zeros.
    if (magnitude < 0x1p53 && magnitude == std::trunc(magnitude)) {
        AppendDecimal(out, static_cast<long long>(magnitude));
        // 3.0 with precision 2 becomes "3" plus ".00"; precision 0 adds no point.
        if (precision > 0) {
            out.push_back(u'.');
            out.append(static_cast<std::size_t>(precision), u'0');
        }
        return;
    }
    // Up to 309 digits before the point of a finite double.
    char buf[309 + 1 + kMaxPrecision];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, precision);
    AppendAscii(out, std::string_view(buf, res.ptr));
}

} // namespace vesk::text
