/*
 * Loads symbols by name from CGM files put in the sym folder, then inspects the records this
 * leaves in the store. Most tests write the files first, call LoadSymbol, and compare the result
 * with the engine's default symbol, which stands for a failed load. Item codes tell which file's
 * content arrived, and FindSymbolByName tells which names became known. FErrorCode is cleared
 * before a load whose error is checked, so that the value read belongs to that load.
 */
#include "cgm_support.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;

std::string SymbolFile(const std::string& body, const std::string& picture = "Figurine") {
    return "BEGMF 'x';\nMFVERSION 1;\nBEGPIC '" + picture + "';\nBEGPICBODY;\n" + body +
           "\nENDPIC;\nENDMF;\n";
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa". The text searched for must not be empty.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

using SymbolLoadTest = CgmTest;

TEST_F(SymbolLoadTest, ASymbolIsReadOnceUnderTheNameItWasLoadedBy) {
    Put("sym/A.CGM", SymbolFile("LINE 0,0 1,1;"));
    Record* a = LoadSymbol(u"A");
    ASSERT_NE(a, GetEngineDefaultSymbol());
    EXPECT_EQ(std::u16string(RecGetString(a, A_FIGURINE_NOM)), u"A");
    EXPECT_EQ(FindSymbolByName(u"Figurine"), nullptr);
    EXPECT_THAT(Codes(a), ElementsAre(513));
    // The new file has two lines, so a second reading would show up as a further 513.
    Put("sym/A.CGM", SymbolFile("LINE 0,0 1,1; LINE 0,0 2,2;"));
    EXPECT_EQ(LoadSymbol(u"A"), a);
    EXPECT_THAT(Codes(a), ElementsAre(513)) << "the file is not read again";
}

TEST_F(SymbolLoadTest, SymbolFilesNamingEachOtherAreEachReadOnce) {
    // A names B, while B names both A and itself. Following every reference by reading a file
    // would not end, so each must lead to the record that already exists. In 'pump:A' the symbol
    // is the part after the colon.
    Put("sym/A.CGM", SymbolFile("LINE 0,0 1,1; GDP -10 (0,0) (1,0) 'B';"));
    Put("sym/B.CGM", SymbolFile("GDP -10 (0,0) (1,0) 'pump:A'; GDP -10 (1,1) (1,0) 'B';"));
    // Taken before the load so that the difference counts its records alone: 2 + 4 + 6 = 12. A
    // symbol built twice would raise it.
    const std::size_t before = Live();
    Record* a = LoadSymbol(u"A");
    ASSERT_NE(a, GetEngineDefaultSymbol());
    Record* b = FindSymbolByName(u"B");
    ASSERT_NE(b, nullptr);
    EXPECT_THAT(Codes(a), ElementsAre(513, 900));
    EXPECT_THAT(Codes(b), ElementsAre(900, 900));
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, Part(Items(a)[1])), b);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, Part(Items(b)[0])), a);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, Part(Items(b)[1])), b);
    // Two symbols, a line of two points and three subsymbols: nothing else was built.
    EXPECT_EQ(Live() - before, 2 + (1 + 1 + 2) + 3 * 2);
}

TEST_F(SymbolLoadTest, AnInvalidFileGivesTheDefaultSymbolWithOneErrorLineEach) {
    Put("sym/bad.CGM", "BEGMF;\nBEGPIC 'kept';\nBEGPICBODY;\nLINE 0,0 1,1;\nLINE 0,0;\nENDPIC;\n");
    SetArgumentChecking(0); // error 2 is reported all the same
    FErrorCode = 0;
    EXPECT_EQ(LoadSymbol(u"bad"), GetEngineDefaultSymbol());
    EXPECT_EQ(FErrorCode, 2);
    const std::string log = ErrorFile();
    EXPECT_EQ(Count(log, "CGM syntax error in line 5 at identifier ';'"), 1u) << log;
    EXPECT_EQ(Count(log, "sym/bad.CGM : CGM file not valid"), 1u) << log;
    // The symbol keeps its picture's name, since the failed load does not give it the name of the
    // file.
    Record* kept = FindSymbolByName(u"kept");
    ASSERT_NE(kept, nullptr) << "what was read before the error stays";
    EXPECT_THAT(Codes(kept), ElementsAre(513));
    EXPECT_EQ(FindSymbolByName(u"bad"), nullptr);
}

