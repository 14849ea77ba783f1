// A lock through a lock file: one holder at a time, named to the others, and a file left by a
// killed holder taken over.
#include "platform/file/file_lock.h"
#include "temp_dir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::file {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_lock"); }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FileLockTest, OneHolderAtATimeNamedToTheOthers) {
    const fs::path file = root / "s.ini.lock";
    {
        FileLock held(file, milliseconds(0));
        ASSERT_EQ(held.GetState(), FileLock::State::Held);
        const auto start = std::chrono::steady_clock::now();
        FileLock second(file, milliseconds(150));
        EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(150));
        EXPECT_EQ(second.GetState(), FileLock::State::Busy);
        EXPECT_EQ(second.Holder().rfind("process " + std::to_string(::getpid()), 0), 0u)
            << second.Holder();
    }
    EXPECT_FALSE(fs::exists(file));
    FileLock again(file, milliseconds(0));
    EXPECT_EQ(again.GetState(), FileLock::State::Held);

    FileLock nowhere(root / "missing" / "s.ini.lock", milliseconds(0));
    EXPECT_EQ(nowhere.GetState(), FileLock::State::Failed);
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

// A holder that ends without letting go leaves its file, but its lock ends with it.
TEST_F(FileLockTest, AFileLeftByAKilledHolderIsTakenOver) {
    const fs::path file = root / "s.ini.lock";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        new FileLock(file, milliseconds(0)); // never destroyed: the exit ends the lock
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(file));
    {
        FileLock taken(file, milliseconds(0));
        EXPECT_EQ(taken.GetState(), FileLock::State::Held);
    }
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace vesk::file
