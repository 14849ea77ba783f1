/*
 * Checks how effect codes and values become words, how words become values again, and when a
 * changed row is written to its target. The writing tests go through a RecordingTarget that logs
 * what it passes on to a MapTarget, so the log shows the call as made and the map shows what was
 * kept. They mostly repeat a change to see that the second attempt writes nothing. The label and
 * constant name tests call their functions directly and need no target.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "designer/pages/effects/effect_labels.h"
#include "designer/pages/effects/effect_setters.h"
#include "designer/pages/effects/recording_target.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"

namespace vesk::designer::pages::effects {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Effects in a map. Text for a numeric effect is converted as the object model does and refused
// when it is no number; Clear removes. Reads are counted.
class MapTarget final : public EffectTarget {
  public:
    // Keyed by effect code; a missing key means that the effect is unset.
    std::map<std::int32_t, com::Variant> values;
    // Codes whose values are kept as given. Other codes go through the number conversion in Set.
    std::set<std::int32_t> textEffects{1021, 1011};
    int gets = 0;
    bool IsSet(std::int32_t effect) override { return values.contains(effect); }
    com::Variant Get(std::int32_t effect) override {
        ++gets;
        // Throws for an unset effect, so a reader has to ask IsSet first.
        return values.at(effect);
    }
    void Set(std::int32_t effect, const com::Variant& value) override {
        if (textEffects.contains(effect)) {
            values[effect] = value;
            return;
        }
        com::Variant number;
        // The text "255" becomes the number 255, while "thick" or blanks fail. The throw comes
        // before the map is touched, so the old value stays.
        if (com::Failed(com::ChangeType(value, com::VarType::I4, number)))
            throw std::invalid_argument("Type and value incompatible");
        values[effect] = number;
    }
    // erase returns how many entries went, 0 or 1, so the result tells whether there was something
    // to clear.
    bool Clear(std::int32_t effect) override { return values.erase(effect) > 0; }
};

class EffectsTest : public ::testing::Test {
  protected:
    std::unique_ptr<RecordingTarget> Recorded() {
        auto inner = std::make_unique<MapTarget>();
        // The raw pointer is taken before the move hands ownership to the recorder.
        map = inner.get();
        return std::make_unique<RecordingTarget>(std::move(inner), log);
    }
    // Borrowed from the recorder, so it is valid only while the target returned by Recorded lives.
    MapTarget* map = nullptr;
    // The recorder writes into this list, which as a fixture member outlives the target held by
    // the test body.
    std::vector<std::string> log;
};

// The code picks the list and the value picks the word in it: 1 is Solid under 1190 but Enabled
// under 1073, and 3 is Hatch under 1007 but HandleAndHighlight under 1234. A value without a word
// gives no label at all, not an empty one.
TEST(EffectLabels, ValuesShowTheWordOfTheirCodesListOrNone) {
    struct Case {
        std::int32_t code;
        std::int16_t value;
        std::optional<std::u16string> label;
    };
    const Case cases[] = {
        {1007, 0, std::nullopt}, // hollow fill has no word
        {1007, 3, u"Hatch"},
        {1054, 2066, u"Above"},
        {1054, 2065, u"Below"},
        {1190, 1, u"Solid"},
        {1189, 1, u"Solid"},
        {1192, 4, u"Hatch135"},
        {1189, 2, std::nullopt}, // no frame fill style 2
        {1073, 1, u"Enabled"},
        {1073, 0, u"Disabled"},
        {1074, 7, u"Enabled"}, // on/off: anything but 0 is on
        {2003, 2085, u"Absolute"},
        {2003, 7, std::nullopt},
        {1234, 3, u"HandleAndHighlight"},
        {1000, 255, std::nullopt}, // colours are no words
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectLabel(c.code, c.value), c.label) << c.code << " " << c.value;
}

TEST_F(EffectsTest, ReadingAnUnsetEffectAsksNothingMoreAndABadValueIsAnError) {
    auto target = Recorded();
    EXPECT_EQ(ReadEffectLabel(*target, 1001), std::nullopt);
    // The count proves that the unset case is settled by IsSet alone.
    EXPECT_EQ(map->gets, 0);
    map->values[1001] = com::Variant(2);
    EXPECT_EQ(ReadEffectLabel(*target, 1001), u"Dashed");
    map->values[1001] = com::Variant(u"thick");
    EXPECT_THROW(ReadEffectLabel(*target, 1001), std::invalid_argument);
    // The value converts to a number but does not fit the 16 bits of a label value, whose maximum
    // is 32767. It must be refused, not wrapped around to 4464.
    map->values[1001] = com::Variant(70000);
    EXPECT_THROW(ReadEffectLabel(*target, 1001), std::invalid_argument);
    // Plain effects read as their value's text.
    map->values[1002] = com::Variant(2.5);
    EXPECT_EQ(ReadEffectText(*target, 1002), u"2.5");
    EXPECT_EQ(ReadEffectText(*target, 1006), std::nullopt);
}

TEST(EffectLabels, ValuesInHandAreWordsOnlyForTheEnumeratedGraphicCodes) {
    // Code 1007 has a word list, so a value missing from it gives nothing instead of the text "2".
    // Code 1000 has no list, and its number is shown as text.
    EXPECT_EQ(EffectValueText(1007, com::Variant(2)), std::nullopt);
    EXPECT_EQ(EffectValueText(1007, com::Variant(1)), u"Solid");
    EXPECT_EQ(EffectValueText(1000, com::Variant(255)), u"255");
    EXPECT_EQ(EffectValueText(1021, com::Variant(u"VALVE")), u"VALVE");
}

// Case and trailing blanks count, and an unknown label gives 0 for both code and type. Type 0
// alone does not mean unknown: Pattern Model has it too, with code 1030.
TEST(EffectLabels, TheDirectEffectTableMatchesWordsExactly) {
    struct Case {
        std::u16string label;
        std::int16_t code;
        std::int16_t type;
    };
    const Case cases[] = {
        {u"Fill Color", 1006, 1},    {u"fill color", 0, 0},    {u"", 0, 0},
        {u"Pattern Model", 1030, 0}, {u"Line Width", 1002, 2}, {u"Symbol Name", 1021, 3},
        {u"Text Font", 1011, 1},     {u"YScaling", 1194, 2},   {u"Fill Color ", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectEffectFromLabel(c.label), c.code) << text::ToUtf8(c.label);
        EXPECT_EQ(DirectEffectValueType(c.label), c.type) << text::ToUtf8(c.label);
    }
    EXPECT_EQ(DirectEffectLabel(1010), u"Text Size");
    // In this direction an unknown code gives an empty text.
    EXPECT_EQ(DirectEffectLabel(1013), u"");
}

TEST_F(EffectsTest, TextRowsAreHandedOverAsTextOnceAndOnlyWhenTheyDiffer) {
    auto target = Recorded();
    EXPECT_TRUE(SetEffect(*target, 1000, u"255"));
    // The stored number reads back as the text "255", equal to the new row, so nothing is written
    // and the result is false.
    EXPECT_FALSE(SetEffect(*target, 1000, u"255"));
    EXPECT_TRUE(SetEffect(*target, 1021, u"VALVE"));
    EXPECT_THAT(log, ElementsAre("Set(1000, BSTR \"255\")", "Set(1021, BSTR \"VALVE\")"));
    // The call carried text, and the target turned it into a number.
    EXPECT_EQ(map->values.at(1000), com::Variant(255));

    // Blanks are no empty row: the object model refuses them for a number, nothing changes.
    log.clear();
    EXPECT_THROW(SetEffect(*target, 1000, u"  "), std::invalid_argument);
    // The entry is there although the call threw, so the recorder logs before it passes the call
    // on.
    EXPECT_THAT(log, ElementsAre("Set(1000, BSTR \"  \")"));
    EXPECT_EQ(map->values.at(1000), com::Variant(255));

    // An empty row clears what is set, and an unset effect is nothing to clear.
    log.clear();
    EXPECT_TRUE(SetEffect(*target, 1000, u""));
    EXPECT_FALSE(SetEffect(*target, 1000, u""));
    // Two calls leave one entry: the second found the effect unset and did not reach Clear.
    EXPECT_THAT(log, ElementsAre("Clear(1000)"));
}

// Words are looked up in the code's list and written as I2, unlike text rows, which go out as
// BSTR. For example, Absolute under 2002 goes out as 2085.
TEST_F(EffectsTest, WordRowsAreHandedOverAsTheirSixteenBitNumber) {
    auto target = Recorded();
    struct Case {
        std::int32_t code;
        std::u16string word;
        const char* call;
    };
    const Case cases[] = {
        {1023, u"Visible", "Set(1023, I2 1)"},     {1007, u"Solid", "Set(1007, I2 1)"},
        {1001, u"Solid", "Set(1001, I2 1)"},       {1190, u"Solid", "Set(1190, I2 1)"},
        {2002, u"Absolute", "Set(2002, I2 2085)"}, {1015, u"HalfRight", "Set(1015, I2 33)"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(SetEffectByLabel(*target, c.code, c.word));
        EXPECT_THAT(log, ElementsAre(c.call)) << text::ToUtf8(c.word);
        // The same word again is no change.
        EXPECT_FALSE(SetEffectByLabel(*target, c.code, c.word));
    }
    // A word no list holds is refused before anything is written.
    log.clear();
    // Lookup is case-sensitive, so "solid" fails although "Solid" was accepted for the same code
    // above.
    EXPECT_ANY_THROW(SetEffectByLabel(*target, 1001, u"solid"));
    EXPECT_ANY_THROW(SetEffectByLabel(*target, 1001, u"Wavy"));
    EXPECT_THAT(log, IsEmpty());
    // Code 1001 still holds Solid from the table, so the empty word has something to clear.
    EXPECT_TRUE(SetEffectByLabel(*target, 1001, u""));
    EXPECT_THAT(log, ElementsAre("Clear(1001)"));
}

TEST_F(EffectsTest, TheShownWordSetterShowsItsFailureAndGoesOn) {
    // Created before the setter is called, so that the message box is recorded instead of shown.
    win::ScriptedUi ui;
    auto target = Recorded();
    // The failure ends in one box naming the word and a false result, with no exception reaching
    // the caller. False also stands for an unchanged row, so the box is what tells the two apart.
    EXPECT_FALSE(SetEffectByLabelShown(*target, 1001, u"Wavy"));
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_NE(ui.Calls()[0].text.find(u"Wavy"), std::u16string::npos);
    EXPECT_TRUE(SetEffectByLabelShown(*target, 1001, u"Dotted"));
}

// Dropping removes the first two characters whatever they are, so "xyTileCascade" loses its "xy"
// as well. A name of two characters or fewer gives an empty text.
TEST(ConstantNames, ThePrefixIsAddedAndDropped) {
    EXPECT_EQ(ToConstantName(u"RedrawAll"), u"cvRedrawAll");
    EXPECT_EQ(FromConstantName(u"cvRedrawAll"), u"RedrawAll");
    EXPECT_EQ(FromConstantName(u"xyTileCascade"), u"TileCascade");
    EXPECT_EQ(FromConstantName(u"cv"), u"");
    EXPECT_EQ(FromConstantName(u"c"), u"");
}

} // namespace
} // namespace vesk::designer::pages::effects
