/*
 * Checks how a definition text splits into source, query and typed parameters, and how a values
 * text is cut to the parameter count. No database is needed.
 */
#include "data/query_definition.h"

#include <gtest/gtest.h>

namespace vesk::objectmodel {
namespace {

// An absent source means the text had no "::". In the parameters, true goes with type T or no
// type, false with N.
struct DefinitionCase {
    const char16_t* text;
    std::optional<std::u16string> source;
    std::u16string query;
    std::vector<QueryParameter> parameters;
};

TEST(QueryDefinition, SplitsSourceQueryAndParameters) {
    const DefinitionCase cases[] = {
        {u"Network::SELECT * FROM NODES WHERE ID = ?#ID",
         u"Network",
         u"SELECT * FROM NODES WHERE ID = ?",
         {{u"ID", true}}},
        {u"qryLinks", std::nullopt, u"qryLinks", {}},
        {u"Network::qryPoles#Sector:T,Level:N",
         u"Network",
         u"qryPoles",
         {{u"Sector", true}, {u"Level", false}}},
        // Only the first "::" splits; only the first two "#" pieces count.
        {u"A::B::C#x#y", u"A", u"B::C", {{u"x", true}}},
        // An escaped "#" stays in the query.
        {u"Net::SELECT '\\#' AS h#p", u"Net", u"SELECT '#' AS h", {{u"p", true}}},
        // A ":" in first place is part of the name; it declares no type.
        {u"q#:T,a:Text", std::nullopt, u"q", {{u":T", true}, {u"a", true}}},
        {u"", std::nullopt, u"", {}},
    };
    for (const auto& c : cases) {
        QueryDefinition d = ParseQueryDefinition(c.text);
        // Narrowing each character is enough here because these texts are plain ASCII.
        SCOPED_TRACE(std::string(d.queryPiece.begin(), d.queryPiece.end()));
        EXPECT_EQ(d.source, c.source);
        EXPECT_EQ(d.query, c.query);
        EXPECT_EQ(d.parameters, c.parameters);
    }
}

TEST(QueryDefinition, ValuesSplitIntoAtMostTheParameterCount) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(SplitParameterValues(u"A#B", 1), (V{u"A#B"}));
    // Two parameters allow one cut, so the last value keeps the remaining "#": "A" and "B#C".
    EXPECT_EQ(SplitParameterValues(u"A#B#C", 2), (V{u"A", u"B#C"}));
    EXPECT_EQ(SplitParameterValues(u"x", 2), (V{u"x"}));
    // With no parameters the text is dropped, not returned as one value.
    EXPECT_EQ(SplitParameterValues(u"A#B", 0), V{});
}

} // namespace
} // namespace vesk::objectmodel
