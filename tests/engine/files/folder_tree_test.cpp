/*
 * Checks the search for a named file in a folder and all that lies below it, and the test for
 * whether a path is a folder. The files written for a search hold a text that tells where they
 * lie, so the line Find returns shows which of several files of the same name was opened.
 */
#include "files/text/saved_files.h"
#include "files/text/text_file.h"

#include "temp_folder.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;

class FolderTreeTest : public vesk::testing::TempFolder {
  protected:
    // The first line of the file found, or "<none>".
    std::string Find(const std::u16string& folder, const std::u16string& name) {
        TextFile* f = FindFileInDirectoryTree(folder, name, kTextFileRead);
        if (f == nullptr) return "<none>";
        std::u16string line;
        ReadLine(*f, line);
        CloseTextFile(f);
        return text::ToUtf8(line);
    }
};

// A file in the folder itself wins over those below it. Subfolders follow by name, each searched
// to its bottom before the next, so a/deep/er comes before a/z and b.
TEST_F(FolderTreeTest, SearchesDepthFirstInNameOrder) {
    Put("sym/b/S.CGM", "b");
    Put("sym/a/deep/er/S.CGM", "a/deep/er");
    Put("sym/a/z/S.CGM", "a/z");
    EXPECT_EQ(Find(Path("sym"), u"S.CGM"), "a/deep/er");
    Put("sym/S.CGM", "top");
    EXPECT_EQ(Find(Path("sym"), u"S.CGM"), "top");
    EXPECT_EQ(Find(Path("sym") + u"\\a", u"S.CGM"), "a/deep/er");
    EXPECT_EQ(Find(Path("sym"), u"T.CGM"), "<none>");
}

TEST_F(FolderTreeTest, SkipsFoldersWithExtensionHiddenAndLinks) {
    Put("sym/old.backup/S.CGM", "old");
    Put("sym/.hidden/S.CGM", "hidden");
    Put("elsewhere/S.CGM", "link");
    fs::create_directory_symlink(root / "elsewhere", root / "sym" / "link");
    Put("sym/plain", "a file, not a folder");
    EXPECT_EQ(Find(Path("sym"), u"S.CGM"), "<none>");
    // Added beside the skipped folders, to show that they do not end the search.
    Put("sym/two/down/S.CGM", "found");
    EXPECT_EQ(Find(Path("sym"), u"S.CGM"), "found");
}

TEST_F(FolderTreeTest, RefusesWhatItCannotSearch) {
    Put("sym/S.CGM", "x");
    EXPECT_EQ(Find(Path("missing"), u"S.CGM"), "<none>");
    EXPECT_EQ(Find(Path("sym/S.CGM"), u"S.CGM"), "<none>"); // a file as the folder
    // The name is a plain file name: no way out of the tree.
    Put("secret.CGM", "secret");
    for (const char16_t* name : {u"../secret.CGM", u"..\\secret.CGM", u"a/S.CGM", u"", u".."}) {
        EXPECT_EQ(Find(Path("sym"), name), "<none>") << text::ToUtf8(name);
    }
}

TEST_F(FolderTreeTest, IsDirectory) {
    Put("Data/file.txt", "x");
    EXPECT_TRUE(IsDirectory(Path("Data")));
    EXPECT_TRUE(IsDirectory(Path("data"))); // other case resolves
    EXPECT_TRUE(IsDirectory(Root() + u"\\Data\\"));
    EXPECT_FALSE(IsDirectory(Path("Data/file.txt")));
    EXPECT_FALSE(IsDirectory(Path("nothing")));
    EXPECT_FALSE(IsDirectory(u""));
}

} // namespace
