/*
 * Translates colours, line styles and range labels of a map into what the engine and the document
 * code work with. EnginePalette takes a snapshot of the engine's 256 colours, in which
 * PaletteIndex then searches without asking the engine again. SplitRange cuts a label into two raw
 * texts, and BoundValue turns such a text into a number.
 */
#include "symbols/line_effects.h"

#include "platform/com/variant.h"
#include "vesk/vesk.h"

namespace vesk::spatial::docgen::symbols {
namespace {

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

Palette EnginePalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        // Starting from 0 gives black for an index whose components the engine does not set. The
        // conversion to int below drops fractions.
        double r = 0, g = 0, b = 0;
        FGetColorValue(i, &r, &g, &b);
        palette[static_cast<std::size_t>(i)] = {static_cast<int>(r), static_cast<int>(g),
                                                static_cast<int>(b)};
    }
    return palette;
}

// Gives the lowest index with the exact colour, otherwise the nearest by squared distance, the
// lower index on a tie. A distance of -1 means that no entry has been compared yet.
int PaletteIndex(const Palette& palette, const Rgb& c) {
    int best = 0;
    std::int64_t bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb& e = palette[i];
        const std::int64_t d = std::int64_t(e.red - c.red) * (e.red - c.red) +
                               std::int64_t(e.green - c.green) * (e.green - c.green) +
                               std::int64_t(e.blue - c.blue) * (e.blue - c.blue);
        if (d == 0) return static_cast<int>(i);
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Codes 1 to 4 become 2 to 5; anything else, such as 0 or 5, becomes 1.
std::int32_t ConvertLineStyle(std::int32_t hostCode) {
    return hostCode >= 1 && hostCode <= 4 ? hostCode + 1 : 1;
}

// Looks at the first character alone, so a leading blank or sign gives false.
bool StartsWithDigit(std::u16string_view text) {
    return !text.empty() && IsDigit(text.front());
}

// Tries a "-" first, then ";", then a blank inside the trimmed label. "-5--2" splits at its second
// "-" into "-5" and "-2", and "-5;10" at the ";". The parts keep their outer blanks, which
// BoundValue trims.
std::optional<Range> SplitRange(std::u16string_view label) {
    std::size_t at = std::u16string_view::npos;
    // A "-" with nothing but blanks before it is the lower bound's sign.
    bool seen = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char16_t c = label[i];
        if (c == u'-' && seen) {
            at = i;
            break;
        }
        if (c != u' ') seen = true;
    }
    if (at == std::u16string_view::npos) at = label.find(u';');
    if (at == std::u16string_view::npos) {
        const std::u16string_view trimmed = Trim(label);
        const std::size_t blank = trimmed.find(u' ');
        // The blank was found in the trimmed view, so the blanks cut off in front are added back:
        // in " 10 20" it is at 2 there and at 3 in the label.
        if (blank != std::u16string_view::npos)
            at = static_cast<std::size_t>(trimmed.data() - label.data()) + blank;
    }
    if (at == std::u16string_view::npos) return std::nullopt;
    return Range{std::u16string(label.substr(0, at)), std::u16string(label.substr(at + 1))};
}

// Accepts a decimal comma: "1,5" is read as 1.5. A text that cannot be read as a number gives no
// value rather than 0.
std::optional<double> BoundValue(std::u16string_view text) {
    std::u16string plain(Trim(text));
    for (char16_t& c : plain)
        if (c == u',') c = u'.';
    double value = 0;
    if (!com::TextToReal(plain, value)) return std::nullopt;
    return value;
}

} // namespace vesk::spatial::docgen::symbols
