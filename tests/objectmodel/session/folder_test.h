// A fresh folder for each test, and the files in it as bytes.
#pragma once

#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace vesk::objectmodel::testing {

class FolderTest : public ::testing::Test {
  protected:
    ~FolderTest() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }

    static std::u16string U16(const std::string& s) { return {s.begin(), s.end()}; }
    // The folder with a separator at its end, and a file in it.
    std::u16string Folder() const { return U16(dir_.string() + "/"); }
    std::u16string Name(const char* leaf) const { return U16((dir_ / leaf).string()); }

    void WriteBytes(const char* leaf, std::string_view bytes) const {
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }
    std::string Bytes(const char* leaf) const {
        std::ifstream in(dir_ / leaf, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the folder, sorted.
    std::vector<std::string> Leaves() const {
        std::vector<std::string> leaves;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            leaves.push_back(entry.path().filename().string());
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    }

    std::filesystem::path dir_ = vesk::testing::MakeTempDir("objectmodel_session");
};

} // namespace vesk::objectmodel::testing
