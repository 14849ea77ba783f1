/*
 * Checks the designer's string table through its two kinds of reader: the caption entries and the
 * value word lists, both of which hold ids into that table. The first tests walk every id and look
 * up a missing one, the middle ones pin caption counts, texts and shared answers, and the last
 * covers how a property label is cut to its name. The tests share no state beyond the tables
 * themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "designer/strings/caption_table.h"
#include "designer/strings/designer_strings.h"
#include "designer/strings/value_labels.h"
#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::designer {
namespace {

// Every id the caption table and the value words read has its text: a missing one is named.
TEST(DesignerStrings, EveryCaptionAndValueWordHasItsText) {
    const forms::StringTable& table = DesignerStrings();
    // Gaps are collected rather than asserted one by one, so a single run names every missing id.
    std::vector<std::string> missing;
    for (const CaptionEntry& entry : kCaptions)
        if (!table.Has(entry.id))
            missing.push_back("caption " + text::ToUtf8(entry.name) + " (" +
                              std::to_string(entry.id) + ")");
    for (LabelList list : AllLabelLists())
        for (const ValueLabel& label : Labels(list))
            if (!table.Has(label.id))
                missing.push_back("word of " + text::ToUtf8(ListName(list)) + " (" +
                                  std::to_string(label.id) + ")");
    EXPECT_THAT(missing, ::testing::IsEmpty());
    EXPECT_THAT(table.Errors(), ::testing::IsEmpty());
}

TEST(DesignerStrings, AnIdTheTableLacksIsAnErrorNamingIt) {
    try {
        // Text throws for an unknown id instead of returning an empty string, and the message must
        // carry the id so the gap can be found. FAIL is reached when nothing is thrown.
        DesignerStrings().Text(10999);
        FAIL() << "no error";
    } catch (const forms::FormsError& error) {
        EXPECT_EQ(error.Code(), forms::FormsErrorCode::NotFound);
        EXPECT_THAT(error.what(), ::testing::HasSubstr("10999"));
    }
}

TEST(CaptionTable, HoldsItsCaptionsWithTheirTextsUnchanged) {
    const CaptionTable captions;
    std::set<std::int32_t> ids;
    for (const CaptionEntry& entry : kCaptions)
        ids.insert(entry.id);
    EXPECT_EQ(std::size(kCaptions), 282u);
    // A set drops repeats, so 282 entries with 280 distinct ids mean that two entries reuse an id.
    // Adding a caption changes the first count, and the second too if its id is new.
    EXPECT_EQ(ids.size(), 280u);

    struct Case {
        CaptionId caption;
        std::u16string text;
    };
    // The constant names don't predict the texts: Resisability reads "Resizing" and AreYouSure
    // reads "Do you confirm?". Callers depend on the text, so it is compared whole, line breaks
    // included.
    const Case cases[] = {
        {caption::Information2, u"Document Type\r\nA Document type is..."},
        {caption::Resisability, u"Resizing"},
        {caption::PositionningMode, u"Positioning Mode"},
        {caption::SavedByCorvane, u"Automatically opened"},
        {caption::Vizualisation, u"Visualization"},
        {caption::TheCharacterIsForbidden, u"The character , is forbidden"},
        {caption::LegendPropertyFitler, u"LegendPropertyFilter"},
        {caption::AreYouSure, u"Do you confirm?"},
        {caption::Information, u"GraphicType A Graphic Type is ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captions(c.caption), c.text) << c.caption.id;
}

// Pairs of captions that compare alike wherever texts are compared: one id, or equal texts.
TEST(CaptionTable, CaptionsThatShareAnIdOrATextAnswerAlike) {
    const CaptionTable captions;
    const std::pair<CaptionId, CaptionId> pairs[] = {
        {caption::Textual, caption::TextualProperty},
        {caption::DisplayDisabled, caption::Disabled},
        {caption::doctype, caption::TrueDocType},
        {caption::DocName, caption::TrueDocName},
        {caption::TheLowerValueMustBeNumeric, caption::LowerValueMsg},
        {caption::TheUpperValueMustBeNumeric, caption::UpperValueMsg},
        {caption::Edit, caption::EditAttribute},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(captions(a), captions(b)) << a.id << " " << b.id;
    EXPECT_EQ(caption::Textual.id, caption::TextualProperty.id);
    // These two answer alike through equal texts under different ids, so changing one text alone
    // would break the pair.
    EXPECT_NE(caption::doctype.id, caption::TrueDocType.id);
}

TEST(CaptionTable, LabelCutsTakeTheNameBeforeTheFirstSeparatorUntrimmed) {
    struct Case {
        std::u16string label;
        std::u16string name;
    };
    // The separator is the exact run " - (": "A-(b)" and "A - b" lack it and come back whole.
    // "Width   - (Diameter)" has three spaces before the dash; the separator takes one and the
    // other two stay in the name.
    const Case cases[] = {
        {u"Owner - (Id)", u"Owner"}, {u" - (x)", u""},
        {u"A - (b) - (c)", u"A"},    {u"Width   - (Diameter)", u"Width  "},
        {u"A-(b)", u"A-(b)"},        {u"A -(b)", u"A -(b)"},
        {u"A - b", u"A - b"},        {u"Plain", u"Plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptionTable::GetPropertyName(c.label), c.name) << text::ToUtf8(c.label);
        EXPECT_EQ(CaptionTable::GetUserDataName(c.label), c.name) << text::ToUtf8(c.label);
    }
}

} // namespace
} // namespace vesk::designer
