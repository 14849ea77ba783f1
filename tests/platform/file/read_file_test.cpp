// Named files are read only when they are regular files, and only up to a bound.
#include "fifo.h"
#include "platform/file/read_file.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace vesk::file {
namespace {

namespace fs = std::filesystem;

class ReadFileTest : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_read"); }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// The bound is inclusive: ten bytes pass with a bound of 10 and fail with 9.
TEST_F(ReadFileTest, RegularFilesUpToTheBound) {
    std::ofstream(root / "ten", std::ios::binary) << "0123456789";
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(root / "ten", bytes), ReadStatus::Ok);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(ReadRegularFile(root / "ten", bytes, 10), ReadStatus::Ok);
    EXPECT_EQ(ReadRegularFile(root / "ten", bytes, 9), ReadStatus::TooLarge);
    // The buffer still held the ten digits of the earlier read, so a refused read must clear it
    // and not leave stale bytes behind.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile(root / "none", bytes), ReadStatus::Missing);
    // A path that runs through a regular file counts as Missing too, not as an error of its own.
    EXPECT_EQ(ReadRegularFile(root / "ten" / "below", bytes), ReadStatus::Missing);
}

TEST_F(ReadFileTest, DevicesFifosAndFoldersAreNotRead) {
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(root, bytes), ReadStatus::NotRegular);
    if (fs::exists("/dev/zero")) {
        EXPECT_EQ(ReadRegularFile("/dev/zero", bytes), ReadStatus::NotRegular);
    }
    const fs::path fifo = root / "pipe";
    ASSERT_TRUE(vesk::testing::MakeFifo(fifo));
    // Preset to the wrong answer, so the last check fails if the call in the lambda never assigns
    // a result.
    ReadStatus status = ReadStatus::Ok;
    // A plain blocking open of a fifo for reading waits for a writer, and none exists here.
    EXPECT_TRUE(
        vesk::testing::ReturnsPromptly(fifo, [&] { status = ReadRegularFile(fifo, bytes); }));
    EXPECT_EQ(status, ReadStatus::NotRegular);
}

} // namespace
} // namespace vesk::file
