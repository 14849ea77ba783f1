/*
 * Counts the "%s" marks of a format and converts field names between a stored list and the
 * one-line text a user edits. JoinFieldNames passes the names through ShownFieldName;
 * SplitFieldNames trims the typed pieces and passes them through StoredFieldName, so the two
 * translate in opposite directions. Nothing is kept between calls.
 */
#include "designer/pages/attribute/attribute_text.h"

#include "designer/strings/caption_table.h"

namespace vesk::designer::pages::attribute {

int CountFormatFields(std::u16string_view format) {
    int count = 0;
    // Resuming at at + 2 steps past the whole match: in "%s,%s" the marks are found at 0 and 3,
    // giving 2.
    for (std::size_t at = format.find(u"%s"); at != std::u16string_view::npos;
         at = format.find(u"%s", at + 2))
        ++count;
    return count;
}

std::u16string ShownFieldName(const CaptionTable& captions, std::u16string_view stored) {
    if (stored == captions(caption::TrueDocName)) return captions(caption::DocName);
    if (stored == captions(caption::TrueDocType)) return captions(caption::doctype);
    return std::u16string(stored);
}

std::u16string StoredFieldName(const CaptionTable& captions, std::u16string_view shown) {
    if (shown == captions(caption::DocName)) return captions(caption::TrueDocName);
    if (shown == captions(caption::doctype)) return captions(caption::TrueDocType);
    return std::u16string(shown);
}

std::u16string JoinFieldNames(const CaptionTable& captions,
                              const std::vector<std::u16string>& stored) {
    std::u16string text;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (i) text.push_back(u',');
        text.append(ShownFieldName(captions, stored[i]));
    }
    return text;
}

// The result is a view into the caller's characters, so it must not outlive them.
std::u16string_view Trimmed(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::u16string> SplitFieldNames(const CaptionTable& captions,
                                            std::u16string_view text) {
    std::vector<std::u16string> names;
    std::size_t start = 0;
    for (std::size_t comma = text.find(u','); comma != std::u16string_view::npos;
         comma = text.find(u',', start)) {
        names.push_back(StoredFieldName(captions, Trimmed(text.substr(start, comma - start))));
        start = comma + 1;
    }
    // "a, b," gives two names, "a,,b" gives three with an empty one in the middle, and an empty
    // text gives none.
    const std::u16string_view last = Trimmed(text.substr(start));
    if (!last.empty()) names.push_back(StoredFieldName(captions, last));
    return names;
}

} // namespace vesk::designer::pages::attribute
