// A clean, closed engine for each test, run in a fresh current folder so that the log files and
// parameter files of one test never meet another's.
#pragma once

#include "log_text.h"
#include "store/journal.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "display/colour_table.h"
#include "display/font_table.h"
#include "files/text/parameter_file.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/utf.h"
#include "store/call_frame.h"
#include "store/error_files.h"
#include "store/registry.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

namespace vesk::testing {

namespace fs = std::filesystem;

// The head every parameter file starts with.
inline constexpr const char* kParameterHead = "FVERSION 610\n"
                                              "FSymbolPath \".\"\n"
                                              "FErrorFile \"vesk.log\"\n"
                                              "FLogFile \"vesk.log\"\n";

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = MakeTempDir("vesk_open");
        fs::current_path(root_);
        Clean();
    }
    void TearDown() override {
        if (IsEngineOpen()) FCloseVesk();
        Clean();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    static void Clean() {
        ResetErrorReporting();
        ResetFrameState();
        ResetAllEngineDefaults();
        ResetColorTable();
        ResetFontTable();
        SetParameterFileName(u"");
        TakePendingDefaultSymbols();
    }

    static void Put(const std::string& relative, const std::string& text) {
        if (fs::path(relative).has_parent_path())
            fs::create_directories(fs::path(relative).parent_path());
        std::ofstream(relative, std::ios::binary) << text;
    }
    // A parameter file of the standard head and the given lines; returns its name.
    static std::u16string PutParameters(const std::string& lines,
                                        const std::string& name = "vesk.par") {
        Put(name, kParameterHead + lines);
        return text::FromUtf8(name);
    }

    static std::size_t Live() { return GetStoreMemory().live_records; }

    // The error file vesk.log (UTF-16LE with its mark) as ASCII.
    static std::string ErrorFile() {
        const std::string raw = ReadLogBytes("vesk.log");
        std::string ascii;
        for (std::size_t i = 2; i < raw.size(); i += 2)
            ascii.push_back(raw[i]);
        return ascii;
    }

    fs::path previous_;
    fs::path root_;
};

} // namespace vesk::testing