TEST_F(SymbolLoadTest, FilesAreFoundBelowTheFolderAndWithTheLowerCaseExtension) {
    Put("sym/sub/deep/pump.CGM", SymbolFile("MARKER 0,0;"));
    Put("sym/valve.cgm", SymbolFile("LINE 0,0 1,1;"));
    Put("sym/sub/gate.cgm", SymbolFile("RECT 0,0 1,1;"));
    // This file exists above the symbol folder, and both paths with parent parts lead to it. Error
    // 1 for them therefore means that the path was refused, not that the file was absent.
    Put("outside.CGM", SymbolFile("LINE 0,0 1,1;"));
    struct Case {
        const char16_t* name;
        int code; // the first item's, 0 for the default symbol
        int error;
    };
    for (const Case& c : {Case{u"pump", 515, 0}, Case{u"valve", 513, 0}, Case{u"gate", 523, 0},
                          Case{u"sub/deep/pump", 515, 0}, Case{u"../outside", 0, 1},
                          Case{u"sub/../../outside", 0, 1}, Case{u"missing", 0, 1}}) {
        FErrorCode = 0;
        Record* s = LoadSymbol(c.name);
        // Narrowing each unit to a char is enough for these ASCII names, which appear in failure
        // messages alone.
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(FErrorCode, c.error) << name;
        if (c.code == 0)
            EXPECT_EQ(s, GetEngineDefaultSymbol()) << name;
        else
            EXPECT_THAT(Codes(s), ElementsAre(c.code)) << name;
    }
}

TEST_F(SymbolLoadTest, AValidFileWithoutPictureGivesAnEmptySymbolOfThatName) {
    Put("sym/blank.CGM", "BEGMF 'blank'; MFVERSION 1; ENDMF;");
    Record* s = LoadSymbol(u"blank");
    ASSERT_NE(s, GetEngineDefaultSymbol());
    EXPECT_EQ(FindSymbolByName(u"blank"), s);
    EXPECT_TRUE(Codes(s).empty());
}

TEST_F(SymbolLoadTest, ContentsFillAnEmptySymbolAndItsSubsymbols) {
    Put("sym/frame.CGM", "BEGMF; BEGPIC 'p1'; BEGPICBODY; LINE 0,0 1,1; ENDPIC;"
                         "BEGPIC 'p2'; BEGPICBODY; GDP -10 (0,0) (1,0) 'knob'; ENDPIC; ENDMF;");
    Put("sym/knob.CGM", SymbolFile("CIRCLE 0,0 1;"));
    // The symbol exists by name before its file is read, and LoadSymbolContents fills that record.
    // The items of both pictures land in it in file order, and the picture names make no symbols.
    Record* frame = CreateNamedSymbol(u"frame");
    LoadSymbolContents(frame);
    EXPECT_THAT(Codes(frame), ElementsAre(513, 900)) << "every picture goes into it";
    EXPECT_EQ(FindSymbolByName(u"p1"), nullptr);
    Record* knob = FindSymbolByName(u"knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_THAT(Codes(knob), ElementsAre(524));
    // A subsymbol whose file is missing stays empty; the symbol that names it still loads.
    Put("sym/lamp.CGM", SymbolFile("GDP -10 (0,0) (1,0) 'nowhere';"));
    // The error 1 comes from the missing file of the subsymbol, although lamp itself loads with
    // its one item.
    FErrorCode = 0;
    Record* lamp = LoadSymbol(u"lamp");
    EXPECT_EQ(FErrorCode, 1);
    EXPECT_THAT(Codes(lamp), ElementsAre(900));
    EXPECT_TRUE(Codes(FindSymbolByName(u"nowhere")).empty());
}

// A symbol's name ends at a NUL, as its record keeps it: a name read with one from a file finds
// and makes the symbol the text before it names, and a file naming itself so loads once.
TEST_F(SymbolLoadTest, ANameReadWithANulNamesTheSymbolBeforeIt) {
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside the literals; a plain literal turned into a string would
    // end at the first one.
    for (const std::string& reference : {"'self'"s, "'self\0tail'"s, "'pump:self\0\0'"s}) {
        SCOPED_TRACE(reference);
        // Each round needs a fresh engine, or self would still be loaded from the round before and
        // its new file would not be read. Closing first and opening again leaves one engine open
        // for the fixture's own TearDown.
        TearDown();
        SetUp();
        Put("sym/self.CGM", SymbolFile("LINE 0,0 1,1; GDP -10 (0,0) (1,0) " + reference + ";"));
        Record* self = LoadSymbol(u"self");
        ASSERT_NE(self, GetEngineDefaultSymbol());
        EXPECT_THAT(Codes(self), ElementsAre(513, 900));
        Record* named = RecGetOwner(R_FIGURINE_SOUSFIG, Part(Items(self)[1]));
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(std::u16string(RecGetString(named, A_FIGURINE_NOM)), u"self");
        // A lookup is cut at the NUL as well, so the longer name finds the same record.
        EXPECT_EQ(FindSymbolByName(u"self"s + u'\0' + u"tail"), self);
    }
}

} // namespace
} // namespace vesk::testing
