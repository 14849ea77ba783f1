// Conventions the tools share: grid snapping, the button a tool answers to and the net a
// creating tool works in.
#include "display/tools/tool_conventions.h"
#include "gesture_harness.h"

namespace vesk::testing {
namespace {

class ToolConventionTest : public SpaceTest {
  protected:
    // The grid step outlives engine close: back to none for the tests that follow.
    void TearDown() override {
        FSetVeskDefault(1207, 0.0, 0);
        SpaceTest::TearDown();
    }
};

TEST_F(ToolConventionTest, TheGridSnapsToTheNearestStepHalvesAwayFromZero) {
    EXPECT_EQ(SnapToGrid(12.3), 12.3) << "no grid";
    FSetVeskDefault(1207, -10.0, 0); // the step is the absolute value
    struct Case {
        Point in, out;
    };
    const Case cases[] = {
        {{12, 18}, {10, 20}},     {{33, 1}, {30, 0}},    {{5, -5}, {10, -10}},
        {{-12, -15}, {-10, -20}}, {{-4.9, 4.9}, {0, 0}}, {{0, 25}, {0, 30}},
    };
    for (const Case& c : cases) {
        const Point p = SnapToGrid(c.in);
        EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST_F(ToolConventionTest, AToolsButtonIsItsPreferenceElseTheEngineDefault) {
    EXPECT_EQ(ToolMouseButton(0x80), 1);
    FSetVeskDefault(1182, 3, 0);
    EXPECT_EQ(ToolMouseButton(0x80), 3);
    FSetEventProcedurePreference(0x80, FMouseButton, 2);
    EXPECT_EQ(ToolMouseButton(0x80), 2);
    EXPECT_EQ(ToolMouseButton(0x100), 3);
}

TEST_F(ToolConventionTest, ACreatingToolWorksInTheSpacesFirstNet) {
    void* space = FCreateSpace(0, 100, 0, 100, 0);
    EXPECT_EQ(ToolTargetNet(space), nullptr);
    void* other = FCreateNet(FObjectName, u"other", 0);
    FAssociateNetWithSpace(other, space);
    FSetCurrentNet(net_);
    EXPECT_EQ(ToolTargetNet(space), other);
    EXPECT_EQ(FGetCurrentNet(), other);
    EXPECT_EQ(ToolTargetNet(net_), nullptr) << "not a space";
}

} // namespace
} // namespace vesk::testing
