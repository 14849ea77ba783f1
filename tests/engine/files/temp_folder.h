// A fresh folder per test, removed afterwards, with byte-level file helpers.
#pragma once

#include "platform/text/utf.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace vesk::testing {

namespace fs = std::filesystem;

// Gives each test its own directory in `root`, which SetUp fills in before the body runs and
// TearDown deletes with its contents, so the helpers, which resolve names against `root`, work
// only between the two.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_files"); }
    void TearDown() override { fs::remove_all(root); }

    std::u16string Path(const std::string& relative) const {
        return text::FromUtf8((root / relative).string());
    }
    std::u16string Root() const { return text::FromUtf8(root.string()); }

    void Put(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // once Put returns; an existing file is replaced.
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& relative) const {
        // A missing file also reads as an empty string; Exists tells the two apart.
        std::ifstream in(root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& relative) const { return fs::exists(root / relative); }

    fs::path root;
};

// UTF-16LE bytes of ASCII text.
inline std::string Le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        // The zero high byte follows the low one: "a\n" becomes 61 00 0A 00, with no mark in
        // front.
        out.push_back('\0');
    }
    return out;
}

inline const std::string kMark = "\xFF\xFE";

} // namespace vesk::testing
