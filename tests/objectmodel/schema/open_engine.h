// A test whose engine is open, in a folder of its own made the current one.
#pragma once

#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vesk::schema::testing {

class OpenEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() /
                ("vesk_schema_engine_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        ASSERT_EQ(FOpenVesk(nullptr), 610);
    }
    void TearDown() override {
        FCloseVesk();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

  private:
    std::filesystem::path previous_, root_;
};

} // namespace vesk::schema::testing
