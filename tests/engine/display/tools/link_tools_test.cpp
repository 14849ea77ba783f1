// Drawing links with the mouse: straight links between nodes and the parallels laid beside
// links already there, the Ctrl copy, free links closed by a double click, Shift at 45 degrees,
// gestures that end without a link, and the events that end nothing (releases, keys).
#include <functional>
#include <string>

#include "gesture_harness.h"

namespace vesk::testing {
namespace {

class LinkToolTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        a_ = Node(20, 50);
        b_ = Node(80, 50);
        Redraw();
    }

    // Nodes drawn as a letter, so that a press finds them.
    void* Node(double x, double y) { return FCreateNode(x, y, FSymbol, u"#79", 0); }

    void Install(int mask) { FSetDefaultEventProcedure(space_, mask); }

    // Clicks a second apart, so that only DoubleClick makes a double click.
    void Click(Point at, Input in = {}) {
        in.at = now_ += 1000;
        GestureTest::Click(at, in);
    }
    void DoubleClick(Point at, Input in = {}) {
        in.at = now_ += 1000;
        GestureTest::DoubleClick(at, in);
    }

    std::vector<void*> Links() { return Items(FGetObjectsInNetByType(net_, F_LINK_TYPE)); }

    // A straight link drawn from one node to another: press, move on the way, press.
    void DrawBetween(Point from, Point to) {
        Click(from);
        Move({(from.x + to.x) / 2, from.y + 7});
        Click(to);
    }

    // The world length of 10 pixels.
    double TenPixels() const {
        double x0, y0, x1, y1;
        FConvertPixelToPoint(space_, 0, 0, &x0, &y0);
        FConvertPixelToPoint(space_, 10, 0, &x1, &y1);
        return x1 - x0;
    }

    static Point LinkPoint(void* link, int number) {
        const Record* p = RecGetNthMember(R_ARC_POINTARC, number, R(link));
        return p != nullptr ? Point{RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)}
                            : Point{-1, -1};
    }

    void* a_ = nullptr;
    void* b_ = nullptr;
    std::uint64_t now_ = 10000;
};

TEST_F(LinkToolTest, LinksBetweenJoinedNodesAlternateSidesAtGrowingDistances) {
    Install(kDrawStraightLinkBit);
    DrawBetween({20, 50}, {80, 50});
    ASSERT_EQ(Links().size(), 1u);
    void* first = Links()[0];
    void *from = nullptr, *to = nullptr;
    FGetNodesConnectedToLink(first, &from, &to);
    EXPECT_EQ(from, a_);
    EXPECT_EQ(to, b_);
    EXPECT_EQ(FGetReferenceLink(first), nullptr);
    EXPECT_TRUE(WindowShowsBacking());

    const double d = TenPixels();
    // Drawn from either end, the next links lie beside the first: d, -d, 2d.
    const struct {
        Point from, to;
        double distance;
    } cases[] = {{{20, 50}, {80, 50}, d}, {{80, 50}, {20, 50}, -d}, {{20, 50}, {80, 50}, 2 * d}};
    for (const auto& c : cases) {
        actions_.clear();
        DrawBetween(c.from, c.to);
        const std::vector<PostedAction> created = Actions(8199);
        ASSERT_EQ(created.size(), 1u);
        void* link = created[0].params.at(0).object;
        EXPECT_EQ(FGetReferenceLink(link), first);
        EXPECT_DOUBLE_EQ(RecGetDouble(Common(link), A_OBJAPP_X), c.distance);
        EXPECT_EQ(FIsSelected(space_, link), 1);
        EXPECT_EQ(FIsSelected(space_, first), 0);
        EXPECT_TRUE(WindowShowsBacking());
    }
    EXPECT_EQ(Links().size(), 4u);
}

