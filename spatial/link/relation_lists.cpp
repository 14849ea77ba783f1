/*
 * Works on lists kept as one text with a separator character, and converts between whole numbers
 * and text. SameText compares without regard to ASCII case and underlies the searches IsMember and
 * PositionOf. Lists are taken apart by SplitList or counted by CountItems, and the two treat an
 * empty text and a final separator differently.
 */
#include "relation_lists.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vesk::spatial::link {
namespace {

// Folds only ASCII letters, one unit for one, so lengths never change and SameText can compare
// sizes first.
char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWith(std::u16string_view text, std::u16string_view head) {
    return text.size() >= head.size() && SameText(text.substr(0, head.size()), head);
}

bool EndsWith(std::u16string_view text, std::u16string_view tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameText(text.substr(i, part.size()), part)) return true;
    return false;
}

} // namespace

bool SameText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The views point into list, whose text must outlive them. With ';' "a;;b" gives "a", "" and "b",
// while "a;b;" gives two items and "" none.
std::vector<std::u16string_view> SplitList(std::u16string_view list, char16_t sep) {
    std::vector<std::u16string_view> items;
    std::size_t start = 0;
    for (std::size_t at = list.find(sep); at != std::u16string_view::npos;
         at = list.find(sep, start)) {
        items.push_back(list.substr(start, at - start));
        start = at + 1;
    }
    if (start < list.size()) items.push_back(list.substr(start));
    return items;
}

// The separators in the tests keep matches to whole items: in "12;3" the value "2" is not found.
bool IsMember(std::u16string_view list, std::u16string_view value, char16_t sep) {
    const std::u16string s(1, sep);
    const std::u16string v(value);
    return SameText(list, value) || StartsWith(list, v + s) || EndsWith(list, s + v) ||
           Contains(list, s + v + s);
}

// Positions count from 1, leaving 0 for not found.
std::size_t PositionOf(std::u16string_view list, std::u16string_view value, char16_t sep) {
    const std::vector<std::u16string_view> items = SplitList(list, sep);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i], value)) return i + 1;
    return 0;
}

std::size_t CountItems(std::u16string_view list, char16_t sep) {
    // One more than the separators, so "" counts as 1 and "a;b;" as 3.
    std::size_t n = 1;
    for (char16_t c : list)
        n += c == sep ? 1 : 0;
    return n;
}

// Repeats the last item until there are n: "a;b" with 4 gives "a;b;b;b"; a list that already has n
// or more is returned unchanged.
std::u16string ExtendList(std::u16string_view list, std::size_t n, char16_t sep) {
    std::u16string out(list);
    const std::size_t at = list.rfind(sep);
    const std::u16string_view last = at == std::u16string_view::npos ? list : list.substr(at + 1);
    for (std::size_t count = CountItems(list, sep); count < n; ++count) {
        out += sep;
        out += last;
    }
    return out;
}

std::optional<std::int32_t> ReadWholeNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ascii += static_cast<char>(text[i++]);
    // Reading stops at the first other character: "12.5 m" is read as 12.5 and rounds to 12,
    // "13.5" to 14.
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ascii += static_cast<char>(c);
        if (ascii.size() > 40) return std::nullopt;
    }
    if (!digits) return std::nullopt;
    double read = 0;
    // from_chars reads the C locale's way whatever the user's locale; it takes no "+".
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    std::from_chars(first, ascii.data() + ascii.size(), read);
    const double value = std::nearbyint(read);
    // Checked before the cast, which is undefined out of range; 2147483647.5 rounds up to
    // 2147483648 and gives none.
    if (value < -2147483648.0 || value > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::u16string DecimalText(std::int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

} // namespace vesk::spatial::link
