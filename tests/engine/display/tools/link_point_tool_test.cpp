// Editing the selected link's points with the mouse: moving, inserting and deleting points,
// moving a middle segment, detaching an end and reconnecting it, and drags kept inside the view.
#include <functional>
#include <string>

#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Plays drags on one bent, selected link and reads the outcome from the link's point records, the
// nodes at its ends and the actions posted. The fixture builds and draws the link and installs the
// tool; DragFrom then plays a whole gesture, and PointsText and Ends give the state to compare.
// Where a test also compares the window with its backing, a band left on the screen fails it.
constexpr int kEdited = 8197;
// Carries the link itself as its first parameter, where the edited action carries a list holding
// it.
constexpr int kReconnected = 8201;

// Nodes a (20, 50) and b (80, 50) joined by a link bent through (40, 70) and (60, 70); the
// link is selected and the link point tool installed.
class LinkPointToolTest : public GestureTest {
  protected:
    // The base set-up runs first because it makes the space used here. The redraw follows the
    // selection, so that window and backing both start with the finished link.
    void SetUp() override {
        GestureTest::SetUp();
        a_ = Letter(20, 50);
        b_ = Letter(80, 50);
        link_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 40.0, 70.0, FLinkPoint,
                            60.0, 70.0, 0);
        FSelectObject(link_, space_);
        Redraw();
        FSetDefaultEventProcedure(space_, kEditLinkPointsBit);
    }

    void* Letter(double x, double y) { return FCreateNode(x, y, FSymbol, u"#79", 0); }

    // Point numbers start at 1 and run from the origin end to the extremity. The end nodes are not
    // among them, but an end detached into empty space shows up as an extra first or last point.
    std::vector<Point> Points() const {
        std::vector<Point> out;
        for (int i = 1; i <= FGetNumberOfLinkPoints(link_); ++i) {
            const Record* p = RecGetNthMember(R_ARC_POINTARC, i, R(link_));
            out.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)});
        }
        return out;
    }
    std::string PointsText() const { return Join(Points()); }
    static std::string Text(std::initializer_list<Point> points) { return Join(points); }
    // Expected and actual points get the same six decimals from std::to_string, so they can be
    // compared as text.
    static std::string Join(const auto& points) {
        std::string out;
        for (const Point& p : points) {
            out.append(1, '(')
                .append(std::to_string(p.x))
                .append(", ")
                .append(std::to_string(p.y))
                .append(1, ')');
        }
        return out;
    }
    // Press, a first move off the pressed point in both directions, the way, the release.
    void DragFrom(Point from, Point to, int keys = 0) {
        // A second apart, so that no press makes a double click.
        Press(from, {.keys = keys, .at = now_ += 1000});
        // The moves and the release carry no keys, so what a Ctrl drag does has to be settled by
        // the press.
        Move({from.x + 1, from.y + 1});
        Move(to);
        Release(to);
    }
    // A free end comes back as null.
    std::pair<void*, void*> Ends() const {
        void *from = nullptr, *to = nullptr;
        FGetNodesConnectedToLink(link_, &from, &to);
        return {from, to};
    }

    void* a_ = nullptr;
    void* b_ = nullptr;
    void* link_ = nullptr;
    std::uint64_t now_ = 10000;
};

// The line from a to (60, 70) has y = 60 at x = 40, so a point dropped there is redundant and
// goes. (70, 60) is the middle of the last segment, so its new point follows (60, 70). Ending at
// (51, 71) is one unit, or 2 pixels, off the segment, and adds nothing. The Ctrl drag raises both
// points by 10, counted from the press and not from the first move.
TEST_F(LinkPointToolTest, PointsAreMovedInsertedAndDeleted) {
    const struct {
        const char* what;
        Point from, to;
        int keys;
        std::string points;
    } cases[] = {
        {"a point moved", {40, 70}, {40, 85}, 0, Text({{40, 85}, {60, 70}})},
        {"a point dropped on the line of its neighbours", {40, 70}, {40, 60}, 0, Text({{60, 70}})},
        {"a point inserted from a segment",
         {50, 70},
         {50, 85},
         0,
         Text({{40, 70}, {50, 85}, {60, 70}})},
        {"a point inserted from the last segment",
         {70, 60},
         {75, 70},
         0,
         Text({{40, 70}, {60, 70}, {75, 70}})},
        {"a new point within 4 pixels of its segment",
         {50, 70},
         {51, 71},
         0,
         Text({{40, 70}, {60, 70}})},
        {"a middle segment moved by the drag",
         {50, 70},
         {50, 80},
         kCtrl,
         Text({{40, 80}, {60, 80}})},
    };
    for (const auto& c : cases) {
        // Here -1 removes every point and each add with 0 lands behind the one before, so every
        // case starts from the same two points.
        FDeleteLinkPoint(link_, -1);
        FAddLinkPoint(link_, 0, FLinkPoint, 40.0, 70.0, 0);
        FAddLinkPoint(link_, 0, FLinkPoint, 60.0, 70.0, 0);
        Redraw();
        actions_.clear();
        DragFrom(c.from, c.to, c.keys);
        EXPECT_EQ(PointsText(), c.points) << c.what;
        const std::vector<PostedAction> edited = Actions(kEdited);
        // One action is expected even where the points end up unchanged.
        ASSERT_EQ(edited.size(), 1u) << c.what;
        EXPECT_EQ(edited[0].params.at(0).list, std::vector<void*>{link_}) << c.what;
        EXPECT_EQ(*ToolDragWord(), kEditLinkPointsBit) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
    }
}