TEST_F(LinkToolTest, CtrlOnALinkCopiesItAsAParallelAtOnce) {
    void* link = FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
    void* other = Node(50, 80);
    FSelectObject(other, space_);
    Redraw();
    Install(kDrawLinkBit);
    Press({50, 50}, {.keys = kCtrl});
    Release({50, 50});
    const std::vector<PostedAction> created = Actions(8199);
    ASSERT_EQ(created.size(), 1u);
    void* copy = created[0].params.at(0).object;
    EXPECT_EQ(FGetReferenceLink(copy), link);
    EXPECT_DOUBLE_EQ(RecGetDouble(Common(copy), A_OBJAPP_X), TenPixels());
    EXPECT_EQ(Items(FGetSelectedObjects(space_, -1)), std::vector<void*>{copy});
    // Nothing goes on after the copy: a move draws no band.
    Move({60, 60});
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(LinkToolTest, AFreeLinkRunsThroughItsClicksToADoubleClick) {
    Install(kDrawLinkBit);
    Click({10, 10});
    Move({30, 20});
    Click({30, 20});
    Move({50, 10});
    EXPECT_FALSE(WindowShowsBacking()) << "the band follows the pointer";
    DoubleClick({50, 10});
    ASSERT_EQ(Links().size(), 1u);
    void* link = Links()[0];
    void *from = nullptr, *to = nullptr;
    FGetNodesConnectedToLink(link, &from, &to);
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(to, nullptr);
    ASSERT_EQ(FGetNumberOfLinkPoints(link), 3);
    const Point expected[] = {{10, 10}, {30, 20}, {50, 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(LinkPoint(link, i + 1).x, expected[i].x, 0.5) << i;
        EXPECT_NEAR(LinkPoint(link, i + 1).y, expected[i].y, 0.5) << i;
    }
    EXPECT_EQ(Actions(8199).size(), 1u);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(LinkToolTest, ShiftKeepsTheLastSegmentToAMultipleOf45Degrees) {
    Install(kDrawLinkBit);
    const struct {
        Point pointer, point;
    } cases[] = {
        {{30, 53}, {30, 50}}, // (10, 3) from the node: horizontal
        {{30, 60}, {30, 60}}, // (10, 10): diagonal
        {{21, 60}, {20, 60}}, // (1, 10): vertical
        {{30, 56}, {30, 60}}, // (10, 6): diagonal, as far as the larger offset
    };
    for (const auto& c : cases) {
        Click({20, 50});
        Move(c.pointer, {.keys = kShift});
        DoubleClick(c.pointer);
        const std::vector<PostedAction> created = Actions(8199);
        ASSERT_FALSE(created.empty());
        void* link = created.back().params.at(0).object;
        ASSERT_EQ(FGetNumberOfLinkPoints(link), 1);
        EXPECT_NEAR(LinkPoint(link, 1).x, c.point.x, 1e-9) << c.pointer.x << " " << c.pointer.y;
        EXPECT_NEAR(LinkPoint(link, 1).y, c.point.y, 1e-9) << c.pointer.x << " " << c.pointer.y;
        actions_.clear();
    }
}

TEST_F(LinkToolTest, GesturesThatEndWithoutALink) {
    const struct {
        const char* what;
        int tool;
        std::function<void()> script;
    } cases[] = {
        {"a straight link pressed in empty space", kDrawStraightLinkBit,
         [this] {
             Click({50, 20});
             Move({60, 30});
         }},
        {"a double click while a straight link is drawn", kDrawStraightLinkBit,
         [this] {
             Click({20, 50});
             Move({40, 40});
             DoubleClick({40, 40});
         }},
        {"focus lost while drawing", kDrawLinkBit,
         [this] {
             Click({20, 50});
             Move({40, 40});
             LoseFocus();
         }},
        {"the window hidden while drawing", kDrawStraightLinkBit,
         [this] {
             Click({20, 50});
             Move({40, 40});
             Hide();
         }},
        // The first event after an installation drops the link; what follows starts afresh: a
        // press on a node is an origin, not an end.
        {"the tool installed again while drawing, then a node clicked", kDrawLinkBit,
         [this] {
             Click({50, 20});
             Move({60, 30});
             Install(kDrawLinkBit);
             Move({80, 50});
             Click({80, 50});
             Move({70, 40});
             LoseFocus();
         }},
        {"the origin pressed again", kDrawStraightLinkBit,
         [this] {
             Click({20, 50});
             Move({40, 40});
             Click({20, 50});
         }},
    };
    for (const auto& c : cases) {
        Install(c.tool);
        c.script();
        EXPECT_TRUE(Links().empty()) << c.what;
        EXPECT_TRUE(Actions(8199).empty()) << c.what;
        // Only the unfinished straight link keeps its band on the screen.
        if (std::string(c.what) != "the origin pressed again") {
            EXPECT_TRUE(WindowShowsBacking()) << c.what;
            EXPECT_EQ(FGetSelectedObjects(space_, -1), nullptr) << c.what;
        }
        win::ShowWindow(hwnd_, win::SW_SHOW);
        Install(0);
        Redraw();
    }
}

// The tools take presses, double clicks, moves and the window's close, focus and hide events
// only: a link dragged onto a node and let go there goes on, as it does after Escape, and the
// next press on a node ends it.
TEST_F(LinkToolTest, ReleasesAndKeysEndNothingAPressEndsTheLink) {
    for (int tool : {kDrawLinkBit, kDrawStraightLinkBit}) {
        SCOPED_TRACE(tool);
        Install(tool);
        actions_.clear();
        Press({20, 50});
        Move({40, 45});
        Move({80, 50});
        Release({80, 50});
        Tap(win::VK_ESCAPE);
        Move({70, 45});
        EXPECT_TRUE(Actions(8199).empty());
        EXPECT_FALSE(WindowShowsBacking()) << "the band goes on";
        Click({80, 50});
        const std::vector<PostedAction> created = Actions(8199);
        ASSERT_EQ(created.size(), 1u);
        void *from = nullptr, *to = nullptr;
        FGetNodesConnectedToLink(created[0].params.at(0).object, &from, &to);
        EXPECT_EQ(from, a_);
        EXPECT_EQ(to, b_);
        EXPECT_TRUE(WindowShowsBacking()) << "no band left after the link";
    }
    EXPECT_EQ(Links().size(), 2u);
}

TEST_F(LinkToolTest, TheOriginPressedAgainAddsNothingAndTheBandGoesOn) {
    Install(kDrawStraightLinkBit);
    Click({20, 50});
    Move({40, 40});
    Click({20, 50});
    EXPECT_TRUE(Links().empty());
    EXPECT_FALSE(WindowShowsBacking());
    Move({70, 45});
    Click({80, 50});
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(LinkToolTest, ANodeOfAnotherNetIsNoEnd) {
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    void* c = Node(50, 20);
    FSetCurrentNet(net_);
    FAssociateNetWithSpace(other, space_);
    Redraw();
    Install(kDrawStraightLinkBit);
    Click({20, 50});
    Move({40, 30});
    Click({50, 20});
    EXPECT_TRUE(Links().empty());
    EXPECT_EQ(FGetIncidentLinks(c, -1), nullptr);
    Move({70, 45});
    Click({80, 50});
    EXPECT_EQ(Links().size(), 1u);
}

TEST_F(LinkToolTest, TheToolsPreferencesDressTheNewLink) {
    FSetEventProcedurePreference(kDrawStraightLinkBit, FLineColor, 5);
    FSetEventProcedurePreference(kDrawStraightLinkBit, FLineWidth, 3.0);
    Install(kDrawStraightLinkBit);
    DrawBetween({20, 50}, {80, 50});
    ASSERT_EQ(Links().size(), 1u);
    FEventParameter v{};
    ASSERT_EQ(FGetObjectAttribute(Links()[0], FLineColor, &v), 1);
    EXPECT_EQ(v.integer, 5);
    ASSERT_EQ(FGetObjectAttribute(Links()[0], FLineWidth, &v), 1);
    EXPECT_EQ(v.real, 3.0);

    void* group = FCreateGroup(F_LINK_TYPE, 0);
    FSetEventProcedurePreference(kDrawStraightLinkBit, FGroup, group);
    Install(kDrawStraightLinkBit);
    DrawBetween({20, 50}, {80, 50});
    const std::vector<PostedAction> created = Actions(8199);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(FIsGroupMember(created[1].params.at(0).object, group), 1);
}

} // namespace
} // namespace vesk::testing
