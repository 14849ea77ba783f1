/*
 * Cuts a definition at "#" into query piece and parameter list, then the query piece at its first
 * "::" into source and query. For example "src::select a#p:T,n:N" gives source "src", query
 * "select a", a quoted p and an unquoted n.
 */
#include "data/query_definition.h"

#include "session/split.h"

namespace vesk::objectmodel {
namespace {

QueryParameter ParseParameter(std::u16string_view item) {
    // Searching from index 1 leaves a leading colon in the name. ":T" wins over an earlier colon,
    // so "a:b:T" is the quoted parameter "a:b".
    if (auto t = item.find(u":T", 1); t != std::u16string_view::npos)
        return {std::u16string(item.substr(0, t)), true};
    if (auto c = item.find(u':', 1); c != std::u16string_view::npos)
        return {std::u16string(item.substr(0, c)), false};
    return {std::u16string(item), true};
}

} // namespace

QueryDefinition ParseQueryDefinition(std::u16string_view definition) {
    QueryDefinition out;
    StringList pieces;
    SplitStringByChar(pieces, definition, u'#', 0);
    if (pieces.empty()) return out;
    out.queryPiece = pieces[0];
    if (pieces.size() >= 2 && !pieces[1].empty()) {
        StringList items;
        SplitStringByChar(items, pieces[1], u',', 0);
        for (const auto& item : items)
            out.parameters.push_back(ParseParameter(item));
    }
    if (auto sep = out.queryPiece.find(u"::"); sep != std::u16string::npos) {
        out.source = out.queryPiece.substr(0, sep);
        out.query = out.queryPiece.substr(sep + 2);
    } else {
        out.query = out.queryPiece;
    }
    return out;
}

std::vector<std::u16string> SplitParameterValues(std::u16string_view values, int count) {
    std::vector<std::u16string> out;
    // A query without markers takes no values, whatever text came along.
    if (count <= 0) return out;
    SplitStringBySeparator(out, values, u"#", count);
    return out;
}

} // namespace vesk::objectmodel
