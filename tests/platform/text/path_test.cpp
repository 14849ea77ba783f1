/*
 * Checks path handling on UTF-16 text and then against real folders. The first tests cover pure
 * text work: separators, joins, parent references, and case folding with the comparisons that must
 * agree with it. The OsPath tests build a small tree in a temporary directory and look up
 * differently spelled paths in it, expecting the names as they stand on disk.
 */
#include "platform/text/case_compare.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vesk::text;
namespace fs = std::filesystem;

TEST(Path, SeparatorsAndJoins) {
    EXPECT_EQ(NormalizeSeparators(u"C:\\data/sub\\a.CTX"), u"C:/data/sub/a.CTX");
    // Exactly one slash joins folder and name whether or not the folder ends in a separator, and
    // an empty folder adds none, so a relative name stays relative.
    struct {
        std::u16string folder, name, want;
    } joins[] = {
        {u"/data", u"a.CGM", u"/data/a.CGM"},           {u"/data/", u"a.CGM", u"/data/a.CGM"},
        {u"\\data\\", u"a.CGM", u"/data/a.CGM"},        {u"", u"a.CGM", u"a.CGM"},
        {u"sym\\old", u"b\\c.CGM", u"sym/old/b/c.CGM"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(JoinPath(j.folder, j.name), j.want) << ToUtf8(j.want);
}

// Only a whole segment of two dots counts, between separators of either kind or at an end of the
// path; dots within a name, as in a..b, do not.
TEST(Path, ParentReferences) {
    for (const char16_t* bad : {u"..", u"../a", u"a/../b", u"a\\..\\b", u"a/.."}) {
        EXPECT_TRUE(HasParentReference(bad)) << ToUtf8(bad);
    }
    for (const char16_t* good : {u"a", u"a..b", u"..a", u"a/b..", u"./a", u"", u"/abs/x.CTX"}) {
        EXPECT_FALSE(HasParentReference(good)) << ToUtf8(good);
    }
}

// Case pairs are not simply 0x20 apart. U+00D7 and U+00F7 differ by that much, as do the
// underscore and U+007F, yet neither is a pair, while U+0178 pairs with the distant U+00FF.
TEST(Path, EqualIgnoringCase) {
    EXPECT_TRUE(EqualIgnoringCase(u"Plant.CTX", u"plant.ctx"));
    EXPECT_TRUE(EqualIgnoringCase(u"\u00C9T\u00C9", u"\u00e9t\u00e9"));
    EXPECT_TRUE(EqualIgnoringCase(u"\u0152\u0160\u0178", u"\u0153\u0161\u00FF"));
    EXPECT_TRUE(EqualIgnoringCase(u"\u0414\u0401\u03A3", u"\u0434\u0451\u03C3"));
    EXPECT_FALSE(EqualIgnoringCase(u"plant", u"plants"));
    EXPECT_FALSE(EqualIgnoringCase(u"\u00D7", u"\u00F7")); // times and divide are not a pair
    EXPECT_FALSE(EqualIgnoringCase(u"a_", u"a\u007F"));
}

TEST(Path, FoldCaseMeetsEqualIgnoringCase) {
    EXPECT_EQ(FoldCase(u"CVG_NetName \u00C9\u0178\u0414"), u"cvg_netname \u00e9\u00FF\u0434");
    EXPECT_EQ(FoldCase(u"\u0152\u0160"), FoldCase(u"\u0153\u0161"));
}

// The comparison sorts as the folded texts do, prefixes first, units above 0x7FFF as unsigned.
TEST(Path, CompareIgnoringCaseOrdersAsFoldCase) {
    // The underscore and the bracket lie between Z and a, so they reveal the folding direction: a_
    // sorts before ab in lower case, but would sort after it in upper case.
    const std::u16string texts[] = {
        u"",        u"a",       u"A",      u"ab",     u"aB_",    u"a_",     u"Z",       u"[",
        u"\u00C9t", u"\u00E9T", u"\u0178", u"\u00FF", u"\uFFFD", u"\u0414", u"node 10", u"Node 9"};
    // Only the sign of a comparison is compared, as the two functions may return different
    // magnitudes.
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const auto& a : texts)
        for (const auto& b : texts)
            EXPECT_EQ(sign(CompareIgnoringCase(a, b)), sign(FoldCase(a).compare(FoldCase(b))))
                << ToUtf8(a) << " / " << ToUtf8(b);
}

class OsPath : public ::testing::Test {
  protected:
    // The names mix upper and lower case so that a lookup in another case has something to
    // correct. Each stream is a temporary that closes at the end of its statement, leaving the
    // file complete on disk.
    void SetUp() override {
        root = vesk::testing::MakeTempDir("vesk_path");
        fs::create_directories(root / "Data" / "Sub");
        std::ofstream(root / "Data" / "Sub" / "File.TXT") << "x";
        std::ofstream(root / "Data" / "plant.ctx") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    std::u16string Root() const { return FromUtf8(root.string()); }
    fs::path root;
};

TEST_F(OsPath, MatchesEachLevelIgnoringCase) {
    const std::string base = root.string();
    // As spelled: unchanged.
    EXPECT_EQ(ToOsPath(Root() + u"/Data/Sub/File.TXT"), base + "/Data/Sub/File.TXT");
    // Other case at every level, either separator.
    EXPECT_EQ(ToOsPath(Root() + u"\\data\\SUB\\file.txt"), base + "/Data/Sub/File.TXT");
    // The upper-case extension finds the lower-case file.
    EXPECT_EQ(ToOsPath(Root() + u"/DATA/plant.CTX"), base + "/Data/plant.ctx");
    // A missing part stays as spelled, the folders before it resolved.
    EXPECT_EQ(ToOsPath(Root() + u"/data/new.CTX"), base + "/Data/new.CTX");
    // Once a folder is missing there is nothing left to match against, so the rest of the path
    // keeps its spelling too.
    EXPECT_EQ(ToOsPath(Root() + u"/nothing/Sub/x"), base + "/nothing/Sub/x");
}

// Needs a file system that holds plant.CTX and plant.ctx side by side. PLANT.Ctx equals neither,
// so name order decides, and the capital C sorts before the small c.
TEST_F(OsPath, ExactSpellingWinsOverOtherCase) {
    std::ofstream(root / "Data" / "plant.CTX") << "y";
    EXPECT_EQ(ToOsPath(Root() + u"/Data/plant.CTX"), root.string() + "/Data/plant.CTX");
    EXPECT_EQ(ToOsPath(Root() + u"/Data/plant.ctx"), root.string() + "/Data/plant.ctx");
    // Neither spelled: the first in name order.
    EXPECT_EQ(ToOsPath(Root() + u"/Data/PLANT.Ctx"), root.string() + "/Data/plant.CTX");
}

} // namespace
