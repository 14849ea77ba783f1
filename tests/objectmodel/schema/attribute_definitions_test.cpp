/*
 * Checks how attribute definition texts are cut into pieces and joined again. A query definition
 * reads source::query#parameters#field and a procedure definition
 * set::procedure#parameter#parameter; tables of such texts go through the parsers and the pieces
 * are compared one by one. The texts built back from the pieces are checked too, so a change to
 * one direction that the other does not follow shows up here.
 */
#include "objectmodel/schema/attribute_definitions.h"

#include <gtest/gtest.h>

namespace vesk::schema {
namespace {

using Texts = std::vector<std::u16string>;

TEST(AttributeDefinitions, QueryPieces) {
    struct Case {
        const char16_t* definition;
        const char16_t* source;
        const char16_t* query;
        Texts parameters;
        const char16_t* field;
        const char16_t* request;
    };
    const Case cases[] = {
        {u"Net::SELECT a FROM t WHERE b = ? AND c = ?#B,C:N#a",
         u"Net",
         u"SELECT a FROM t WHERE b = ? AND c = ?",
         {u"B", u"C:N"},
         u"a",
         u"Net::SELECT a FROM t WHERE b = ? AND c = ?#B,C:N"},
        // One piece after the query is both the single parameter and the result field.
        {u"Net::q#R", u"Net", u"q", {u"R"}, u"R", u"Net::q#R"},
        {u"q", u"", u"q", {}, u"", u"q"},
        {u"Net::q##F", u"Net", u"q", {}, u"F", u"Net::q"},
    };
    for (const Case& c : cases) {
        const QueryCall call = ParseQueryCall(c.definition);
        EXPECT_EQ(call.dataSource, c.source);
        EXPECT_EQ(call.query, c.query);
        EXPECT_EQ(call.parameters, c.parameters);
        EXPECT_EQ(call.resultField, c.field);
        // The request is the definition without its result field: Net::q##F gives Net::q. Net::q#R
        // keeps its last piece, because there R is a parameter as well.
        EXPECT_EQ(call.RequestDefinition(), c.request);
    }
    EXPECT_EQ(ParameterName(u"Zone:T"), u"Zone");
    EXPECT_EQ(ParameterName(u"Level:N"), u"Level");
    EXPECT_EQ(ParameterName(u":T"), u":T"); // a type needs a name before it
    EXPECT_EQ(ParseQueryCall(u"Net::q#A,B#F").Definition(), u"Net::q#A,B#F");
}

TEST(AttributeDefinitions, ProcedurePointAndGeometryPieces) {
    const ProcedureCall call = ParseProcedureCall(u"Hydraulics::Head#Level#CVG_Object");
    EXPECT_EQ(call.setName, u"Hydraulics");
    EXPECT_EQ(call.procedure, u"Head");
    EXPECT_EQ(call.parameters, (Texts{u"Level", u"CVG_Object"}));
    EXPECT_EQ(call.Definition(), u"Hydraulics::Head#Level#CVG_Object");
    // With no :: in the text there is no set, and its name is empty.
    EXPECT_EQ(ParseProcedureCall(u"Head").setName, u"");

    const auto rows = ParsePointListRows(u"Net::points#x#y#seq#link,sub");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->keyFields, (Texts{u"link", u"sub"}));
    // The key fields are the fifth piece, after the query and three field names. A text that ends
    // before them gives no result.
    EXPECT_FALSE(ParsePointListRows(u"Net::points#x#y#seq"));

    struct Case {
        const char16_t* definition;
        std::optional<GeometryPart> part;
    };
    const Case cases[] = {
        {u"geom,x", GeometryPart::X},
        {u"geom,CVYCOORDINATE", GeometryPart::Y},
        {u"geom,pts", GeometryPart::Points},
        {u"geom,Points", std::nullopt},
        {u"geom", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto geometry = ParseGeometryCall(c.definition, nullptr);
        // Refused definitions are mapped to nullopt so that they fit in the same table as the
        // accepted ones.
        EXPECT_EQ(geometry ? std::optional(geometry->part) : std::nullopt, c.part);
    }
    // The part is kept as an enumerator, so a definition read as geom,pts is written with the long
    // name instead.
    EXPECT_EQ(GeometryDefinition({u"geom", GeometryPart::Points}), u"geom,cvPointsCoordinates");
}

} // namespace
} // namespace vesk::schema
