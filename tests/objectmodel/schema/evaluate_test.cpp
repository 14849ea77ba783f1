/*
 * Checks how attributes turn into text for one row of data, and how point lists are written to and
 * read from text. Field values come through a reader callback, so a plain map stands in for the
 * data source. A formatted attribute takes the values of the attributes it names, which may be
 * formatted themselves or belong to the parent type.
 */
#include "objectmodel/schema/evaluate.h"
#include "objectmodel/schema/model.h"

#include <gtest/gtest.h>

#include <map>

namespace vesk::schema {
namespace {

using Points = std::vector<std::pair<std::u16string, std::u16string>>;

TEST(SchemaEvaluate, ConstantsFieldsAndFormats) {
    Model model;
    GraphicType* node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
    GraphicType* valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Key##ID,SUB"));
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Kind#A#B"));
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Label#%s / %s (%d%%)#Key#Kind"));
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Outer#[%s]#Label"));
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeField#Missing#NOPE"));
    // SUB holds text that looks like placeholders. It must come through unchanged, even when
    // Label, which already contains it, is put into Outer.
    const std::map<std::u16string, std::u16string, std::less<>> row{{u"ID", u"12"},
                                                                    {u"SUB", u"%s%n"}};
    const FieldReader fields = [&](std::u16string_view name) -> std::optional<std::u16string> {
        const auto found = row.find(name);
        // A field the row does not have is reported as no value, and the attribute Missing then
        // evaluates to the empty text.
        if (found == row.end()) return std::nullopt;
        return found->second;
    };
    const struct {
        std::u16string_view attribute, value;
    } cases[] = {
        {u"Key", u"12-%s%n"},
        {u"Kind", u"A#B"},
        {u"Label", u"12-%s%n / A#B (%d%%)"},
        {u"Outer", u"[12-%s%n / A#B (%d%%)]"},
        {u"Missing", u""},
    };
    // The lookup may climb to the parent, since Key and Kind are defined on Node and not on Valve.
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateAttribute(*valve->FindAttribute(c.attribute, true), fields), c.value);
}

TEST(SchemaEvaluate, PointLists) {
    EXPECT_EQ(FormatPointList({}), u"0;");
    EXPECT_EQ(FormatPointList({{u"0", u"0"}, {u"10", u"0"}, {u"10", u"5"}}), u"3;0;0;10;0;10;5;");
    // The count in front is an upper limit: 1;1;2;3;4 gives one point. In 5;1;2;3 the 3 has no
    // partner and is dropped, which also leaves one.
    const struct {
        std::u16string_view text;
        Points points;
    } cases[] = {
        {u"2;0;0;10;0", {{u"0", u"0"}, {u"10", u"0"}}},
        {u"3;0;0;10;0;10;5;", {{u"0", u"0"}, {u"10", u"0"}, {u"10", u"5"}}},
        {u"1;1;2;3;4", {{u"1", u"2"}}},
        {u"5;1;2;3", {{u"1", u"2"}}}, // more points announced than given
        {u"0;", {}},
        {u"x;1;2", {}},
        {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePointList(c.text), c.points);
}

} // namespace
} // namespace vesk::schema
