// The definition text of a query request: "source::query#parameters". The
// parameter list names each parameter, with an optional type after ":"; a
// ":T" type (or none) marks a text parameter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

struct QueryParameter {
    std::u16string name;
    bool quoted = true;
    bool operator==(const QueryParameter&) const = default;
};

struct QueryDefinition {
    std::u16string queryPiece; // the definition before "#"
    // Absent when the definition names no source: the table's first one is used.
    std::optional<std::u16string> source;
    std::u16string query;
    std::vector<QueryParameter> parameters;
};

QueryDefinition ParseQueryDefinition(std::u16string_view definition);

// Splits the values text at "#" into at most count values, the last keeping
// any further "#" (count 1 takes the whole text).
std::vector<std::u16string> SplitParameterValues(std::u16string_view values, int count);

} // namespace vesk::objectmodel
