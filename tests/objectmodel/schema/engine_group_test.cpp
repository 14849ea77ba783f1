#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"

#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vesk::schema {
namespace {

class EngineGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() /
                ("vesk_schema_group_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        ASSERT_EQ(FOpenVesk(nullptr), 610);
    }
    void TearDown() override {
        FCloseVesk();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path previous_, root_;
};

TEST_F(EngineGroupTest, ATypeUsesItsParentsGroupUntilItHasItsOwn) {
    Model model;
    GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    GraphicType* main = model.AddGraphicType(u"MainPipe", pipe, u"", u"", u"CVGLink");
    EXPECT_FALSE(FindGroup(*main, true));
    ASSERT_TRUE(CreateGroup(*pipe));
    EXPECT_TRUE(HasGroup(*pipe));
    EXPECT_FALSE(HasGroup(*main));
    void* pipeGroup = FindGroup(*pipe, false);
    EXPECT_EQ(FindGroup(*main, true), pipeGroup);

    ASSERT_TRUE(CreateGroup(*main));
    EXPECT_EQ(FindGroup(*main, false), main->CachedGroup());
    void* own = FindGroup(*main, true);
    EXPECT_NE(own, pipeGroup);
    FEventParameter kind{};
    FGetGroupAttribute(own, 1172, &kind);
    EXPECT_EQ(kind.integer, F_LINK_TYPE);

    DissolveGroup(*main);
    EXPECT_FALSE(HasGroup(*main));
    EXPECT_EQ(FindGroup(*main, true), pipeGroup);
}

} // namespace
} // namespace vesk::schema
