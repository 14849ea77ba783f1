/*
 * Turns map texts into names by replacing single characters and trimming blanks. ReconstructLabel
 * does the main work and TypeLabel tightens its result for type names. NormalizeValue is a
 * separate, lighter path that leaves the characters inside a value alone.
 */
#include "symbols/labels.h"

#include "platform/text/utf.h"

#include <cstdint>

namespace vesk::spatial::docgen::symbols {
namespace {

std::u16string Trim(std::u16string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return std::u16string(text.substr(first, last - first));
}

} // namespace

std::u16string ReconstructLabel(std::u16string_view text, bool spacesToUnderscores) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        // As a signed 16-bit number, a unit from 0x8000 up is negative, misses both tests below
        // and passes unchanged.
        auto code = static_cast<std::int16_t>(unit);
        char16_t c = unit;
        if (code > 255) {
            // The reduced code also goes through the replacements below: U+0141 (321) becomes 65,
            // "A", while U+012F (303) becomes 47, "/", and so ends as "2".
            code = static_cast<std::int16_t>(code % 256);
            const char byte = static_cast<char>(code);
            c = text::FromWindows1252(std::string_view(&byte, 1))[0];
        }
        if (code >= 0 && code <= 124) {
            // Covers tab, line feed and carriage return; codes 14 to 31 are left as they are.
            if (code <= 13) {
                c = u'0';
            } else {
                switch (code) {
                case 32:
                    if (spacesToUnderscores) c = u'_';
                    break;
                case 34:
                    c = u'6';
                    break;
                case 42:
                    c = u'4';
                    break;
                case 47:
                    c = u'2';
                    break;
                case 58:
                    c = u'3';
                    break;
                case 60:
                    c = u'7';
                    break;
                case 62:
                    c = u'8';
                    break;
                case 63:
                    c = u'5';
                    break;
                case 92:
                    c = u'1';
                    break;
                case 124:
                    c = u'9';
                    break;
                default:
                    break;
                }
            }
        }
        out.push_back(c);
    }
    // Trimming comes after the replacement, so blanks already turned into "_" stay: " a " gives
    // "_a_" when underscores are asked for, otherwise "a".
    return Trim(out);
}

// "A-1 #2" becomes "A_1__2"; neighbouring underscores are not merged.
std::u16string TypeLabel(std::u16string_view text) {
    std::u16string label = ReconstructLabel(text, true);
    for (char16_t& c : label)
        if (c == u'-' || c == u'#') c = u'_';
    return label;
}

std::u16string DropTrailingUnderscore(std::u16string text) {
    if (!text.empty() && text.back() == u'_') text.pop_back();
    return text;
}

// Blanks go first so that an underscore before them is found: " a_ " gives "a". A blank uncovered
// by the dropped underscore stays.
std::u16string NormalizeValue(std::u16string_view text) {
    return DropTrailingUnderscore(Trim(text));
}

} // namespace vesk::spatial::docgen::symbols
