// Saving aside and renaming: the target changes whole or not at all, whichever call fails.
#include "faulty_disk.h"
#include "platform/file/safe_save.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk::file {
namespace {

namespace fs = std::filesystem;

class SafeSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_save"); }
    void TearDown() override { fs::remove_all(root); }

    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    fs::path root;
};

TEST_F(SafeSaveTest, ReplacesOrCreatesTheFileWhole) {
    Put("plan.par", "old settings");
    ASSERT_TRUE(SaveFile(root / "plan.par", "new settings"));
    EXPECT_TRUE(SaveFile(root / "fresh.par", std::string(200000, 'x')));
    EXPECT_EQ(Get("plan.par"), "new settings");
    EXPECT_EQ(Get("fresh.par"), std::string(200000, 'x'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.par", "plan.par"}));
}

TEST_F(SafeSaveTest, AFailureAtAnyStepKeepsTheOldFileByteForByte) {
    struct Case {
        const char* what;
        std::size_t diskRoom;
        const char* failing;
    };
    const Case cases[] = {
        {"disk full after a few bytes", 10, ""},    {"disk full after the first chunk", 70000, ""},
        {"disk full in a large block", 160000, ""}, {"sync fails", SIZE_MAX, "sync"},
        {"close fails", SIZE_MAX, "close"},         {"rename fails", SIZE_MAX, "rename"},
    };
    const std::string old = std::string("\xFF\xFE", 2) + "the settings that work";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("plan.par", old);
        vesk::testing::FaultyDisk disk(c.diskRoom, c.failing);
        SafeSave save(root / "plan.par");
        EXPECT_TRUE(save.Ok());
        for (int i = 0; i < 30; ++i)
            save.Write(std::string(5000, static_cast<char>('a' + i % 26)));
        save.Write(std::string(100000, 'z'));
        EXPECT_FALSE(save.Commit());
        EXPECT_EQ(Get("plan.par"), old);
        EXPECT_EQ(Names(), std::vector<std::string>{"plan.par"});
    }
}

TEST_F(SafeSaveTest, WritesOfEverySizeComeOutInTheirOrder) {
    // Small pieces are gathered, large ones may go straight to the file: the order holds.
    const std::size_t sizes[] = {3, 300000, 100000, 7, 65536, 65535, 1, 200000};
    std::string expected;
    SafeSave save(root / "mixed.bin");
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const std::string piece(sizes[i], static_cast<char>('a' + i));
        expected += piece;
        ASSERT_TRUE(save.Write(piece));
    }
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(Get("mixed.bin"), expected);
}

TEST_F(SafeSaveTest, NothingShowsBeforeTheCommitAndADiscardLeavesNoTrace) {
    Put("a.ini", "old");
    {
        SafeSave save(root / "a.ini");
        ASSERT_TRUE(save.Write("new"));
        EXPECT_EQ(Get("a.ini"), "old");
        save.Discard();
        EXPECT_FALSE(save.Commit());
    }
    {
        SafeSave dropped(root / "a.ini"); // never committed
        dropped.Write("new");
    }
    EXPECT_EQ(Get("a.ini"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(SafeSaveTest, TargetsThatCannotBeWrittenFail) {
    SafeSave missing(root / "no" / "such" / "folder.ini");
    EXPECT_FALSE(missing.Ok());
    EXPECT_FALSE(missing.Write("x"));
    EXPECT_FALSE(missing.Commit());
    fs::create_directories(root / "folder.ini");
    EXPECT_FALSE(SafeSave(root / "folder.ini").Ok());
    EXPECT_FALSE(SaveFile(root / "folder.ini", "x"));
    EXPECT_TRUE(fs::is_directory(root / "folder.ini"));
    EXPECT_FALSE(SaveFile(root, "x"));
    EXPECT_EQ(Names(), std::vector<std::string>{"folder.ini"});
}

TEST_F(SafeSaveTest, ThePermissionsOfTheOldFileStay) {
    for (const fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                                  fs::perms::owner_all | fs::perms::group_read}) {
        Put("private.ini", "old");
        fs::permissions(root / "private.ini", perms);
        ASSERT_TRUE(SaveFile(root / "private.ini", "new"));
        EXPECT_EQ(fs::status(root / "private.ini").permissions(), perms);
    }
}

} // namespace
} // namespace vesk::file
