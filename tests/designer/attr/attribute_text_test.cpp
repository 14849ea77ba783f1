/*
 * Checks the page's text rules without a session or a panel: counting the %s fields of a format,
 * joining and splitting field names, and deciding which constants are accepted and in what form
 * they are stored. Most tests run a table of typed texts against expected results. Two also go the
 * whole way round, from a value to its text and back.
 */
#include <gtest/gtest.h>

#include "designer/pages/attribute/attribute_text.h"
#include "designer/pages/attribute/constant_rules.h"
#include "designer/strings/caption_table.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::attribute {
namespace {

std::string Text(std::u16string_view s) {
    return text::ToUtf8(s);
}

TEST(FormatFields, EveryPercentSCountsWithoutACap) {
    // Each %s pair counts wherever it stands. "%%s" gives 1 because the second percent and the s
    // form a pair, so a doubled percent does not act as an escape.
    const std::pair<std::u16string_view, int> cases[] = {
        {u"", 0},    {u"%d and %i", 0},      {u"%s", 1}, {u"%s-%s", 2},
        {u"%%s", 1}, {u"%s%s%s%s%s%s%s", 7}, // a sixth and seventh field keep their rows
        {u"%", 0},
    };
    for (const auto& [format, count] : cases)
        EXPECT_EQ(CountFormatFields(format), count) << Text(format);
}

TEST(FieldNames, ShownJoinedAndReadBackTrimmedWithTheDocumentKeysStored) {
    const CaptionTable captions;
    EXPECT_EQ(JoinFieldNames(captions, {u"CVG_DocumentName", u"ID"}), u"CVG_DocumentName,ID");
    EXPECT_EQ(JoinFieldNames(captions, {}), u"");
    EXPECT_EQ(JoinFieldNames(captions, {u"", u"A"}), u",A");
    using Names = std::vector<std::u16string>;
    // An empty name is kept at the start and in the middle, since its position counts, but one
    // after the last comma is dropped. Empty text gives no names at all, not one empty name.
    const std::pair<std::u16string_view, Names> cases[] = {
        {u"A,B,C", {u"A", u"B", u"C"}},
        {u"", {}},
        {u"A,B,", {u"A", u"B"}},
        {u",A", {u"", u"A"}},
        {u"A,,B", {u"A", u"", u"B"}},
        {u"A, B", {u"A", u"B"}},
        {u" CVG_DocumentType ,Id", {u"CVG_DocumentType", u"Id"}},
    };
    for (const auto& [typed, names] : cases)
        EXPECT_EQ(SplitFieldNames(captions, typed), names) << Text(typed);
    // What is shown reads back as what is stored.
    const Names stored{u"CVG_DocumentType", u"Zone", u"CVG_DocumentName"};
    // Joining and then splitting must give the same list, or opening and committing an unchanged
    // row would alter the model.
    EXPECT_EQ(SplitFieldNames(captions, JoinFieldNames(captions, stored)), stored);
}

// Numbers are stored as typed; only a whole number written with an exponent, which the readers
// of whole numbers would cut at the "e", is stored as the number it means.
TEST(ConstantValues, NumbersAreCheckedByNameAndStoredAsTyped) {
    struct Case {
        std::u16string_view name, typed;
        std::u16string_view stored; // empty with a message
        CaptionId message;
    };
    // Id 0 stands for no message, so a case with it expects the value to be accepted.
    const CaptionId ok{0};
    // 30E-1 is 30 times 0.1, a whole 3, and is stored as that. 1e10 is whole too but is refused
    // where 1e3 passes, so whole numbers have an upper bound. "0x10", "inf" and a leading blank
    // are no numbers here, although some C readers take them.
    const Case cases[] = {
        {u"CVG_ViewColor", u"3.0", u"3.0", ok},
        {u"CVG_ViewColor", u"1e3", u"1000", ok},
        {u"CVG_ViewColor", u"30E-1", u"3", ok},
        {u"CVG_ViewColor", u"-2", u"-2", ok},
        {u"CVG_ViewColor", u"3.5", u"", caption::TheValueMustBeAnInteger},
        {u"CVG_ViewColor", u"red", u"", caption::TheValueMustBeAnInteger},
        {u"CVG_ViewColor", u"", u"", caption::TheValueMustBeAnInteger},
        {u"CVG_ViewColor", u"1e10", u"", caption::TheValueMustBeAnInteger},
        {u"CVG_OriginPortNumber", u"+4", u"+4", ok},
        {u"CVG_ExtremityPortNumber", u"4,0", u"", caption::TheValueMustBeAnInteger},
        {u"CVG_InitialRotation", u"45.5", u"45.5", ok},
        {u"CVG_InitialRotation", u"45,5", u"", caption::TheValueMustBeNumeric},
        {u"CVG_InitialRotation", u"abc", u"", caption::TheValueMustBeNumeric},
        {u"CVG_InitialRotation", u"0x10", u"", caption::TheValueMustBeNumeric},
        {u"CVG_InitialRotation", u"inf", u"", caption::TheValueMustBeNumeric},
        {u"CVG_InitialRotation", u" 1", u"", caption::TheValueMustBeNumeric},
        {u"CVG_SpacePaperScale", u"2.50", u"2.50", ok},
        {u"CVG_SpaceSymbolScaling", u"-0", u"-0", ok},
        {u"CVG_LabelPaperScale", u".5e1", u".5e1", ok},
        {u"cvg_viewcolor", u"3.5", u"3.5", ok}, // names compare exactly
        {u"Caption", u"", u"", ok},
        {u"Caption", u"a, b #c", u"a, b #c", ok},
    };
    for (const Case& c : cases) {
        const Checked checked = CheckConstant(c.name, c.typed);
        EXPECT_EQ(checked.message.id, c.message.id) << Text(c.name) << " " << Text(c.typed);
        // The stored text is compared for accepted values alone; a refusal is judged by its
        // message.
        if (checked.Accepted()) {
            EXPECT_EQ(checked.stored, c.stored) << Text(c.typed);
        }
    }
}

TEST(ConstantValues, TheStoredFormReadsBackTheSameInAnyLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = before ? before : "C";
    // A comma-decimal locale when the machine has one; the C locale otherwise.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(CheckConstant(u"CVG_InitialRotation", u"12.25").stored, u"12.25");
    EXPECT_EQ(ParseNumber(u"12.25"), 12.25);
    EXPECT_EQ(ParseNumber(u"12,25"), std::nullopt);
    // A third has no exact decimal form, so this holds only if CanonicalNumber writes enough
    // digits to give back the identical double.
    for (const double value : {0.1, 1.0 / 3.0, -7.5e-9, 123456789.0})
        EXPECT_EQ(ParseNumber(CanonicalNumber(value)), value);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace vesk::designer::pages::attribute
