/*
 * Checks the words the designer shows for property values, in both directions: from a key to the
 * entries of a combo box, and from a chosen word back to the number it stands for. The first test
 * pins the label lists themselves, the next three the combo fills, and the last the conversion to
 * a value. The two directions don't cover the same words, as some words that a combo offers have
 * no conversion. Entry order matters as much as content, so combos are compared as whole
 * sequences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"
#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::designer {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Copies the entries out in list order, so that a wrong order fails a comparison just as a wrong
// word does.
std::vector<std::u16string> Entries(const forms::ComboBox& list) {
    std::vector<std::u16string> entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries.push_back(list.List(i));
    return entries;
}

// Returns the value of the first label with exactly this text. The optional keeps a word whose
// value is 0, such as "Disabled" among the status labels, apart from a word the list doesn't have.
std::optional<std::int32_t> ValueIn(LabelList list, std::u16string_view text) {
    for (const ValueLabel& label : Labels(list))
        if (label.text == text) return label.value;
    return std::nullopt;
}

TEST(ValueLabels, ListsHoldTheirWordsWithOneValuePerWord) {
    // The words are loaded before any label text is read below.
    LoadValueLabels();
    std::size_t count = 0;
    for (LabelList list : AllLabelLists())
        count += Labels(list).size();
    // The total over every list, so a word added or dropped anywhere shows here even if no other
    // check names it.
    EXPECT_EQ(count, 190u);

    for (LabelList list :
         {LabelList::FillStyleLabels, LabelList::LineStyleLabels, LabelList::FrameStyleLabels})
        EXPECT_EQ(ValueIn(list, u"Solid"), 1) << text::ToUtf8(ListName(list));
    // Position is checked here, not just presence: "Disabled" comes first in both display mode
    // lists but second in the status list.
    EXPECT_EQ(Labels(LabelList::LabelDisplayModeLabels)[0].text, u"Disabled");
    EXPECT_EQ(Labels(LabelList::LabelDisplayModeWithoutFilterNameLabels)[0].text, u"Disabled");
    EXPECT_EQ(Labels(LabelList::StatusLabels)[1].text, u"Disabled");
    EXPECT_EQ(ValueIn(LabelList::StatusLabels, u"Disabled"), 0);
    // A word has a value only within its list: "Empty" is 4 as a fill style and 0 among the Ado
    // types. A lookup by text alone must therefore choose which lists it searches.
    EXPECT_EQ(ValueIn(LabelList::FillStyleLabels, u"Empty"), 4);
    EXPECT_EQ(ValueIn(LabelList::AdoTypeLabels, u"Empty"), 0);
    EXPECT_EQ(ValueIn(LabelList::AdoTypeLabels, u"BDTimes"), 135);
    EXPECT_EQ(ValueIn(LabelList::GraphicTypeModeLabels, u"Select"), std::nullopt);

    const auto direct = Labels(LabelList::DirectEffectLabels);
    ASSERT_EQ(direct.size(), 26u);
    EXPECT_EQ(direct.back().text, u"Pattern Model");
    EXPECT_EQ(direct.back().value, 1030);
    // The value 1013 must stay without a word, so no label may be added for it.
    for (const ValueLabel& label : direct)
        EXPECT_NE(label.value, 1013) << "text precision has no word";
}

TEST(EffectCombos, EachKeyFillsItsWordsInTheirOrder) {
    struct Case {
        std::u16string key;
        std::vector<std::u16string> entries;
    };
    // The expected order is neither alphabetical nor that of the values: "Solid" has the value 1
    // yet comes last under FillStyle. Keys keep their odd spelling, so "Resisability" and
    // "PositionningMode" fill the list while "Resizing" and "PositioningMode" leave it empty.
    const Case cases[] = {
        {u"FillStyle", {u"Hatch", u"Empty", u"Solid"}},
        {u"TextAlignment",
         {u"HalfRight", u"HalfCenter", u"HalfLeft", u"BottomRight", u"BottomCenter", u"BottomLeft",
          u"TopRight", u"TopCenter", u"TopLeft"}},
        {u"LineStyle", {u"Dotted", u"Dashed", u"Solid", u"DashedDotted", u"DashDotDot"}},
        {u"HatchStyle", {u"HatchHorizontal", u"HatchVertical", u"Hatch45", u"Hatch135"}},
        {u"Symmetry",
         {u"SymmetryHorizontal", u"SymmetryVertical", u"SymmetryCentered", u"NoSymmetry"}},
        {u"Visibility", {u"Visible", u"Invisible"}},
        {u"Status", {u"Enabled", u"Disabled"}},
        {u"Detectability", {u"Detectable", u"Undetectable"}},
        {u"Selectability", {u"Selectable", u"Unselectable"}},
        {u"Mobility", {u"Movable", u"Unmovable"}},
        {u"Highlighting", {u"Highlighted", u"Nothighlighted"}},
        {u"Resisability", {u"Resizable", u"Unresizable"}},
        {u"ColorMode", {u"Slave", u"NotSlave"}},
        {u"DrawMode", {u"Continuous", u"Discontinuous"}},
        {u"LabelPlacement", {u"Above", u"Below"}},
        {u"LabelDisplayMode", {u"Disabled", u"FilterName", u"PropertyValue"}},
        {u"LabelDisplayModeWithoutFilterName", {u"Disabled", u"PropertyValue"}},
        {u"OrientationMode", {u"Oriented", u"Not Oriented"}},
        {u"PositionningMode",
         {u"RelativeSpacing", u"SegmentRelativeSpacing", u"AbsoluteSpacing",
          u"SegmentAbsoluteSpacing", u"PatternWidthSpacing", u"PatternOrigin",
          u"PatternExtremity"}},
        {u"GraphicGroup", {u"True", u"False"}},
        {u"MarginMode", {u"Relative", u"Absolute"}},
        {u"SelectionStyle", {u"Handle", u"Highlight", u"HandleAndHighlight"}},
        {u"Disposition",
         {u"TileHorizontally", u"TileVertically", u"TileCascade", u"SetTileArea",
          u"UnsetTileArea"}},
        {u"Mode",
         {u"GraphicTypeVisibility", u"GraphicTypeMobility", u"GraphicTypeSelectability",
          u"GraphicTypeResizing", u"Select", u"GraphicTypeDetectability"}},
        {u"ModeRepaint", {u"RedrawAll", u"RedrawChange"}},
        {u"ModeSet", {u"DB", u"Center", u"Nothing"}},
        {u"MetaType",
         {u"Graphic", u"Document", u"LegendGroup", u"View", u"LegendProperty",
          u"LegendPropertyFilter", u"Undefined"}},
        // Key words are exact: one letter or the case off names nothing.
        {u"Resizing", {}},
        {u"fillstyle", {}},
        {u"PositioningMode", {}},
    };
    for (const Case& c : cases) {
        forms::ComboBox list;
        // The list starts locked so that the check below proves the fill unlocks it. This holds
        // for an unknown key too, which adds no entries but still unlocks.
        list.SetLocked(true);
        FillEffectCombo(c.key, list, false);
        EXPECT_EQ(Entries(list), c.entries) << text::ToUtf8(c.key);
        // An index of -1 means no entry is selected; a fill must not pick the first word for the
        // user.
        EXPECT_EQ(list.ListIndex(), -1);
        EXPECT_FALSE(list.Locked());
    }
}

TEST(EffectCombos, AddEmptyAppendsOneEntryAndARefillReplacesTheWords) {
    forms::ComboBox list;
    FillEffectCombo(u"LineStyle", list, true);
    // The second fill goes into a list that already holds five line styles and an empty entry.
    // Just the three fill styles and one new empty entry may remain, so a fill clears before it
    // adds.
    FillEffectCombo(u"FillStyle", list, true);
    EXPECT_THAT(Entries(list), ElementsAre(u"Hatch", u"Empty", u"Solid", u""));
    EXPECT_EQ(list.ListIndex(), -1);
    // An unknown key still clears the old words and still appends the empty entry, so the list
    // ends with one blank line rather than the previous key's words.
    FillEffectCombo(u"NoSuchKey", list, true);
    EXPECT_THAT(Entries(list), ElementsAre(u""));
}

TEST(EffectCombos, MouseEventsAndDirectEffects) {
    forms::ComboBox list;
    FillMouseEventCombo(list);
    EXPECT_THAT(Entries(list),
                ElementsAre(u"LeftClick", u"RightClick", u"LeftDblClick", u"RightDblClick"));
    FillDirectEffectCombo(list, false);
    // The combo has 25 entries, one fewer than the 26 direct effect labels, and ends with
    // "YScaling" where the labels end with "Pattern Model". The four mouse events from the fill
    // before are gone.
    EXPECT_EQ(list.ListCount(), 25);
    EXPECT_EQ(list.List(0), u"Fill Color");
    EXPECT_EQ(list.List(24), u"YScaling");
    // With true the same list is refilled with a shorter choice of 13 effects, in alphabetical
    // order.
    FillDirectEffectCombo(list, true);
    EXPECT_THAT(Entries(list),
                ElementsAreArray(std::vector<std::u16string>{
                    u"Fill Color", u"Fill Style", u"Hatch Style", u"Line Color", u"Line Style",
                    u"Line Width", u"Symbol Name", u"Text Alignment", u"Text Angle", u"Text Color",
                    u"Text Font", u"Text Size", u"Visibility"}));
}

TEST(LabelToValue, KnownWordsGiveTheirValuesAndAnUnknownWordIsAnError) {
    struct Case {
        std::u16string label;
        std::int16_t value;
    };
    // "Empty" must give the fill style's 4 and not the 0 it has among the Ado types. Several known
    // words convert to 0, so 0 can't double as a sign of failure.
    const Case known[] = {
        {u"Not Oriented", 2073},
        {u"IsGroup", 1},
        {u"True", 1},
        {u"Empty", 4},
        {u"Invisible", 0},
        {u"Graphic", 0},
        {u"Disabled", 0},
        {u"Hatch135", 4},
        {u"PatternExtremity", 2047},
        {u"Undefined", 6},
        {u"HandleAndHighlight", 3},
        {u"Absolute", 2085},
    };
    for (const Case& c : known) {
        EXPECT_EQ(LabelToValue(c.label), c.value) << text::ToUtf8(c.label);
        EXPECT_EQ(FindLabelValue(c.label), c.value);
    }
    // Words of lists that are not converted, a word in another case, and the empty text are no
    // values: they are errors, never a 0 written into the model.
    for (const std::u16string label :
         {u"not oriented", u"TileCascade", u"", u"Integer", u"Fill Color", u"RedrawAll"}) {
        // The same miss is reported in two ways: FindLabelValue returns no value for callers that
        // can go on, and LabelToValue throws. "TileCascade" and "RedrawAll" are entries a combo
        // offers, yet they don't convert.
        EXPECT_EQ(FindLabelValue(label), std::nullopt) << text::ToUtf8(label);
        EXPECT_THROW(LabelToValue(label), forms::FormsError) << text::ToUtf8(label);
    }
}

} // namespace
} // namespace vesk::designer
