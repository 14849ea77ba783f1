// A clean engine state for the defaults tests, run in a fresh current folder
// so that log files land there.
#pragma once

#include "graph/open/engine_defaults.h"
#include "store/call_frame.h"
#include "store/error_files.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace vesk::testing {

class DefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The current folder is noted before it changes, because TearDown has to go back to it.
        previous = std::filesystem::current_path();
        root = vesk::testing::MakeTempDir("vesk_defaults");
        std::filesystem::current_path(root);
        Clean();
        SetEngineOpen(true);
    }
    void TearDown() override {
        Clean();
        // Going back comes before the removal: Windows does not delete a folder that is some
        // process's current folder, and later tests need one that exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    static void Clean() {
        ResetErrorReporting();
        ResetFrameState();
        ResetAllEngineDefaults();
        SetDefaultSymbolQuery(nullptr);
        FErrorCode = 0;
    }

    // A UTF-16LE file's text after its mark.
    static std::u16string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::u16string text;
        // Starting at 2 skips the two bytes of the mark, then each pair is joined low byte first:
        // 41 00 gives 0x0041, the letter A. A last byte without a partner is dropped, and a file
        // that cannot be opened gives an empty text.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }

    std::filesystem::path previous;
    std::filesystem::path root;
};

} // namespace vesk::testing
