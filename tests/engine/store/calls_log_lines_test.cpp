// The journal and error file through the C interface, where writing them goes wrong: a disk that
// fills up, a second engine in the same folder, a log that is a FIFO. Each engine runs in a
// forked process of its own, as a program would, and the files are read after it ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fifo.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// The whole file; a log's UTF-16LE text after its mark as ASCII, with every zero byte of the
// text kept as a '\0'.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string LogText(const fs::path& path) {
    const std::string bytes = FileBytes(path);
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return "?";
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
    return text;
}

std::string NodeLine(int i) {
    return "FCreateNode(" + std::to_string(i) + ".00,1.00,0)\n";
}

// Runs the body in a process of its own, in the folder; the exit code it gave (or 128 + the
// signal that ended it).
int InProcess(const fs::path& folder, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60); // a call that blocks ends the child instead of the test
        fs::current_path(folder);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class LogLines : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = testing::MakeTempDir("vesk_log_lines"); }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// A disk that fills up while the journal is written: the file size limit of the process stands
// in for it (writes past it fail with EFBIG, as with ENOSPC on a full disk, and need neither
// root nor a file system of their own). A line that does not fit leaves nothing of itself;
// once there is room again the next line follows the last whole one, and the close, with room
// or without, ends the file at its last whole line.
TEST_F(LogLines, AFullDiskLeavesOnlyWholeLines) {
    constexpr int kWhileFull = 3000;
    constexpr int kAfter = 100;
    for (const bool roomComesBack : {true, false}) {
        SCOPED_TRACE(roomComesBack ? "room comes back" : "closed while full");
        const int exit = InProcess(folder_, [&] {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
            if (FOpenVesk(nullptr) != 610) return 3;
            FSetCurrentNet(FCreateNet(0));
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit before = limit;
            // The log took its first 64 KiB of room at the open: the disk fills just past it,
            // in the middle of a line.
            limit.rlim_cur = (64 << 10) + 41;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
            for (int i = 0; i < kWhileFull; ++i)
                FCreateNode(i, 1.0, 0);
            if (roomComesBack) {
                ::setrlimit(RLIMIT_FSIZE, &before);
                for (int i = kWhileFull; i < kWhileFull + kAfter; ++i)
                    FCreateNode(i, 1.0, 0);
            }
            FCloseVesk();
            return 0;
        });
        ASSERT_EQ(exit, 0);
        const std::string text = LogText(folder_ / "vesk.log");
        std::string expected = "FCreateNet(0)\nFSetCurrentNet(RESEAU(1),0)\n";
        int fitted = 0;
        while (fitted < kWhileFull &&
               text.compare(expected.size(), NodeLine(fitted).size(), NodeLine(fitted)) == 0)
            expected += NodeLine(fitted++);
        EXPECT_GT(fitted, 1000);
        EXPECT_LT(fitted, kWhileFull) << "the disk never filled";
        if (roomComesBack) {
            for (int i = kWhileFull; i < kWhileFull + kAfter; ++i)
                expected += NodeLine(i);
            expected += "FCloseVesk(0)\n";
        }
        EXPECT_EQ(text, expected);
        EXPECT_EQ(fs::file_size(folder_ / "vesk.log"), 2 * (expected.size() + 1));
        fs::remove(folder_ / "vesk.log");
    }
}

