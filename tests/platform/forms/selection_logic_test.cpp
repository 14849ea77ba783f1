/*
 * Tests the logic behind the two selection dialogs with no window at all: a source supplies names
 * and callbacks, the selection object builds lists from them, and edits or selections change the
 * lists, the chosen names and whether OK is enabled. The document selection is a chain in which
 * the type decides the documents, and the document decides OK.
 */
#include "platform/forms/digit_type.h"
#include "platform/forms/document_selection.h"

#include <gtest/gtest.h>
#include <map>

namespace vesk::forms {
namespace {

using Names = std::vector<std::u16string>;

DocumentSelectionSource Source(Names types) {
    DocumentSelectionSource s;
    s.types = std::move(types);
    s.documentsOf = [](std::u16string_view type) {
        static const std::map<std::u16string, Names> docs = {
            {u"Water", {u"west", u"East", u"centre"}}, {u"Power", {u"grid"}}, {u"Gas", {}}};
        // A type missing from the map gets an empty list, just like "Gas", which is present
        // without documents.
        const auto found = docs.find(std::u16string(type));
        return found != docs.end() ? found->second : Names{};
    };
    return s;
}

TEST(DocumentSelection, StartsOnTheFirstTypeWithItsDocumentsSorted) {
    DocumentSelection d(Source({u"Water", u"Power"}));
    EXPECT_EQ(d.Types().items, (Names{u"Water", u"Power"}));
    EXPECT_EQ(d.Types().text, u"Water");
    // Sorting ignores case: centre, East, west. By character code the capital would put East
    // first.
    EXPECT_EQ(d.Documents().items, (Names{u"centre", u"East", u"west"}));
    EXPECT_EQ(d.Documents().text, u"centre");
    EXPECT_TRUE(d.OkEnabled());
}

TEST(DocumentSelection, NothingToOfferLeavesOkDisabled) {
    // Covers both ways to have nothing to open: no types at all, and a type without documents.
    for (const Names& types : {Names{}, Names{u"Gas"}}) {
        DocumentSelection d(Source(types));
        EXPECT_FALSE(d.OkEnabled());
        EXPECT_TRUE(d.Documents().items.empty());
    }
}

// Typing a type name: an entry matches ignoring case and is selected; any
// other text empties the documents and disables OK.
TEST(DocumentSelection, TypedTypeNames) {
    // A match needs the whole name, so "Pow" gives -1 and keeps the text as typed, while "power"
    // takes the list's spelling. "Gas" does match, at 2, yet OK stays off because it has no
    // documents.
    const struct {
        std::u16string typed;
        int selected;
        std::u16string text;
        Names documents;
        bool ok;
    } cases[] = {
        {u"power", 1, u"Power", {u"grid"}, true},
        {u"WATER", 0, u"Water", {u"centre", u"East", u"west"}, true},
        {u"Pow", -1, u"Pow", {}, false},
        {u"Gas", 2, u"Gas", {}, false},
    };
    for (const auto& c : cases) {
        DocumentSelection d(Source({u"Water", u"Power", u"Gas"}));
        d.EditTypeText(c.typed);
        EXPECT_EQ(d.Types().selected, c.selected);
        EXPECT_EQ(d.Types().text, c.text);
        EXPECT_EQ(d.Documents().items, c.documents);
        EXPECT_EQ(d.OkEnabled(), c.ok);
    }
}

TEST(DocumentSelection, OkFollowsTheDocumentName) {
    DocumentSelection d(Source({u"Water", u"Power"}));
    d.EditDocumentText(u"nowhere");
    EXPECT_FALSE(d.OkEnabled());
    // Case is ignored here too, and the document reported is the listed "East", not the typed
    // "EAST".
    d.EditDocumentText(u"EAST");
    EXPECT_TRUE(d.OkEnabled());
    EXPECT_EQ(d.ChosenDocument(), u"East");
    // Changing the type replaces the documents, so the earlier choice of "East" gives way to
    // "grid".
    d.SelectType(1);
    EXPECT_EQ(d.ChosenType(), u"Power");
    EXPECT_EQ(d.ChosenDocument(), u"grid");
    d.SelectType(5); // out of range: nothing changes
    EXPECT_EQ(d.ChosenType(), u"Power");
}

TEST(DocumentSelection, HelpOpensItsContext) {
    int context = 0;
    auto source = Source({});
    source.help = [&](int c) { context = c; };
    DocumentSelection(source).RequestHelp();
    EXPECT_EQ(context, 220);
    DigitTypeSource digit;
    digit.help = [&](int c) { context = c; };
    DigitTypeSelection(digit, {}).RequestHelp();
    EXPECT_EQ(context, 208);
}

TEST(DigitTypeSelection, ListsHoldAcceptedNamesAndEmptyFieldsTakeTheFirst) {
    DigitTypeSource s;
    s.nodeTypes = {u"Valve", u"Pump"};
    s.linkTypes = {u"Pipe"};
    s.drawingTypes = {u"Area"};
    // Refusing "Valve" leaves "Pump" as the first node, and refusing "Area" empties the drawing
    // list, so that field has no first name to take.
    s.accept = [](std::u16string_view name) { return name != u"Valve" && name != u"Area"; };
    DigitTypeSelection d(s, {forms::kDigitLink, u"", u"Old pipe", u""});
    EXPECT_EQ(d.Nodes().items, Names{u"Pump"});
    EXPECT_EQ(d.Nodes().text, u"Pump");
    // A remembered name stays even when it is no longer offered.
    EXPECT_EQ(d.Links().text, u"Old pipe");
    EXPECT_EQ(d.Links().selected, -1);
    EXPECT_EQ(d.Drawings().items, Names{});
    EXPECT_EQ(d.Drawings().text, u"");
    EXPECT_EQ(d.Kind(), forms::kDigitLink);
    EXPECT_EQ(d.Choice().TypeName(), u"Old pipe");
    // Picking an entry replaces the remembered name, and the choice then reports "Pipe".
    d.SelectLink(0);
    EXPECT_EQ(d.Choice().TypeName(), u"Pipe");
}

TEST(DigitTypeSelection, WithoutAnyHostNothingIsOffered) {
    DigitTypeSource s;
    s.nodeTypes = {u"Pump"};
    // The accept callback is not set. The name "Pump" is then left out instead of being let
    // through unchecked, and the choice equals a default one.
    DigitTypeSelection d(s, {});
    EXPECT_TRUE(d.Nodes().items.empty());
    EXPECT_EQ(d.Choice(), DigitChoice{});
}

} // namespace
} // namespace vesk::forms
