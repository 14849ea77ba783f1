// Installing other tools while a gesture is on the window: the old tool's band or outline goes
// with it, nothing of the old gesture comes back, and the new tools take the next gesture.
#include <functional>

#include "creation_support.h"

namespace vesk::testing {
namespace {

constexpr int kItemAdded = 8200;

class ToolSwitchTest : public CreationGestureTest {
  protected:
    void SetUp() override {
        CreationGestureTest::SetUp();
        a_ = FCreateNode(20, 50, FSymbol, u"#79", 0);
        b_ = FCreateNode(80, 50, FSymbol, u"#79", 0);
        Redraw();
    }
    static Point Position(void* object) {
        FEventParameter x{}, y{};
        FGetObjectAttribute(object, 1168, &x);
        FGetObjectAttribute(object, 1169, &y);
        return {x.real, y.real};
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(ToolSwitchTest, AnInstallationMidGestureTakesTheBandOffTheWindow) {
    struct Case {
        const char* what;
        int tool;
        bool selectA; // the move needs a selection to drag
        bool everySpace;
        // The gesture up to the point where its band is on the window.
        std::function<void()> start;
    };
    const Case cases[] = {
        {"zoom-in box", kZoomInBit, false, false,
         [this] {
             Press({30, 20}, At());
             Move({60, 40});
         }},
        {"circle", kDrawCircleBit, false, false,
         [this] {
             Press({40, 20}, At());
             Move({50, 30});
         }},
        {"link from a node", kDrawLinkBit, false, false,
         [this] {
             Click({20, 50}, At());
             Move({50, 70});
         }},
        {"move of a node, tools of every space", kMoveSelectionBit, true, true,
         [this] {
             Press({20, 50}, At());
             Move({23, 53});
             Move({35, 70});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FResetSpace(space_);
        FUnselectAll(space_);
        if (c.selectA) FSelectObject(a_, space_);
        Redraw();
        Install(c.tool);
        c.start();
        ASSERT_FALSE(WindowShowsBacking()) << "the gesture shows its band";

        FSetDefaultEventProcedure(c.everySpace ? nullptr : space_, kDrawRectangleBit);
        EXPECT_TRUE(WindowShowsBacking());
        // The old gesture's last events reach no tool of it.
        Move({45, 75});
        Release({45, 75});
        EXPECT_TRUE(WindowShowsBacking());
        EXPECT_TRUE(Items(FGetObjectsInNetByType(net_, F_LINK_TYPE)).empty());
        EXPECT_EQ(Position(a_).x, 20);
        EXPECT_EQ(Position(a_).y, 50);

        actions_.clear();
        Press({60, 10}, At());
        Move({70, 20});
        EXPECT_FALSE(WindowShowsBacking()) << "the new tool draws its outline";
        Release({80, 30});
        EXPECT_EQ(Actions(kItemAdded).size(), 1u);
        EXPECT_TRUE(WindowShowsBacking());
        for (void* d : Items(FGetObjectsInNetByType(net_, F_DRAWING_TYPE)))
            FDeleteDrawing(d);
    }
}

} // namespace
} // namespace vesk::testing
