#include "temp_dir.h"
#include "files/saved_files.h"
#include "files/text_file.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/file_abort.h"
#include "store/record_attribute.h"
#include "store/schema.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        RecSetString(symbol_, A_FIGURINE_NOM, u"valve");
    }
    void TearDown() override {
        RecDeleteFIGURINE(symbol_);
        SetEngineFileFolder(u"");
        fs::remove_all(root_);
    }

    // Opens two files for writing, as a save or load in progress holds them.
    void OpenTwo() {
        std::u16string buffer;
        ASSERT_NE(OpenEngineFile(buffer, u"plant", u".NET", 0, &names_, &streams_), nullptr);
        ASSERT_NE(OpenEngineFile(buffer, u"plant", u".CTX", 0, &names_, &streams_), nullptr);
    }

    fs::path root_;
    Record* symbol_ = nullptr;
    SavedFileNames names_;
    SavedFileStreams streams_;
};

TEST_F(FileAbortTest, FailedSaveLeavesNoFilesAndNoNamedSymbol) {
    OpenTwo();
    std::vector<Record*> symbols{symbol_};
    AbortFileOperation(u"FSaveNet", FERR_CANNOT_OPEN_FILE, streams_, names_, symbols);
    EXPECT_EQ(FErrorCode, FERR_CANNOT_OPEN_FILE);
    EXPECT_TRUE(streams_.empty());
    EXPECT_TRUE(names_.empty());
    EXPECT_TRUE(symbols.empty());
    EXPECT_FALSE(fs::exists(root_ / "plant.NET"));
    EXPECT_FALSE(fs::exists(root_ / "plant.CTX"));
    EXPECT_EQ(std::u16string(RecGetString(symbol_, A_FIGURINE_NOM)), u"");
}

TEST_F(FileAbortTest, FailedLoadDeletesNothing) {
    OpenTwo();
    std::vector<Record*> symbols{symbol_};
    AbortFileOperation(u"FLoadNet", FERR_CANNOT_OPEN_FILE, streams_, names_, symbols);
    EXPECT_TRUE(streams_.empty());
    EXPECT_TRUE(fs::exists(root_ / "plant.NET"));
    EXPECT_TRUE(fs::exists(root_ / "plant.CTX"));
    EXPECT_EQ(std::u16string(RecGetString(symbol_, A_FIGURINE_NOM)), u"");
}

} // namespace
} // namespace vesk
