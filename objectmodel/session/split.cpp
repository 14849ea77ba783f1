/*
 * Cuts, escapes and trims UTF-16 texts. The trim functions return views into the caller's text,
 * which must outlive them, while the split functions append copies to the list.
 */
#include "session/split.h"

namespace vesk::objectmodel {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string_view TrimLeadingBlanks(std::u16string_view text) {
    std::size_t from = 0;
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    return text.substr(from);
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    text = TrimLeadingBlanks(text);
    std::size_t to = text.size();
    while (to > 0 && IsBlank(text[to - 1]))
        --to;
    return text.substr(0, to);
}

int SplitStringByChar(StringList& out, std::u16string_view text, char16_t separator, int maxCount) {
    for (int parts = 1;; ++parts) {
        // maxCount counts down to 1, and then the rest goes in whole: "a,b,c" with 2 gives "a" and
        // "b,c". Starting at 0 or below it never gets to 1.
        if (maxCount == 1) {
            out.emplace_back(text);
            return parts;
        }
        // An escaped separator does not split; its backslash goes.
        std::u16string part;
        std::size_t at = 0;
        for (; at < text.size(); ++at) {
            if (text[at] == separator) {
                if (at == 0 || text[at - 1] != u'\\') break;
                // The backslash was already pushed, so it is overwritten: "a\,b,c" gives "a,b" and
                // "c".
                part.back() = separator;
            } else {
                part.push_back(text[at]);
            }
        }
        out.push_back(std::move(part));
        // Reached after the push, so "a," gives "a" and an empty part, and an empty text gives one
        // empty part.
        if (at == text.size()) return parts;
        text.remove_prefix(at + 1);
        if (maxCount > 0) --maxCount;
    }
}

int SplitStringBySeparator(StringList& out, std::u16string_view text, std::u16string_view separator,
                           int maxCount) {
    for (int parts = 1;; ++parts) {
        // An empty separator would be found at 0 each time and the loop would not end, so the text
        // stays whole.
        const std::size_t at =
            maxCount == 1 || separator.empty() ? std::u16string_view::npos : text.find(separator);
        if (at == std::u16string_view::npos) {
            out.emplace_back(text);
            return parts;
        }
        out.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
        if (maxCount > 0) --maxCount;
    }
}

std::u16string EscapeSeparator(std::u16string_view text, char16_t separator) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == separator) out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

void TrimStrings(StringList& list) {
    for (std::u16string& s : list)
        s = std::u16string(TrimBlanks(s));
}

} // namespace vesk::objectmodel
