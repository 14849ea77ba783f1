/*
 * Checks how a caption table is read from text: one entry a line, with a signed id, a tab, then
 * UTF-8 text with backslash escapes. Parse collects bad lines in Errors instead of throwing, so
 * one pass can report several. Load reads a path and turns such errors into a FormsError, so a
 * faulty file gives no table.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/string_table.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace vesk::forms {
namespace {

using ::testing::HasSubstr;

TEST(StringTable, ReadsIdsTextsAndEscapes) {
    // Parse skips the byte order mark, the # line and the empty line, which leaves five entries,
    // and takes both \r\n and \n endings. In the C++ source \\r is a backslash and an r for Parse
    // to unescape, and the space after the doubled backslash belongs to the caption.
    const StringTable t = StringTable::Parse("\xEF\xBB\xBF# captions\r\n"
                                             "100\tProperty\r\n"
                                             "\n"
                                             "11001\t\xC3\x89tat\n"
                                             "2094\tDo you confirm?\\rReally\\t\\\\ \n"
                                             "-5\t\n"
                                             "7\tlast without line end");
    EXPECT_TRUE(t.Errors().empty());
    EXPECT_EQ(t.Size(), 5u);
    EXPECT_EQ(t.Text(100), u"Property");
    EXPECT_EQ(t.Text(11001), u"\u00C9tat");
    EXPECT_EQ(t.Text(2094), u"Do you confirm?\rReally\t\\ ");
    EXPECT_EQ(t.Text(-5), u"");
    EXPECT_EQ(t.Text(7), u"last without line end");
}

TEST(StringTable, EveryBadLineIsAnErrorNamingItsId) {
    const StringTable t = StringTable::Parse("100\tone\n"
                                             "100\tagain\n"
                                             "12x\tbad id\n"
                                             "no tab here\n"
                                             "99999999999\ttoo big\n"
                                             "200\tbroken \xC3(\n"
                                             "300\tbad \\q escape\n"
                                             "\tno id\n");
    ASSERT_EQ(t.Errors().size(), 7u);
    EXPECT_THAT(t.Errors()[0], HasSubstr("line 2: duplicate id 100"));
    EXPECT_THAT(t.Errors()[1], HasSubstr("line 3: malformed id \"12x\""));
    EXPECT_THAT(t.Errors()[2], HasSubstr("line 4"));
    EXPECT_THAT(t.Errors()[3], HasSubstr("99999999999"));
    EXPECT_THAT(t.Errors()[4], HasSubstr("id 200 is not UTF-8"));
    EXPECT_THAT(t.Errors()[5], HasSubstr("id 300 has a bad escape"));
    EXPECT_THAT(t.Errors()[6], HasSubstr("line 8"));
    // The first text stays; the bad lines give nothing.
    EXPECT_EQ(t.Text(100), u"one");
    EXPECT_FALSE(t.Has(200));
}

TEST(StringTable, AMissingIdIsAnErrorNamingItNeverABlankCaption) {
    const StringTable t = StringTable::Parse("100\tone\n102\tthree\n");
    try {
        t.Text(101);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.Code(), FormsErrorCode::NotFound);
        EXPECT_THAT(e.what(), HasSubstr("101"));
    }
    // Missing answers without throwing, with the absent ids in the order asked.
    EXPECT_EQ(t.Missing({100, 101, 102, 103}), (std::vector<std::int32_t>{101, 103}));
}

TEST(StringTable, LoadingRefusesAFileWithAnyError) {
    const std::filesystem::path dir = vesk::testing::MakeTempDir("forms_strings");
    const auto good = dir / "good.txt";
    const auto bad = dir / "bad.txt";
    std::ofstream(good) << "1\tOK\n2\tCancel\n";
    // Parse would only collect the repeated id as an error; Load throws it as BadData.
    std::ofstream(bad) << "1\tOK\n1\tCancel\n";
    EXPECT_EQ(StringTable::Load(good).Text(2), u"Cancel");
    try {
        StringTable::Load(bad);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.Code(), FormsErrorCode::BadData);
        EXPECT_THAT(e.what(), HasSubstr("duplicate id 1"));
    }
    EXPECT_THROW(StringTable::Load(dir / "absent.txt"), FormsError);
    EXPECT_THROW(StringTable::Load(dir), FormsError);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::forms
