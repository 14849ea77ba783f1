/*
 * Checks, against real files in a temporary folder, how engine file names become paths under one
 * process-wide folder. A test sets that folder, opens or deletes by name and extension, then looks
 * at the disk and at the name handed back in the buffer. The folder and the working directory
 * outlive a test, so the fixture resets both. Two plain tests at the end cover pure functions: the
 * text of a load error's location and the choice of a usable save identifier.
 */
#include "files/text/saved_files.h"
#include "files/text/text_file.h"

#include "temp_folder.h"

namespace {

using namespace vesk;
using vesk::testing::kMark;
using vesk::testing::Le;
namespace fs = std::filesystem;

class SavedFilesTest : public vesk::testing::TempFolder {
  protected:
    // The working directory moves out of the test folder before the base class tears down, since
    // Windows refuses to remove a directory that a process is using as its current one.
    void TearDown() override {
        SetEngineFileFolder(u"");
        fs::current_path(cwd);
        TempFolder::TearDown();
    }
    // Initialised when the fixture is constructed, so it holds the directory from before the test
    // body changes it.
    fs::path cwd = fs::current_path();
};

TEST_F(SavedFilesTest, ComposesPathFromEngineFolder) {
    fs::create_directories(root / "data");
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd"); // where paths without a folder land
    const std::u16string data = Path("data");
    struct {
        std::u16string folder;
        const char16_t* name;
        const char16_t* extension;
        std::string file; // relative to the test folder
        std::u16string buffer;
    } cases[] = {
        {data, u"plant", u".CTX", "data/plant.CTX", u"plant.CTX"},
        {data + u"/", u"plant2", u".CTX", "data/plant2.CTX", u"plant2.CTX"},
        {data + u"\\", u"plant3", u".LEG", "data/plant3.LEG", u"plant3.LEG"},
        {u"", u"plant4", u".RES", "cwd/plant4.RES", u"plant4.RES"},
        {data, u"sub\\..x", u".DEP", "data/sub/..x.DEP", u"sub\\..x.DEP"},
        // No extension: the name is the path as given, the folder unused.
        {data, u"", nullptr, "", u""},
    };
    // Opening for write does not create folders, so the one named in the fifth case must exist.
    // There the backslash separates folders, while "..x" is an ordinary file name that merely
    // starts with two dots.
    fs::create_directories(root / "data" / "sub");
    const std::u16string noExtension = Path("bare.txt");
    // The row stores a bare pointer, so the string it points to must live until the loop ends.
    // Index 5 is the last row; a row inserted before it shifts these three assignments.
    cases[5].name = noExtension.c_str();
    cases[5].file = "bare.txt";
    cases[5].buffer = noExtension;
    for (const auto& c : cases) {
        SetEngineFileFolder(c.folder);
        // Old content shows that the buffer is replaced, not appended to.
        std::u16string buffer = u"junk";
        TextFile* f = OpenEngineFile(buffer, c.name, c.extension, kTextFileWrite, nullptr, nullptr);
        ASSERT_NE(f, nullptr) << c.file;
        CloseTextFile(f);
        EXPECT_EQ(buffer, c.buffer) << c.file;
        // Nothing was written between open and close, so the mark comes from opening for write.
        EXPECT_EQ(Get(c.file), kMark) << c.file;
    }
}

TEST_F(SavedFilesTest, ListsTakeNewestFirstAndOnlyOnSuccess) {
    SetEngineFileFolder(Root());
    SavedFileNames names;
    SavedFileStreams files;
    std::u16string b1, b2, b3;
    TextFile* res = OpenEngineFile(b1, u"net", u".RES", kTextFileWrite, &names, &files);
    TextFile* dep = OpenEngineFile(b2, u"net", u".DEP", kTextFileWrite, &names, &files);
    ASSERT_NE(res, nullptr);
    ASSERT_NE(dep, nullptr);
    // The failed open still composes its name into the buffer but adds nothing to either list.
    EXPECT_EQ(OpenEngineFile(b3, u"net", u".VAR", kTextFileRead, &names, &files), nullptr);
    EXPECT_EQ(b3, u"net.VAR");
    // Each success goes to the front of both lists, so the same index gives a file's name and its
    // stream.
    EXPECT_EQ(names, (SavedFileNames{u"net.DEP", u"net.RES"}));
    EXPECT_EQ(files, (SavedFileStreams{dep, res}));
    for (TextFile* f : files)
        CloseTextFile(f);
}

TEST_F(SavedFilesTest, LoaderFindsLowerCaseExtension) {
    SetEngineFileFolder(Root());
    // Only a case-sensitive file system really tests the fallback; elsewhere ".CTX" matches this
    // file directly.
    Put("plant.ctx", "FVERSION 610\r\n");
    std::u16string buffer;
    TextFile* f = OpenEngineFile(buffer, u"plant", u".CTX", kTextFileRead, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(buffer, u"plant.CTX");
    std::u16string line;
    EXPECT_TRUE(ReadLine(*f, line));
    EXPECT_EQ(line, u"FVERSION 610");
    CloseTextFile(f);
}

TEST_F(SavedFilesTest, NamesStayInsideTheFolder) {
    fs::create_directories(root / "data");
    Put("victim.CTX", "keep");
    SetEngineFileFolder(Path("data"));
    std::u16string buffer;
    // From data, each of these names resolves to victim.CTX one level up, the file that must
    // survive both the open for write and the delete.
    for (const char16_t* name : {u"../victim", u"..\\victim", u"a/../../victim"}) {
        EXPECT_EQ(OpenEngineFile(buffer, name, u".CTX", kTextFileWrite, nullptr, nullptr), nullptr);
        DeleteSavedFile(std::u16string(name) + u".CTX");
    }
    EXPECT_EQ(Get("victim.CTX"), "keep");
    // An absolute name with an extension still lands inside the folder.
    const std::u16string absolute = Path("victim");
    TextFile* f = OpenEngineFile(buffer, absolute, u".CTX", kTextFileWrite, nullptr, nullptr);
    EXPECT_EQ(f, nullptr); // data/<absolute folders> do not exist
    EXPECT_EQ(Get("victim.CTX"), "keep");
}

TEST_F(SavedFilesTest, ComposedPathIsCutAt512) {
    // Two nested folders are used because common file systems limit a single name to 255
    // characters.
    const std::string a(200, 'a');
    fs::create_directories(root / a / a);
    const std::u16string folder = Path(a + "/" + a);
    SetEngineFileFolder(folder);
    const std::u16string name(240, u'n');
    std::u16string buffer;
    TextFile* f = OpenEngineFile(buffer, name, u".CTX", kTextFileWrite, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    CloseTextFile(f);
    EXPECT_EQ(buffer.size(), 244u);
    // The limit covers folder, separator and name. If the folder takes 422 characters, 512 - 422 -
    // 1 leaves 89 of the 240 n's and the extension is lost, while the buffer keeps all 240 + 4.
    // The test folder's own path must be short enough to leave room, or this unsigned subtraction
    // wraps.
    const std::size_t kept = 512 - folder.size() - 1;
    EXPECT_TRUE(fs::exists(root / a / a / std::string(kept, 'n')));
}

TEST_F(SavedFilesTest, DeletesInTheEngineFolder) {
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd");
    struct {
        std::u16string folder;
        std::string file;
    } cases[] = {
        {Path("data"), "data/plant.CTX"},
        {Path("data") + u"/", "data/plant.CTX"}, // data//plant.CTX
        {u"", "cwd/plant.CTX"},
    };
    for (const auto& c : cases) {
        Put(c.file, "x");
        Put("data/keep.CTX", "x");
        SetEngineFileFolder(c.folder);
        DeleteSavedFile(u"plant.CTX");
        EXPECT_FALSE(Exists(c.file)) << c.file;
        EXPECT_TRUE(Exists("data/keep.CTX"));
    }
    // A folder of that name is left alone; a missing file is no error.
    fs::create_directories(root / "data" / "dir.CTX");
    // The last case left the folder empty; without this the deletes would look in the working
    // directory and the check on dir.CTX would prove nothing.
    SetEngineFileFolder(Path("data"));
    DeleteSavedFile(u"dir.CTX");
    DeleteSavedFile(u"missing.CTX");
    EXPECT_TRUE(Exists("data/dir.CTX"));
}

TEST(LoadErrorLocation, ExactText) {
    EXPECT_EQ(FormatLoadErrorLocation(u"FLoadContext", u"plant", u".CTX", 12),
              u"FLoadContext, plant.CTX: 12");
    EXPECT_EQ(FormatLoadErrorLocation(u"FLoadSession", u"B", u".DEP", 7),
              u"FLoadSession, B.DEP: 7");
    // The percent sign must come through as text, not as a format directive, and the line number
    // without digit grouping.
    EXPECT_EQ(FormatLoadErrorLocation(u"FLoadLegend", u"l\u00e9gende 50%", u".LEG", 1234567),
              u"FLoadLegend, l\u00e9gende 50%.LEG: 1234567");
}

// A name key needs a non-empty name and ignores the number; a number key needs a non-zero number,
// negative ones included, and ignores the name. Other key types accept even an empty name with
// number 0.
TEST(SaveIdentifier, ByKeyType) {
    struct {
        const char16_t* name;
        long number;
        int keyType;
        bool want;
    } cases[] = {
        {u"N1", 0, kKeyTypeName, true},
        {u"", 5, kKeyTypeName, false},
        {nullptr, 5, kKeyTypeName, false},
        {u"", 5, kKeyTypeNumber, true},
        {u"N1", 0, kKeyTypeNumber, false},
        {u"N1", -3, kKeyTypeNumber, true},
        {u"", 0, 0, true},
        {u"", 0, 2084, true},
    };
    for (const auto& c : cases) {
        // Building a string view from a null pointer is undefined, so a null name is passed as an
        // empty view.
        const std::u16string_view name = c.name != nullptr ? c.name : std::u16string_view();
        EXPECT_EQ(HasSaveIdentifier(name, c.number, c.keyType), c.want)
            << c.number << " " << c.keyType;
    }
}

} // namespace
