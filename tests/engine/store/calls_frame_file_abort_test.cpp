/*
 * Checks what AbortFileOperation leaves behind when a save or a load fails halfway. The fixture
 * opens two engine files, which fills a list of names and a list of streams, and hands both to the
 * abort together with the symbols concerned. The tests then look at the folder, the lists and the
 * name of the symbol.
 */
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/file_abort.h"
#include "store/record_attribute.h"
#include "store/schema.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vesk {
namespace {

namespace fs = std::filesystem;

class FileAbortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        root_ = vesk::testing::MakeTempDir("vesk_abort");
        SetEngineFileFolder(root_.u16string());
        symbol_ = RecCreateFIGURINE();
        // The symbol starts with a name so that a test can see the abort clear it.
        RecSetString(symbol_, A_FIGURINE_NOM, u"valve");
    }
    void TearDown() override {
        RecDeleteFIGURINE(symbol_);
        SetEngineFileFolder(u"");
        fs::remove_all(root_);
    }

    // Opens two files, as a save (mode 0) or a load (mode 1) in progress holds them.
    void OpenTwo(int mode) {
        std::u16string buffer;
        // Each open adds to both lists, which the abort later empties. A failed ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_NE(OpenEngineFile(buffer, u"plant", u".NET", mode, &names_, &streams_), nullptr);
        ASSERT_NE(OpenEngineFile(buffer, u"plant", u".CTX", mode, &names_, &streams_), nullptr);
        for (TextFile* stream : streams_)
            WriteLine(*stream, u"half a file");
    }
    void PutOld() const {
        for (const char* name : {"plant.NET", "plant.CTX"})
            std::ofstream(root_ / name, std::ios::binary) << "saved yesterday";
    }
    std::string Get(const char* name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
    Record* symbol_ = nullptr;
    SavedFileNames names_;
    SavedFileStreams streams_;
};

TEST_F(FileAbortTest, FailedSaveLeavesNoFilesAndNoNamedSymbol) {
    OpenTwo(kTextFileWrite);
    std::vector<Record*> symbols{symbol_};
    AbortFileOperation(u"FSaveNet", FERR_CANNOT_OPEN_FILE, streams_, names_, symbols);
    EXPECT_EQ(FErrorCode, FERR_CANNOT_OPEN_FILE);
    EXPECT_TRUE(streams_.empty());
    EXPECT_TRUE(names_.empty());
    EXPECT_TRUE(symbols.empty());
    // No earlier files existed, so a failed save must leave the folder with nothing in it,
    // temporary files included.
    EXPECT_TRUE(fs::is_empty(root_));
    EXPECT_EQ(std::u16string(RecGetString(symbol_, A_FIGURINE_NOM)), u"");
}

TEST_F(FileAbortTest, FailedSaveKeepsTheFilesOfTheLastSave) {
    // The old files must be in place before OpenTwo, since the test is about a save that starts
    // over existing ones.
    PutOld();
    OpenTwo(kTextFileWrite);
    std::vector<Record*> symbols;
    AbortFileOperation(u"FSaveNet", FERR_IO, streams_, names_, symbols);
    EXPECT_EQ(Get("plant.NET"), "saved yesterday");
    EXPECT_EQ(Get("plant.CTX"), "saved yesterday");
    // Exactly two entries: the old files are still there and nothing written by the failed save
    // remains beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(FileAbortTest, FailedLoadDeletesNothing) {
    PutOld();
    OpenTwo(kTextFileRead);
    std::vector<Record*> symbols{symbol_};
    AbortFileOperation(u"FLoadNet", FERR_CANNOT_OPEN_FILE, streams_, names_, symbols);
    EXPECT_TRUE(streams_.empty());
    // The names in the list are those of the user's own files here, so the abort may close the
    // streams but must not remove the files. The symbol still loses its name, as after a failed
    // save.
    EXPECT_EQ(Get("plant.NET"), "saved yesterday");
    EXPECT_EQ(Get("plant.CTX"), "saved yesterday");
    EXPECT_EQ(std::u16string(RecGetString(symbol_, A_FIGURINE_NOM)), u"");
}

} // namespace
} // namespace vesk
