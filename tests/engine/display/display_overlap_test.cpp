// Incremental passes redraw what a change paints over: a node stays above the links it sits on,
// whichever way the pass chooses its graphics.
#include <algorithm>
#include <functional>

#include "display/interaction/space_redraw.h"
#include "display_support.h"

namespace vesk::testing {
namespace {

using Place = std::pair<double, double>;
constexpr Place kLine{0.0, 0.0}; // links are drawn with the identity placement

// The placement of each run of primitives, frames included: a node with a visible frame is
// drawn at its position, a link at the origin.
struct Recorder : PlacementRecorder {
    void DrawPoints(DeviceDraw what, const Point*, int, int, const PlacementTransform& t) override {
        PlacementRecorder::Draw(what, nullptr, t);
    }
};

class DisplayOverlap : public DisplayTest {
  protected:
    void* Node(double x, double y) {
        void* node = FCreateNode(x, y, 0);
        FSetObjectAttribute(node, FFrameVisibility, 1);
        return node;
    }
    // The display calls of both selections: every element of the net, or what changed.
    struct Pass {
        const char* name;
        bool wholeNet;
    };
    static constexpr Pass kPasses[] = {{"net", true}, {"changes", false}};

    std::vector<Place> Display(const Pass& p) {
        return Recorded([&] { FDisplayNet(p.wholeNet ? net_ : nullptr, space_, 0); });
    }
    template <class Fn> static std::vector<Place> Recorded(Fn draw) {
        Recorder recorder;
        InstallDrawingDevice(&recorder);
        draw();
        InstallDrawingDevice(nullptr);
        return recorder.places;
    }
    // The node moved to (x, y), then what the pass draws.
    std::vector<Place> MoveAndDisplay(const Pass& p, void* node, double x, double y) {
        FMoveNode(node, x, y, 2059, FMoveMode, F_ABSOLUTE, 0);
        EXPECT_EQ(FErrorCode, 0) << p.name;
        return Display(p);
    }
    // An empty net and a clean window for the next case.
    void Clear() {
        FClearNet(net_);
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
    }
    static long Last(const std::vector<Place>& places, Place at) {
        const auto it = std::find(places.rbegin(), places.rend(), at);
        return it == places.rend() ? -1 : static_cast<long>(places.rend() - it) - 1;
    }
};

TEST_F(DisplayOverlap, ALinkRedrawnAcrossANodeIsCoveredByTheNodeAgain) {
    for (const Pass& p : kPasses) {
        void* a = Node(10.0, 10.0);
        void* b = Node(90.0, 10.0);
        void* middle = Node(50.0, 50.0);
        FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        Display(p);
        ASSERT_EQ(Status(middle), kGraphicDisplayed) << p.name;
        // The link now runs from (10, 10) to (90, 90), through the middle node, far from where
        // it was and from the node that moved.
        const std::vector<Place> drawn = MoveAndDisplay(p, b, 90.0, 90.0);
        const long line = Last(drawn, kLine);
        ASSERT_GE(line, 0) << p.name << ": the link is drawn again";
        EXPECT_GT(Last(drawn, {50.0, 50.0}), line) << p.name << ": the node is drawn over it";
        EXPECT_EQ(Status(middle), kGraphicDisplayed) << p.name;
        Clear();
    }
}

TEST_F(DisplayOverlap, ANodeErasedFromALinkHasTheLinkDrawnAgain) {
    for (const Pass& p : kPasses) {
        void* a = Node(10.0, 50.0);
        void* b = Node(90.0, 50.0);
        FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        void* lying = Node(50.0, 50.0);
        void* far = Node(50.0, 5.0);
        Display(p);
        const std::vector<Place> drawn = MoveAndDisplay(p, lying, 50.0, 80.0);
        EXPECT_GE(Last(drawn, kLine), 0) << p.name << ": the link under the old place";
        EXPECT_GT(Last(drawn, {50.0, 80.0}), Last(drawn, kLine)) << p.name;
        EXPECT_EQ(Last(drawn, {50.0, 5.0}), -1) << p.name << ": nothing is drawn far away";
        EXPECT_EQ(Status(far), kGraphicDisplayed) << p.name;
        Clear();
    }
}

TEST_F(DisplayOverlap, ANodeMovedUnderANodeOfHigherPriorityStaysUnderIt) {
    for (const Pass& p : kPasses) {
        void* moved = Node(20.0, 20.0);
        void* upper = Node(60.0, 60.0);
        FSetObjectAttribute(upper, FPriority, 250);
        Display(p);
        const std::vector<Place> drawn = MoveAndDisplay(p, moved, 60.05, 60.0);
        const long at = Last(drawn, {60.05, 60.0});
        ASSERT_GE(at, 0) << p.name;
        EXPECT_GT(Last(drawn, {60.0, 60.0}), at) << p.name;
        EXPECT_EQ(Status(upper), kGraphicDisplayed) << p.name;
        Clear();
    }
}

// Whatever draws the whole space (a window's display, its redraw after a change of device, the
// picture of a space for a file or a page) draws a node over the links of its priority, even one
// made after them.
TEST_F(DisplayOverlap, EveryWholeDrawingPutsNodesOverLinks) {
    void* a = Node(10.0, 50.0);
    void* b = Node(90.0, 50.0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    Node(50.0, 50.0);
    FDisplayNet(net_, space_, 0);
    Record* space = R(space_);
    const struct {
        const char* name;
        std::function<void()> draw;
    } kWholes[] = {{"display", [&] { FDisplayNet(net_, space_, FDisplayMode, 1, 0); }},
                   {"redraw", [&] { RedrawSpaceContents(space); }},
                   {"picture", [&] { DrawSpacePicture(space); }}};
    for (const auto& whole : kWholes) {
        const std::vector<Place> drawn = Recorded(whole.draw);
        const long line = Last(drawn, kLine);
        ASSERT_GE(line, 0) << whole.name;
        for (const Place& node : {Place{10.0, 50.0}, Place{90.0, 50.0}, Place{50.0, 50.0}})
            EXPECT_GT(Last(drawn, node), line) << whole.name << " at " << node.first;
    }
}

// Two nodes of one priority on top of each other: the newer one lies on top, whichever way the
// space is drawn, and a copy of the objects listed in either order draws them alike.
TEST_F(DisplayOverlap, NodesOfOnePriorityStackAlikeInEveryDrawing) {
    void* older = Node(50.0, 50.0);
    void* newer = Node(51.0, 50.0);
    const Place kOlder{50.0, 50.0}, kNewer{51.0, 50.0};
    const std::vector<Place> first = Recorded([&] { FDisplayNet(net_, space_, 0); });
    EXPECT_GT(Last(first, kNewer), Last(first, kOlder)) << "first display";
    const int number = RecGetInt(RecFirstMember(R_ESPACE_NUMFEN, R(space_)), A_NUMFEN_NUM);
    auto copied = [&](void* a, void* b) {
        FObjectList* list = FCreateList();
        FInsertObjectInList(a, list, 0);
        FInsertObjectInList(b, list, 0);
        return Recorded([&] {
            FCopyToClipboard(number, list, 0);
            FDeleteList(list);
        });
    };
    Record* space = R(space_);
    const struct {
        const char* name;
        std::function<std::vector<Place>()> draw;
    } kDrawings[] = {
        {"redraw", [&] { return Recorded([&] { RedrawSpaceContents(space); }); }},
        {"whole", [&] { return Recorded([&] { FDisplayNet(net_, space_, FDisplayMode, 1, 0); }); }},
        {"copied", [&] { return copied(older, newer); }},
        {"copied the other way", [&] { return copied(newer, older); }}};
    for (const auto& d : kDrawings) {
        const std::vector<Place> drawn = d.draw();
        ASSERT_GE(Last(drawn, kOlder), 0) << d.name;
        EXPECT_GT(Last(drawn, kNewer), Last(drawn, kOlder)) << d.name;
    }
}

} // namespace
} // namespace vesk::testing
