/*
 * Turns SQL text typed in the designer into plain pieces and back: query lines are joined into
 * one, a table name is cut out of a SELECT, and a table name is wrapped into a query for all its
 * records. The functions share no state. They scan text and do not parse SQL.
 */
#include "designer/query/query_text.h"

#include <algorithm>

namespace vesk::designer::query {
namespace {

std::u16string Upper(std::u16string_view s) {
    std::u16string u(s);
    // Changes ASCII letters only and one unit for one, so a position found in the upper-case copy
    // is the same position in the source.
    for (char16_t& c : u)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return u;
}

std::u16string QueryTrim(std::u16string_view s) {
    const auto first = s.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = s.find_last_not_of(u' ');
    return std::u16string(s.substr(first, last - first + 1));
}

// "name" (with "" standing for one quote) or [name] as the name itself.
std::u16string Unquoted(const std::u16string& s) {
    if (s.size() >= 2 && s.front() == u'[' && s.back() == u']') return s.substr(1, s.size() - 2);
    if (s.size() < 2 || s.front() != u'"' || s.back() != u'"') return s;
    std::u16string out;
    // The loop stays inside the outer quotes and skips the second quote of a pair: "a""b" gives
    // a"b.
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        if (s[i] == u'"' && i + 2 < s.size() && s[i + 1] == u'"') ++i;
    }
    return out;
}

} // namespace

std::u16string JoinQueryLines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            // CR LF counts as one break and gives one space, not two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u' ';
        } else if (text[i] == u'\n') {
            out += u' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string TableNameOfQuery(std::u16string_view text) {
    const std::u16string upper = Upper(text);
    const std::u16string trimmed = QueryTrim(upper);
    const auto from = upper.find(u" FROM ");
    if (trimmed.compare(0, 6, u"SELECT") != 0 || from == std::u16string::npos)
        return QueryTrim(text);
    const std::size_t start = from + 6;
    const auto where = upper.find(u" WHERE ", start);
    const auto comma = upper.find(u',', start);
    // npos is the largest value, so min picks whichever mark was found, or npos if neither was. In
    // "select * from roads, x" the name starts at 14, the comma is at 19, and ROADS comes out.
    const std::size_t end = std::min(where, comma);
    return Unquoted(QueryTrim(std::u16string_view(upper).substr(
        start, end == std::u16string::npos ? std::u16string::npos : end - start)));
}

std::u16string AllRecordsQuery(std::u16string_view table) {
    std::u16string quoted = u"\"";
    for (char16_t c : table) {
        // Doubles an inner quote, the form that Unquoted reads back.
        if (c == u'"') quoted += u'"';
        quoted += c;
    }
    return u"SELECT * FROM " + quoted + u"\"";
}

} // namespace vesk::designer::query
