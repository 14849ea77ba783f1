/*
 * Turns numbers, texts and font names into the 8-bit pieces a PostScript file is built from.
 * PsFormat walks a format and hands each value to PutInteger or PutReal; PsTrunc steps in where %d
 * meets a real. Text arguments are copied as they are, so a title or label has to pass through
 * PsStringBody first. The functions append to the caller's string or return a new one, and keep no
 * state between calls.
 */
#include "display/devices/postscript/postscript_output.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "display/font_table.h"

namespace vesk {
namespace {

void PutInteger(std::string& out, long long v) {
    // A long long needs at most 20 characters, sign included, so this conversion cannot run out of
    // room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void PutReal(std::string& out, double v, int precision) {
    if (!std::isfinite(v)) v = 0;
    // Fixed notation spells out every digit: the largest double takes 309 before the point, so a
    // short buffer would fail on big values.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    if (r.ec == std::errc{})
        out.append(buf, r.ptr);
    else
        out += '0';
}

bool IsNameCharacter(char16_t c) {
    constexpr std::u16string_view kDelimiters = u"()<>[]{}/%";
    return c > u' ' && c < 0x7f && kDelimiters.find(c) == std::u16string_view::npos;
}

} // namespace

// A missing argument drops its conversion, and surplus arguments are ignored. The argument's kind
// wins over the letter, so a text is written even for %d.
void PsFormat(std::string& out, std::string_view format, std::initializer_list<PsArg> args) {
    const PsArg* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        int precision = 6;
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        if (format[j] == '.' && j + 2 < format.size()) {
            precision = format[j + 1] - '0';
            j += 2;
        }
        const char conversion = format[j];
        if (conversion != 'd' && conversion != 'f' && conversion != 's') {
            out += format[i];
            continue;
        }
        // Moves past the whole conversion: for "%.2f", i goes from the "%" to the "f".
        i = j;
        if (next == args.end()) continue;
        const PsArg& a = *next++;
        if (a.kind == PsArg::Text)
            out += a.s;
        else if (conversion == 'd')
            PutInteger(out, a.kind == PsArg::Integer ? a.i : PsTrunc(a.d));
        else
            PutReal(out, a.kind == PsArg::Integer ? static_cast<double>(a.i) : a.d, precision);
    }
}

std::string PsStringBody(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\' || c == u'(' || c == u')') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (c <= 0xff) {
            // Always three octal digits, so a digit that follows in the text cannot join the
            // escape: 0xE9 gives 3, 5, 1, hence \351.
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        } else {
            // One mark for a character, also when it takes two units.
            if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
                text[i + 1] < 0xe000)
                ++i;
            out += '?';
        }
    }
    return out;
}

int PsTrunc(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string PsFontName(int index) {
    if (index == 0) return "Times-Italic";
    const char16_t* name = GetPostscriptFontName(index);
    const std::u16string_view view = name != nullptr ? name : u"";
    bool plain = !view.empty() && view.size() <= 39;
    for (char16_t c : view)
        plain = plain && IsNameCharacter(c);
    if (!plain) return "Times-Roman";
    // Narrowing loses nothing, since each character was found to be below 0x7f.
    return {view.begin(), view.end()};
}

} // namespace vesk
