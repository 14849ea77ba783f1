// Saving aside and renaming: the target changes whole or not at all, whichever call fails.
#include "faulty_disk.h"
#include "platform/file/safe_save.h"
#include "temp_dir.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The new file that process owner made for target; empty when there is none.
    std::string NewFileOf(const std::string& target, pid_t owner) const {
        const std::string start = "." + target + "." + std::to_string(owner) + "-";
        for (const std::string& name : Names())
            if (name.starts_with(start) && name.ends_with(".tmp")) return name;
        return {};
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

// The pages of the file in the page cache; -1 when that cannot be told.
long CachedPages(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return -1;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((size + page - 1) / page);
    long count = -1;
    if (::mincore(map, size, in.data()) == 0)
        count = std::ranges::count_if(in, [](unsigned char c) { return (c & 1) != 0; });
    ::munmap(map, size);
    return count;
}

// Written and on disk, so that its pages are clean in the page cache.
void PutSynced(const fs::path& path, std::size_t bytes) {
    const std::string text(bytes, 'o');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(::fsync(fd), 0);
    ::close(fd);
}

// The file a save replaces gives up its cached pages before the new one is written (the new
// file's pages reuse that memory); its bytes stay, so a save dropped half-way keeps it whole. A
// file the rename would not drop (linked under another name, or behind a symbolic link) keeps
// its pages.
TEST_F(SafeSaveTest, TheReplacedFileGivesUpItsCachedPagesFirst) {
    constexpr std::size_t kBytes = 1 << 20;
    PutSynced(root / "probe", kBytes);
    const int probe = ::open((root / "probe").c_str(), O_RDONLY);
    ASSERT_GE(probe, 0);
    ::posix_fadvise(probe, 0, 0, POSIX_FADV_DONTNEED);
    ::close(probe);
    if (CachedPages(root / "probe") != 0) GTEST_SKIP() << "this file system keeps cached pages";

    PutSynced(root / "net.RES", kBytes);
    ASSERT_GT(CachedPages(root / "net.RES"), 0);
    {
        SafeSave save(root / "net.RES");
        ASSERT_TRUE(save.Ok());
        EXPECT_EQ(CachedPages(root / "net.RES"), 0);
        save.Write("half");
    }
    EXPECT_EQ(Get("net.RES"), std::string(kBytes, 'o'));
    ASSERT_TRUE(SaveFile(root / "net.RES", "new"));
    EXPECT_EQ(Get("net.RES"), "new");

    PutSynced(root / "shared.RES", kBytes);
    fs::create_hard_link(root / "shared.RES", root / "other.RES");
    PutSynced(root / "real.RES", kBytes);
    fs::create_symlink(root / "real.RES", root / "link.RES");
    for (const char* name : {"shared.RES", "link.RES"}) {
        const long before = CachedPages(root / name);
        ASSERT_GT(before, 0) << name;
        ASSERT_TRUE(SaveFile(root / name, "new")) << name;
        EXPECT_EQ(Get(name), "new");
    }
    EXPECT_EQ(CachedPages(root / "other.RES"), static_cast<long>(kBytes / ::sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(CachedPages(root / "real.RES"), static_cast<long>(kBytes / ::sysconf(_SC_PAGESIZE)));
}

// A process that starts a save of target and is killed half-way, or (alive) one that stays in
// the middle of it until the returned descriptor is closed.
pid_t SaveInAnotherProcess(const fs::path& target, bool killed, int* release = nullptr) {
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        SafeSave save(target);
        save.Write("half a file");
        if (killed) ::raise(SIGKILL);
        char c = 0;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(hold[0], &c, 1);
        ::_exit(0); // still in the middle of the save
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    if (killed) {
        ::waitpid(child, nullptr, 0);
        ::close(hold[1]);
    } else {
        (void)!::read(ready[0], &c, 1);
        *release = hold[1];
    }
    ::close(ready[0]);
    return child;
}

// A killed save's new file goes with the next save of the same file; a running save's, the
// files of other targets and names that merely look alike stay.
TEST_F(SafeSaveTest, TheNextSaveRemovesWhatAKilledSaveOfThatFileLeft) {
    Put("plan.par", "old");
    const pid_t killed = SaveInAnotherProcess(root / "plan.par", true);
    const pid_t killedOther = SaveInAnotherProcess(root / "other.par", true);
    ASSERT_GT(killed, 0);
    ASSERT_GT(killedOther, 0);
    const std::string left = NewFileOf("plan.par", killed);
    ASSERT_FALSE(left.empty());
    // Held by a save elsewhere that this host cannot see (a process id of no process here).
    const std::string locked = ".plan.par." + std::to_string(killedOther) + "-7.tmp";
    Put(locked, "");
    const int lockedFd = ::open((root / locked).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
    const std::string alike[] = {".plan.par.notes.tmp", ".plan.parx.1-0.tmp", ".plan.par.1-x.tmp",
                                 "plan.par.1-0.tmp", ".plan.par.-0.tmp"};
    for (const std::string& name : alike)
        Put(name, "keep");
    // Of the pattern and the killed process, but no file of a save: a folder and a link.
    const std::string folder = ".plan.par." + std::to_string(killed) + "-5.tmp";
    const std::string link = ".plan.par." + std::to_string(killed) + "-6.tmp";
    fs::create_directory(root / folder);
    fs::create_symlink("plan.par", root / link);
    int release = -1;
    const pid_t running = SaveInAnotherProcess(root / "plan.par", false, &release);
    ASSERT_GT(running, 0);
    const std::string busy = NewFileOf("plan.par", running);
    const std::string otherLeft = NewFileOf("other.par", killedOther);
    ASSERT_FALSE(busy.empty());

    ASSERT_TRUE(SaveFile(root / "plan.par", "new"));
    EXPECT_EQ(Get("plan.par"), "new");
    std::vector<std::string> expected(std::begin(alike), std::end(alike));
    expected.insert(expected.end(), {"plan.par", locked, busy, folder, link, otherLeft});
    std::ranges::sort(expected);
    EXPECT_EQ(Names(), expected);

    ::close(lockedFd);
    ::close(release);
    ::waitpid(running, nullptr, 0);
    // The save that finished without renaming is gone now too; so is the unlocked one.
    ASSERT_TRUE(SaveFile(root / "plan.par", "newer"));
    EXPECT_FALSE(fs::exists(root / busy));
    EXPECT_FALSE(fs::exists(root / locked));
}

} // namespace
} // namespace vesk::file
