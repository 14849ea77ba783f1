#include "designer/pages/behaviour/command_lists.h"
#include "designer/pages/behaviour/parameter_text.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

using testing::A;

// Field and item access where the edges lie: past the end, before the first, a last field that
// runs to the end, a separator absent.
TEST(ParameterText, FieldAccessAtItsEdges) {
    const struct {
        Text got;
        const char* want;
    } cases[] = {
        {ListItem(u"A&&B&&C", 1), "A"},
        {ListItem(u"A&&B&&C", 3), "C"},
        {ListItem(u"A&&B&&C", 4), "C"},
        {ListItem(u"A&&B&&C", 0), "C"},
        {ListItem(u"whole", 7), "whole"},
        {Field(u"a,b,c", 3, u","), "c"},
        {Field(u"a,b,c", 4, u","), ""},
        {Field(u"a,b,c", 0, u","), ""},
        {Field(u"a#b#c#d", 3, u"#"), "c"},
        {HashField(u"a#b#c", 1), "a"},
        {HashField(u"a#b#c", 2), "b"},
        {HashField(u"a#b#c", 3), ""},
        {SecondField(u"caption#name"), "name"},
        {SecondField(u"caption#name#p1#p2"), "name"},
        {SecondField(u"none"), ""},
        {AfterSecondField(u"c#n#p1#p2"), "p1#p2"},
        {AfterSecondField(u"c#n"), ""},
        {CommandNameOf(u"CVGCommandRotate#90"), "CVGCommandRotate"},
        {CommandNameOf(u"CVGCommandFit"), "CVGCommandFit"},
        {FirstField(u"CVGCommandFit"), ""},
        {ParameterPart(u"A#x#y"), "x#y"},
        {TextBefore(u"Tools::Run", u"::"), "Tools"},
        {TextBefore(u"Run", u"::"), ""},
        {TextAfter(u"Run", u"::"), "Run"},
        {TextAfter(u"Tools::Run", u"::"), "Run"},
        {BeforeComma(u"Width,Pole"), "Width"},
        {AfterComma(u"Width"), ""},
        {FromMetaTypeConstant(u"Graphic"), ""},
        {FromMetaTypeConstant(u"cvMetaTypeView"), "View"},
        {FromDisplayConstant(u"cvDisplayFilterName"), "FilterName"},
        {FromConstantName(u"cv"), ""},
        {ToConstantName(u""), "cv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A(c.got), c.want);
    EXPECT_EQ(CountFields(u"", u"#"), 0);
    EXPECT_EQ(CountFields(u"x", u"#"), 1);
    EXPECT_EQ(CountFields(u"x&&y", u"&&"), 2);
    EXPECT_EQ(CountParameterFields(u"a#b"), 1);
    EXPECT_EQ(CountParameterFields(u"a##b"), 1);
    EXPECT_EQ(CountParameterFields(u"cvEnabled##x"), 0);
    EXPECT_EQ(CountParameterFields(u"plain"), 0);
}

// The scanners find the first token from the position on and step behind it; "##" is an empty
// value that leaves them on its second "#"; nothing found leaves the position.
TEST(ParameterText, TokenScannersMoveBehindWhatTheyFind) {
    const Text text = u"W,P#cvEnabled##Q#cvDisabled#cvDisplayDisabled";
    std::size_t pos = 0;
    EXPECT_EQ(A(NextEnabledToken(text, pos)), "cvEnabled");
    EXPECT_EQ(pos, 13u);
    EXPECT_EQ(A(NextDisplayToken(text, pos)), "");
    EXPECT_EQ(pos, 14u);
    EXPECT_EQ(A(NextEnabledToken(text, pos)), "cvDisabled");
    EXPECT_EQ(A(NextDisplayToken(text, pos)), "cvDisplayDisabled");
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(A(NextEnabledToken(text, pos)), "");
    EXPECT_EQ(pos, text.size());
}

// Only the object model's continuation and blanks beside separators go: blanks inside names and
// real backslashes (paths, escapes) survive, so a later save does not store damage.
TEST(ParameterText, CleaningKeepsBlanksAndBackslashesInsideValues) {
    const struct {
        const char16_t* in;
        const char* stripped;
        const char* squeezed;
    } cases[] = {
        {u" a #b c ", " a #b c ", "a#b c"},
        {u"a#b c", "a#b c", "a#b c"},
        {u"Line Width,Pipe Type#cvEnabled", "Line Width,Pipe Type#cvEnabled",
         "Line Width,Pipe Type#cvEnabled"},
        {u"A#x&&\\ \n      B#y", "A#x&&B#y", "A#x&&B#y"},
        {u"P#cvEnabled#\\ \n         Q#cvDisabled", "P#cvEnabled#Q#cvDisabled",
         "P#cvEnabled#Q#cvDisabled"},
        {u"C:\\plug\\lib#run", "C:\\plug\\lib#run", "C:\\plug\\lib#run"},
        {u"a\\\\#b", "a\\\\#b", "a\\\\#b"},
        {u"x\\ ", "x\\ ", "x\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(A(StripContinuations(c.in)), c.stripped) << A(c.in);
        EXPECT_EQ(A(SqueezeParameterText(c.in)), c.squeezed) << A(c.in);
    }
}

TEST(ParameterText, ValuesThatWouldSplitAFieldAreNamed) {
    const struct {
        const char16_t* value;
        const char* separator;
    } cases[] = {{u"90", ""},     {u"Pipe Type", ""},   {u"a#b", "#"},
                 {u"A&&B", "&&"}, {u"Width,Pole", ","}, {u"Set::Run", "::"},
                 {u"x[1", "["},   {u"y]", "]"},         {u"a&b:c", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(A(ForbiddenSeparatorIn(c.value)), c.separator) << A(c.value);
}

// Containers and menus load their items and join them back to the same text; an empty item
// keeps its place, an empty parameter is never followed by "#".
TEST(CommandLists, ItemsRoundTrip) {
    const auto items = LoadContainerCommands(u"A#x&&B&&C#y#z");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (NestedCommand{u"A", u"x", u""}));
    EXPECT_EQ(items[1], (NestedCommand{u"B", u"", u""}));
    EXPECT_EQ(items[2], (NestedCommand{u"C", u"y#z", u""}));
    for (const char16_t* text : {u"A#x&&B&&C#y#z", u"", u"A&&&&B", u"A"})
        EXPECT_EQ(A(JoinContainerCommands(LoadContainerCommands(text))), A(text));

    const auto menu = LoadPopupMenuItems(u"Open#CVGCommandOpenDocument&&Fit#CVGCommandFitAll");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0], (NestedCommand{u"CVGCommandOpenDocument", u"", u"Open"}));
    EXPECT_EQ(menu[1], (NestedCommand{u"CVGCommandFitAll", u"", u"Fit"}));
    for (const char16_t* text : {u"Open#CVGCommandOpenDocument&&Fit#CVGCommandFitAll",
                                 u"Turn it#CVGCommandRotate#90", u""})
        EXPECT_EQ(A(JoinPopupMenuItems(LoadPopupMenuItems(text))), A(text));
    EXPECT_EQ(A(JoinPopupMenuItems(std::vector<NestedCommand>{{u"CVGCommandFit", u"", u""}})),
              "UNDEFINEDNAME#CVGCommandFit");
    EXPECT_EQ(A(CommandText(u"CVGCommandFit", u"#")), "CVGCommandFit##");
}

// The lists a meta type offers: their sizes with and without the list commands, the
// "Number" fallback for an unknown meta type, and nothing for a caption that is none.
TEST(CommandLists, CommandNamesPerMetaType) {
    const struct {
        const char16_t* caption;
        std::size_t plain;
        std::size_t withLists;
    } cases[] = {{u"Graphic", 32, 34},
                 {u"Document", 31, 33},
                 {u"LegendGroup", 22, 24},
                 {u"LegendProperty", 22, 24},
                 {u"LegendPropertyFilter", 22, 24},
                 {u"View", 44, 46},
                 {u"Undefined", 1, 2},
                 {u"", 18, 18},
                 {u"Pole", 0, 0},
                 {u"AllParameters", 58, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(CommandNames(c.caption, false).size(), c.plain) << A(c.caption);
        EXPECT_EQ(CommandNames(c.caption, true).size(), c.withLists) << A(c.caption);
    }
    const auto undefined = CommandNames(u"Undefined", true);
    EXPECT_EQ(A(undefined[0]), "CVGCommandContainer");
    EXPECT_EQ(A(undefined[1]), "CVGCommandExecuteProcedure");
    EXPECT_EQ(A(MetaTypeLabel(3)), "View");
    EXPECT_EQ(A(MetaTypeLabel(9)), "");
    EXPECT_EQ(MetaTypeOfLabel(u"LegendPropertyFilter"), 5);
    EXPECT_TRUE(HasOwnParameterForm(u"CVGCommandContainer"));
    EXPECT_FALSE(HasOwnParameterForm(u"CVGCommandPopupMenu"));
    EXPECT_FALSE(HasOwnParameterForm(u"CVGCommandFitAll"));
}

} // namespace
} // namespace vesk::designer::behaviour
