/*
 * Checks the font table: the size map of an entry, lookups by index and name, adding and cutting
 * names, the PostScript names, and the face data an entry gets from the system's fonts. The
 * functions work on one table shared by the whole program, so a test must reset it before use and
 * after, or entries would leak into the next test. The fixture does this for the first group,
 * while the face tests do it themselves. Those tests also call the enumeration procedure directly
 * with hand-made font data, which makes its choice independent of the installed fonts.
 */
#include "display/font_table.h"
#include "platform/gdi/text.h"
#include "store/error_files.h"
#include "vesk/vesk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace vesk {
namespace {

class FontTable : public ::testing::Test {
  protected:
    // An entry left by an earlier test would change which index a name is found at and which entry
    // is the first free one.
    void SetUp() override { ResetFontTable(); }
    void TearDown() override {
        ResetFontTable();
        gdi::ReleaseFontResources();
    }
};

TEST_F(FontTable, SizeMapTakesTheNearestListedSizeTheSmallerOnTies) {
    // For 12 the distance is 2 to both 10 and 14, so 10 is used, while 13 is nearer to 14.
    // Requests beyond either end take the end: 0 gives 8 and 40 gives 14.
    const int sizes[] = {8, 10, 14};
    SetFontEntry(3, u"Arial", sizes);
    const FontEntry* font = GetFontEntry(3);
    ASSERT_NE(font, nullptr);
    const std::pair<int, int> expected[] = {{9, 8}, {11, 10}, {12, 10}, {13, 14},
                                            {2, 8}, {40, 14}, {8, 8},   {0, 8}};
    for (auto [requested, used] : expected)
        EXPECT_EQ(font->sizeMap[requested], used) << requested;
    EXPECT_EQ(font->listedSizes, (std::vector<int>{8, 10, 14}));
}

TEST_F(FontTable, SizesOutsideTheMapAreIgnored) {
    // The map ends at 48, so 49 is the first size too large. Only 12 survives, and it then serves
    // every request, even 48.
    const int sizes[] = {-1, 49, 1000, 12};
    SetFontEntry(1, u"Courier", sizes);
    EXPECT_EQ(GetFontEntry(1)->listedSizes, (std::vector<int>{12}));
    EXPECT_EQ(GetFontEntry(1)->sizeMap[48], 12);
    // With no listed size there is nothing to choose, and the map holds 0.
    SetFontEntry(2, u"NoSizes", {});
    EXPECT_EQ(GetFontEntry(2)->sizeMap[10], 0);
}

TEST_F(FontTable, LookupsByIndexAndName) {
    EXPECT_EQ(GetFontName(0), nullptr);
    EXPECT_EQ(GetFontName(65), nullptr);
    EXPECT_EQ(GetFontName(1), nullptr);
    EXPECT_EQ(FindFontIndex(u"Arial"), 0);

    // Two entries may hold the same name; the lowest index answers. The comparison respects case.
    SetFontEntry(5, u"Arial", {});
    SetFontEntry(9, u"Arial", {});
    EXPECT_EQ(FindFontIndex(u"Arial"), 5);
    EXPECT_EQ(FindFontIndex(u"arial"), 0);
    // Renaming an entry moves its lookup.
    SetFontEntry(5, u"Verdana", {});
    // Entry 9 held the name all along and is found now that entry 5 has given it up.
    EXPECT_EQ(FindFontIndex(u"Arial"), 9);
    EXPECT_EQ(FindFontIndex(u"Verdana"), 5);
    EXPECT_EQ(std::u16string(GetFontName(5)), u"Verdana");
    // Writes to indexes outside 1 to 64 are dropped, so the name is found nowhere.
    SetFontEntry(0, u"Bad", {});
    SetFontEntry(65, u"Bad", {});
    EXPECT_EQ(FindFontIndex(u"Bad"), 0);
}

TEST_F(FontTable, AddFontReusesOrTakesTheFirstFreeEntry) {
    SetFontEntry(1, u"Arial", {});
    EXPECT_EQ(AddFont(u"Arial"), 1);
    // Entry 1 is taken, so the new name goes to 2; asking again finds it there and uses no further
    // entry.
    EXPECT_EQ(AddFont(u"Tahoma"), 2);
    EXPECT_EQ(AddFont(u"Tahoma"), 2);
    EXPECT_EQ(AddFont(u""), 0);
    // Entries 1 and 2 are in use already. The digit repeats every ten entries, as for 3 and 13,
    // but the last character is the index itself and keeps the names distinct.
    for (int i = 3; i <= kFontCount; ++i)
        SetFontEntry(i, std::u16string{u'F', char16_t(u'0' + i % 10), char16_t(i)}, {});
    EXPECT_EQ(AddFont(u"One too many"), 0);
}

TEST_F(FontTable, LongNamesAreCut) {
    const std::u16string longName(100, u'x');
    SetFontEntry(4, longName, {});
    EXPECT_EQ(std::u16string(GetFontName(4)).size(), kMaxFontNameLength);
    // The name must be cut before it is compared: the full 100 characters would match nothing, and
    // the font would be added again in entry 1.
    EXPECT_EQ(AddFont(longName), 4);
}

TEST_F(FontTable, PostscriptNamesDefaultToTimesRoman) {
    EXPECT_EQ(std::u16string(GetPostscriptFontName(1)), u"Times-Roman");
    // 64 is the last valid index; 0 is refused on writing and gives null on reading.
    EXPECT_TRUE(SetPostscriptFontName(64, u"Helvetica"));
    EXPECT_EQ(std::u16string(GetPostscriptFontName(64)), u"Helvetica");
    EXPECT_FALSE(SetPostscriptFontName(0, u"Helvetica"));
    EXPECT_EQ(GetPostscriptFontName(0), nullptr);
    ResetFontTable();
    EXPECT_EQ(std::u16string(GetPostscriptFontName(64)), u"Times-Roman");
}

// A reset skips tables nothing wrote to: every kind of write must still be undone by it.
TEST_F(FontTable, EveryWriteIsUndoneByAReset) {
    using Write = void (*)();
    // Each kind of write stands alone here, so one that failed to mark the table as changed could
    // not hide behind another.
    const Write writes[] = {
        [] { SetFontEntry(5, u"Courier", {}); },
        [] { AddFont(u"Courier"); },
        [] { SetFontFace(5, u"Courier", 1, 700, 0.5); },
        [] { SetPostscriptFontName(5, u"Courier"); },
    };
    for (Write write : writes) {
        // Starts each write from a clean table, so that the second reset has only this write to
        // notice.
        ResetFontTable();
        write();
        ResetFontTable();
        EXPECT_EQ(GetFontName(5), nullptr);
        // AddFont takes the first free entry, which is 1 here, while the other writes go to 5.
        EXPECT_EQ(GetFontName(1), nullptr);
        EXPECT_EQ(FindFontIndex(u"Courier"), 0);
        EXPECT_TRUE(GetFontEntry(5)->faceName.empty());
        EXPECT_EQ(std::u16string(GetPostscriptFontName(5)), u"Times-Roman");
    }
}

TEST_F(FontTable, APostscriptIndexOutsideTheTableIsNotedInTheErrorFile) {
    SetErrorFileName(u"postscript_fonts.log");
    SetJournalFileName(u"stdout");
    OpenErrorStreams();
    EXPECT_FALSE(SetPostscriptFontName(0, u"Courier"));
    EXPECT_FALSE(SetPostscriptFontName(65, u"Courier"));
    // A valid index adds no text, which is why the file holds just two messages.
    EXPECT_TRUE(SetPostscriptFontName(1, u"Courier"));
    // The streams are closed before the file is read, so that all buffered text has reached it.
    CloseErrorStreams();
    ResetErrorReporting();
    std::ifstream in("postscript_fonts.log", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::u16string text;
    // Skips the two bytes at the start, then joins pairs with the low byte first: 0x50 and 0x00
    // give 0x0050, the letter P. The casts to unsigned char keep bytes from 0x80 up from being
    // widened as negative numbers.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    EXPECT_EQ(text, u"Parameter File : PSPOLICE 0 \tinvalid postscript font index \n\n"
                    u"Parameter File : PSPOLICE 65 \tinvalid postscript font index \n\n");
    std::filesystem::remove("postscript_fonts.log");
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(FontFaces, OnlyAPlainFaceIsTaken) {
    ResetFontTable();
    struct Case {
        bool italic, underline, strikeOut;
        int charSet, weight;
        int result;
    };
    // The refused faces come first, so entry 5 is still empty when each of them is checked. The
    // accepted one must stay last, since the checks after the loop read what it stored.
    for (const Case& c :
         {Case{true, false, false, 0, 400, 1}, Case{false, true, false, 0, 400, 1},
          Case{false, false, true, 0, 400, 1}, Case{false, false, false, 2, 400, 1},
          Case{false, false, false, 0, 700, 1}, Case{false, false, false, 0, 500, 0}}) {
        gdi::LogFont font;
        font.italic = c.italic;
        font.underline = c.underline;
        font.strikeOut = c.strikeOut;
        font.weight = c.weight;
        font.faceName = u"Some Face";
        font.charSet = c.charSet;
        gdi::TextMetric metrics;
        metrics.height = 20;
        metrics.aveCharWidth = 9;
        // As usual for a font enumeration callback, 1 asks for the next face and 0 ends the
        // search. The last argument is the entry to fill.
        EXPECT_EQ(VeskEnumFontFamilyProcedure(&font, &metrics, 4, 5), c.result);
        EXPECT_EQ(GetFontEntry(5)->faceName, c.result == 0 ? u"Some Face" : u"");
    }
    EXPECT_EQ(GetFontEntry(5)->weight, 500);
    // The average width over the height: 9 / 20 = 0.45.
    EXPECT_DOUBLE_EQ(GetFontEntry(5)->widthRatio, 0.45);
    EXPECT_EQ(GetFontEntry(5)->style, 0);
    ResetFontTable();
    gdi::ReleaseFontResources();
}

TEST(FontFaces, DefiningAFontLooksForItsFaceOnTheSystem) {
    ResetFontTable();
    SetFontEntry(2, u"Liberation Sans", {});
    const FontEntry* found = GetFontEntry(2);
    EXPECT_FALSE(found->faceName.empty());
    // The bound agrees with the cases above, where weight 500 is taken and 700 refused.
    EXPECT_LE(found->weight, 500);
    EXPECT_GT(found->widthRatio, 0);
    // A name no installed face has keeps the face data the entry had.
    SetFontEntry(2, u"No Such Face Anywhere", {});
    EXPECT_EQ(GetFontEntry(2)->name, u"No Such Face Anywhere");
    EXPECT_EQ(GetFontEntry(2)->faceName, found->faceName);
    gdi::ReleaseFontResources();
    ResetFontTable();
}

} // namespace
} // namespace vesk