// Two programs started in one folder: the first keeps vesk.log, the second writes a file of its
// own beside it and says so there; neither tears a line of the other, lines of different lengths
// written at the same time.
TEST_F(LogLines, ASecondEngineInTheFolderWritesAFileOfItsOwn) {
    constexpr int kLines = 20000;
    const auto line = [](bool first, int i) {
        return first ? NodeLine(i) : "FCreateNode(" + std::to_string(i * 10) + ".25,-1.00,0)\n";
    };
    int opened[2];
    int go[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2] = {};
    for (const bool first : {true, false}) {
        children[first ? 0 : 1] = ::fork();
        if (children[first ? 0 : 1] == 0) {
            ::alarm(60);
            fs::current_path(folder_);
            ::close(go[1]);
            if (FOpenVesk(nullptr) != 610) ::_exit(3);
            if (::write(opened[1], "o", 1) != 1) ::_exit(4);
            char c = 0;
            (void)!::read(go[0], &c, 1); // both write once the pipe closes
            FSetCurrentNet(FCreateNet(0));
            for (int i = 0; i < kLines; ++i)
                FCreateNode(first ? i : i * 10 + 0.25, first ? 1.0 : -1.0, 0);
            FCloseVesk();
            ::_exit(0);
        }
        ASSERT_GT(children[first ? 0 : 1], 0);
        char c = 0;
        ASSERT_EQ(::read(opened[0], &c, 1), 1); // the first opened before the second starts
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ::close(opened[0]);
    ::close(opened[1]);
    for (const bool first : {true, false}) {
        std::string expected = first ? ""
                                     : "\nvesk.log is written by another engine: this one "
                                       "writes vesk-2.log\n";
        expected += "FCreateNet(0)\nFSetCurrentNet(RESEAU(1),0)\n";
        for (int i = 0; i < kLines; ++i)
            expected += line(first, i);
        expected += "FCloseVesk(0)\n";
        EXPECT_EQ(LogText(folder_ / (first ? "vesk.log" : "vesk-2.log")), expected) << first;
    }
    // Once both closed, the next engine has vesk.log again.
    EXPECT_EQ(InProcess(folder_,
                        [] {
                            if (FOpenVesk(nullptr) != 610) return 1;
                            FCloseVesk();
                            return 0;
                        }),
              0);
    EXPECT_EQ(LogText(folder_ / "vesk.log"), "FCloseVesk(0)\n");
}

// A FIFO as the error file or the journal would block every call once it is full, or the open
// without a reader: it is refused, with error 16 and a line that names it (in the error file,
// or on standard error when the error file is the one refused), and every call returns. A
// character device is written as before.
TEST_F(LogLines, ALogThatIsAFifoIsRefusedAndNoCallBlocks) {
    ASSERT_TRUE(testing::MakeFifo(folder_ / "pipe.log"));
    const std::string refused =
        "pipe.log is neither a regular file nor a character device: nothing is written to it";
    const std::string said = refused + "\n";
    const struct {
        const char* errorFile;
        const char* journal;
        int code;             // FErrorCode after the open
        std::string onStderr; // what standard error says
        std::string errors;   // the error file's text, when there is one
    } cases[] = {
        {"pipe.log", "pipe.log", 16, "vesk: " + said, ""},
        {"errors.log", "pipe.log", 16, "", "\n" + said},
        {"pipe.log", "calls.log", 16, "vesk: " + said, ""},
        {"errors.log", "/dev/null", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.errorFile) + " " + c.journal);
        std::ofstream(folder_ / "vesk.par")
            << "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" << c.errorFile << "\"\nFLogFile \""
            << c.journal << "\"\n";
        const int exit = InProcess(folder_, [] {
            if (!std::freopen("stderr.txt", "w", stderr)) return 5;
            std::setvbuf(stderr, nullptr, _IONBF, 0);
            if (FOpenVesk(u"vesk.par") != 610) return 3;
            const int code = FErrorCode;
            // Far more than a pipe holds.
            FSetCurrentNet(FCreateNet(0));
            for (int i = 0; i < 20000; ++i)
                FCreateNode(i, 1.0, 0);
            FCloseVesk();
            return code;
        });
        EXPECT_EQ(exit, c.code);
        EXPECT_TRUE(fs::is_fifo(folder_ / "pipe.log"));
        EXPECT_EQ(FileBytes(folder_ / "stderr.txt"), c.onStderr);
        if (std::string(c.errorFile) == "errors.log")
            EXPECT_EQ(LogText(folder_ / "errors.log"), c.errors);
        if (std::string(c.journal) == "calls.log")
            EXPECT_EQ(LogText(folder_ / "calls.log").substr(0, 45),
                      "FCreateNet(0)\nFSetCurrentNet(RESEAU(1),0)\nFCr");
        fs::remove(folder_ / "errors.log");
        fs::remove(folder_ / "calls.log");
    }
}

} // namespace
} // namespace vesk
