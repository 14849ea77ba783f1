// Closing the engine from an exit handler that a program registered before it opened the engine:
// everything the open made is still there when the handler runs, and the journal ends with
// each of its lines once. Each case runs in a fresh process, so that nothing of the engine is
// made before the handler is registered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

// The log's UTF-16LE text after its byte-order mark, as ASCII.
std::string ReadLog(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
                // More lines than the journal holds before it writes: some go on its writer.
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

} // namespace
} // namespace vesk