// The release carries no Alt, so the tool must remember from the press that there is an edit to
// report.
TEST_F(LinkPointToolTest, AltDeletesAPointAtOnceAndTheReleaseReportsIt) {
    Press({40, 70}, {.keys = kAlt});
    EXPECT_EQ(PointsText(), Text({{60, 70}}));
    EXPECT_TRUE(Actions(kEdited).empty());
    Release({40, 70});
    ASSERT_EQ(Actions(kEdited).size(), 1u);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(LinkPointToolTest, CtrlOnAnEndSegmentDetachesTheEndForTheReleaseToReconnect) {
    void* c = Letter(30, 20);
    Redraw();
    DragFrom({30, 60}, {30, 20}, kCtrl);
    EXPECT_EQ(Ends(), std::make_pair(c, b_));
    EXPECT_EQ(PointsText(), Text({{40, 70}, {60, 70}})) << "the temporary end point goes";
    const std::vector<PostedAction> reconnected = Actions(kReconnected);
    ASSERT_EQ(reconnected.size(), 1u);
    EXPECT_EQ(reconnected[0].params.at(0).object, link_);
    EXPECT_TRUE(WindowShowsBacking());

    // Released in empty space, the end stays free there.
    DragFrom({70, 60}, {90, 20}, kCtrl);
    EXPECT_EQ(Ends(), std::make_pair(c, static_cast<void*>(nullptr)));
    EXPECT_EQ(PointsText(), Text({{40, 70}, {60, 70}, {90, 20}}));
    // The recorded actions are not cleared between the drags, so this counts both: an end left
    // free is reported too.
    EXPECT_EQ(Actions(kReconnected).size(), 2u);
}

TEST_F(LinkPointToolTest, ANodeOfAnotherNetLeavesTheEndFreeThere) {
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    Letter(30, 20);
    FSetCurrentNet(net_);
    // Showing the other net in the same space puts its node under the release point, so only its
    // net keeps it from becoming the end.
    FAssociateNetWithSpace(other, space_);
    Redraw();
    DragFrom({30, 60}, {30, 20}, kCtrl);
    EXPECT_EQ(Ends(), std::make_pair(static_cast<void*>(nullptr), b_));
    EXPECT_EQ(PointsText(), Text({{30, 20}, {40, 70}, {60, 70}}));
    EXPECT_EQ(Actions(kReconnected).size(), 1u);
    FEventParameter checking{};
    FGetVeskDefault(FErrorTesting, &checking);
    EXPECT_EQ(checking.integer, 1) << "argument checking comes back";
    EXPECT_TRUE(WindowShowsBacking());
}

// Without points the link is one segment from (20, 50) to (80, 50). A press at (70, 50) is 10 from
// b and 50 from a, so b's end comes loose.
TEST_F(LinkPointToolTest, TheOnlySegmentDetachesItsNearerEnd) {
    FDeleteLinkPoint(link_, -1);
    Redraw();
    DragFrom({70, 50}, {70, 30}, kCtrl);
    EXPECT_EQ(Ends(), std::make_pair(a_, static_cast<void*>(nullptr)));
    EXPECT_EQ(PointsText(), Text({{70, 30}}));
    // Now from a's end to the free end at (70, 30): the origin end is detached.
    DragFrom({45, 40}, {30, 30}, kCtrl);
    // (45, 40) is the exact middle of (20, 50) and (70, 30), so this also fixes which end a tie
    // takes.
    EXPECT_EQ(Ends(), std::make_pair(static_cast<void*>(nullptr), static_cast<void*>(nullptr)));
    EXPECT_EQ(PointsText(), Text({{30, 30}, {70, 30}}));
}

TEST_F(LinkPointToolTest, ADragLeavingTheWindowStopsAtTheViewShown) {
    Press({40, 70});
    Move({41, 71});
    MovePixel({-30, -40});
    ReleasePixel({-30, -40});
    // At two pixels per unit, pixel (-30, -40) is world (-15, 120), which is held to the corner
    // (0, 100).
    EXPECT_EQ(PointsText(), Text({{0, 100}, {60, 70}}));
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(LinkPointToolTest, PressesThatEditNothing) {
    void* other = Letter(50, 20);
    const struct {
        const char* what;
        std::function<void()> prepare;
        Point press;
    } cases[] = {
        {"off the link", [] {}, {50, 40}},
        {"on the origin end", [] {}, {20, 50}},
        {"nothing selected", [this] { FUnselectAll(space_); }, {40, 70}},
        {"two objects selected", [this, other] { FSelectObject(other, space_); }, {40, 70}},
        {"an immovable link", [this] { FSetObjectAttribute(link_, FMobility, 0); }, {40, 70}},
    };
    for (const auto& c : cases) {
        c.prepare();
        Redraw();
        DragFrom(c.press, {45, 90});
        EXPECT_EQ(PointsText(), Text({{40, 70}, {60, 70}})) << c.what;
        EXPECT_TRUE(actions_.empty()) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
        // Undoes what the case prepared; otherwise the next one could pass for the previous one's
        // reason.
        FSetObjectAttribute(link_, FMobility, 1);
        FUnselectAll(space_);
        FSelectObject(link_, space_);
    }
    // A drag cut short by the focus going leaves the link as it was.
    Redraw();
    Press({40, 70});
    Move({45, 90});
    LoseFocus();
    // This release comes after the drag was dropped and must not move the point to (45, 90).
    Release({45, 90});
    EXPECT_EQ(PointsText(), Text({{40, 70}, {60, 70}}));
    EXPECT_TRUE(WindowShowsBacking());
}

} // namespace
} // namespace vesk::testing
