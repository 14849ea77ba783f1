/*
 * Checks which engine group a graphic type works with: its own if it has one, else its parent's
 * when the lookup may climb. A parent and a child get their groups in turn, and the handles are
 * compared before and after the child's group is dissolved.
 */
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"

#include "open_engine.h"

namespace vesk::schema {
namespace {

using EngineGroupTest = testing::OpenEngineTest;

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
    // The new group has to be a link group, following the type's class CVGLink.
    EXPECT_EQ(kind.integer, F_LINK_TYPE);

    DissolveGroup(*main);
    EXPECT_FALSE(HasGroup(*main));
    EXPECT_EQ(FindGroup(*main, true), pipeGroup);
}

} // namespace
} // namespace vesk::schema
