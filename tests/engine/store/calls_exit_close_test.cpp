// The journal at the end of a process: closing the engine from an exit handler that a program
// registered before it opened the engine (everything the open made is still there when the
// handler runs, and the journal ends with each of its lines once), and a process that ends
// without closing it at all. Each case runs in a fresh process, so that nothing of the engine
// is made before the handler is registered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "log_text.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// The folder a case and its fresh process share: the process inherits it from the case.
fs::path SharedFolder() {
    static constexpr const char* kVariable = "VESK_EXIT_CLOSE_FOLDER";
    if (const char* set = std::getenv(kVariable)) return set;
    const fs::path made = testing::MakeTempDir("vesk_exit_close");
    setenv(kVariable, made.c_str(), 1);
    return made;
}

// The log's UTF-16LE text after its byte-order mark, as ASCII; the zero bytes past its last
// line kept unless asked.
std::string ReadLog(const fs::path& path, bool zeroTail = true) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!zeroTail) bytes = testing::WithoutZeroTail(std::move(bytes));
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(bytes[i]);
    return text;
}

// Every line once, in order, whichever came first: the handler, the open or the journal's
// first line.
TEST(ExitClose, CloseFromAnExitHandlerAtEitherSideOfTheOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork
    const fs::path folder = SharedFolder();
    for (const bool beforeOpen : {true, false}) {
        EXPECT_EXIT(
            {
                fs::current_path(folder);
                const auto close = [] { FCloseVesk(); };
                if (beforeOpen) std::atexit(close);
                if (FOpenVesk(nullptr) < 0) std::_Exit(3);
                if (!beforeOpen) std::atexit(close);
                void* net = FCreateNet(0);
                // Lines enough to take the file past its first step of room.
                for (int i = 0; i < 5000; ++i)
                    FSetCurrentNet(net);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << beforeOpen;
        std::string expected = "FCreateNet(0)\n";
        for (int i = 0; i < 5000; ++i)
            expected += "FSetCurrentNet(RESEAU(1),0)\n";
        expected += "FCloseVesk(0)\n";
        EXPECT_EQ(ReadLog(folder / "vesk.log"), expected) << beforeOpen;
        fs::remove(folder / "vesk.log");
    }
    fs::remove_all(folder);
}

// A process that ends without closing the engine, by _exit or killed, leaves every line of the
// calls it made in the journal, followed by nothing but zero bytes.
TEST(ExitClose, EveryLineOutlivesAnAbruptEnd) {
    const fs::path folder = testing::MakeTempDir("vesk_abrupt_end");
    std::string expected = "FCreateNet(0)\nFSetCurrentNet(RESEAU(1),0)\n";
    for (int i = 0; i < 10; ++i)
        expected += "FCreateNode(" + std::to_string(i) + ".00,1.00,0)\n";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "_exit");
        const pid_t child = fork();
        if (child == 0) {
            alarm(60); // a child left waiting fails instead of hanging
            fs::current_path(folder);
            if (FOpenVesk(nullptr) < 0) _exit(3);
            FSetCurrentNet(FCreateNet(0));
            for (int i = 0; i < 10; ++i)
                FCreateNode(i, 1.0, 0);
            if (killed) raise(SIGKILL);
            _exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killed)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(ReadLog(folder / "vesk.log", false), expected);
        const std::string all = ReadLog(folder / "vesk.log");
        EXPECT_EQ(all.substr(0, expected.size()), expected);
        EXPECT_EQ(all.find_first_not_of('\0', expected.size()), std::string::npos);
        fs::remove(folder / "vesk.log");
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace vesk
