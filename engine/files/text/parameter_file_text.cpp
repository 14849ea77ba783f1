/*
 * Decides which strings and characters can go through the parameter file unchanged. The unit check
 * serves both the text check and the character check; a text must also come through lone-surrogate
 * replacement unaltered and be quotable. Cutting a path only limits its length, so the result can
 * still fail the text check.
 */
#include "files/text/parameter_file_text.h"

#include "files/text/parameter_file.h"
#include "platform/text/utf.h"

namespace vesk {
namespace {

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

bool IsParameterFileUnit(int unit) {
    if (unit == text::kReplacementCharacter) return false;
    return unit >= 0x20 || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

std::optional<std::u16string> QuoteParameterString(std::u16string_view text) {
    if (text.size() > kMaxParameterTokenLength) return std::nullopt;
    if (text.find(u'"') == std::u16string_view::npos) return u"\"" + std::u16string(text) + u"\"";
    // One unit between single quotes would read as a character, not a string.
    if (text.size() >= 2 && text.find(u'\'') == std::u16string_view::npos)
        return u"'" + std::u16string(text) + u"'";
    // A text that is just one double quote also ends here, since single quotes around it would
    // make a character.
    return std::nullopt;
}

bool IsParameterFileText(std::u16string_view text) {
    if (text.size() > kMaxParameterPathLength) return false;
    for (char16_t unit : text)
        if (!IsParameterFileUnit(unit)) return false;
    // Pairs stay; a lone surrogate would be read back as U+FFFD.
    if (text::ReplaceLoneSurrogates(text) != text) return false;
    return QuoteParameterString(text).has_value();
}

bool IsParameterFileCharacter(char16_t c) {
    return IsParameterFileUnit(c) && !IsSurrogate(c);
}

std::u16string CutParameterPath(std::u16string_view path) {
    if (path.size() <= kMaxParameterPathLength) return std::u16string(path);
    std::size_t keep = kMaxParameterPathLength;
    // With a high surrogate at index 254 the cut would drop its partner, so 254 units are kept
    // instead of 255.
    if (IsHighSurrogate(path[keep - 1])) --keep;
    return std::u16string(path.substr(0, keep));
}

} // namespace vesk
