// Moving the selection with the mouse and the arrow keys, and dragging its outlines to report
// a drop: what moves, the rubber segments shown on the way, and gestures that move nothing.
#include <algorithm>
#include <functional>
#include <string>

#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Plays mouse and key gestures over a small network of linked nodes and compares the outcome with
// worked-out values. A test selects objects, installs tools by their mask bits and only then
// starts the gesture. Results are read back through At and LinkPoint for the stored geometry,
// Actions for what was reported, and Marked or WindowShowsBacking for the screen. The drag word,
// shared by the tools, tells which of them carried out the drag.
constexpr int kMoved = 8197;
constexpr int kDropped = 8194;

// A row of three letter nodes a - b - c, each link bent through one point above the row.
class MoveToolTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        a_ = Letter(30, 50);
        b_ = Letter(50, 50);
        c_ = Letter(70, 50);
        ab_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 40.0, 60.0, 0);
        bc_ = FCreateLink(FOriginNode, b_, FExtremityNode, c_, FLinkPoint, 60.0, 60.0, 0);
        Redraw();
    }

    void* Letter(double x, double y) { return FCreateNode(x, y, FSymbol, u"#79", 0); }

    // Adds to the selection without clearing it, so a test that calls it repeatedly has to
    // unselect in between.
    void Select(std::initializer_list<void*> objects) {
        for (void* o : objects)
            FSelectObject(o, space_);
        Redraw();
    }

    static Point At(void* node) {
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        return {x.real, y.real};
    }
    static Point LinkPoint(void* link) {
        const Record* p = RecGetNthMember(R_ARC_POINTARC, 1, R(link));
        return {RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)};
    }

    // Whether the window shows something else than its backing at the world point.
    bool Marked(Point p) const {
        // The answer holds for the single pixel under the world point. The top byte of the
        // framebuffer value is masked off, so that only the low 24 bits are compared.
        const win::Point at = Pixel(p.x, p.y);
        const std::uint32_t shown = win::GetWindowFramebuffer(hwnd_)->Row(at.y)[at.x] & 0xFFFFFF;
        return shown != BackingPixel(space_, at.x, at.y);
    }

    void* a_ = nullptr;
    void* b_ = nullptr;
    void* c_ = nullptr;
    void* ab_ = nullptr;
    void* bc_ = nullptr;
};

// The point is evaluated once, into at_, and the do-while makes the whole a single statement. As a
// macro it reports a failure at the line of the test.
#define EXPECT_AT(p, ex, ey)                                                                       \
    do {                                                                                           \
        const Point at_ = (p);                                                                     \
        EXPECT_NEAR(at_.x, ex, 1e-9);                                                              \
        EXPECT_NEAR(at_.y, ey, 1e-9);                                                              \
    } while (0)

TEST_F(MoveToolTest, TwoSelectedNodesTakeTheLinkBetweenThemAlong) {
    Select({a_, b_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    // The offset is (10, 10). Only a and b are selected, yet the link point goes from (40, 60) to
    // (50, 70), because both ends of that link move.
    Drag({30, 50}, {{32, 53}, {40, 60}});
    EXPECT_AT(At(a_), 40, 60);
    EXPECT_AT(At(b_), 60, 60);
    EXPECT_AT(At(c_), 70, 50);
    EXPECT_AT(LinkPoint(ab_), 50, 70); // the link between them moves whole
    EXPECT_AT(LinkPoint(bc_), 60, 60); // the link to c keeps its point
    const std::vector<PostedAction> moved = Actions(kMoved);
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(moved[0].params.size(), 3u);
    std::vector<void*> list = moved[0].params[0].list;
    // Both lists are sorted by address, since the order of the reported objects is not part of the
    // check. ab_ belongs to them although it was not selected.
    std::sort(list.begin(), list.end());
    std::vector<void*> expected{a_, b_, ab_};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list, expected);
    EXPECT_EQ(moved[0].params[1].real, 10.0);
    EXPECT_EQ(moved[0].params[2].real, 10.0);
    EXPECT_EQ(*ToolDragWord(), kMoveSelectionBit);
    EXPECT_EQ(Cursor(), 14);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(MoveToolTest, LinksToNodesThatStayAreRubberSegmentsWhileDragging) {
    Select({b_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    Press({50, 50});
    Move({52, 53});
    // With b here, the segment from (40, 60) has its middle at (45, 45) and the one from (60, 60)
    // at (55, 45). The middle between a and the first link point is (35, 55), on the part that
    // stays.
    Move({50, 30});
    // From the fixed link points (40, 60) and (60, 60) to b's new place (50, 30).
    EXPECT_TRUE(Marked({45, 45}));
    EXPECT_TRUE(Marked({55, 45}));
    EXPECT_FALSE(Marked({35, 55})) << "the fixed part of the link is not drawn";
    Key(win::VK_SHIFT, false);
    EXPECT_TRUE(Marked({45, 45})) << "a key let go leaves the outlines on the screen";
    Release({50, 30});
    EXPECT_AT(At(b_), 50, 30);
    EXPECT_AT(LinkPoint(ab_), 40, 60);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(MoveToolTest, ShiftKeepsTheMoveOnOneAxis) {
    Select({b_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    Press({50, 50});
    Move({52, 53}, {.keys = kShift});
    // The first step was larger in y, (2, 3), while the whole offset is now larger in x, (8, 4).
    // Ending at (58, 50) shows that the first step does not settle the axis.
    Move({58, 54}, {.keys = kShift});
    Release({58, 54}, {.keys = kShift});
    EXPECT_AT(At(b_), 58, 50);
}

TEST_F(MoveToolTest, ArrowKeysMoveTheSelectionTenPixelsOrOneWithCtrl) {
    Select({b_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    // Two pixels per world unit.
    const struct {
        std::uint32_t key;
        int keys;
        double dx, dy;
    } cases[] = {{win::VK_LEFT, 0, -5, 0},       {win::VK_RIGHT, 0, 5, 0},
                 {win::VK_UP, 0, 0, 5},          {win::VK_DOWN, 0, 0, -5},
                 {win::VK_LEFT, kCtrl, -0.5, 0}, {win::VK_UP, kCtrl, 0, 0.5}};
    for (const auto& c : cases) {
        // The moves add up over the cases, so each is measured from where the last one left b. Ten
        // pixels make 5 units, and one pixel with Ctrl makes 0.5.
        const Point before = At(b_);
        actions_.clear();
        Tap(c.key, {.keys = c.keys});
        EXPECT_NEAR(At(b_).x - before.x, c.dx, 1e-9) << c.key << " " << c.keys;
        EXPECT_NEAR(At(b_).y - before.y, c.dy, 1e-9) << c.key << " " << c.keys;
        const std::vector<PostedAction> moved = Actions(kMoved);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].params[0].list, std::vector<void*>{b_});
        EXPECT_NEAR(moved[0].params[1].real, c.dx, 1e-9);
        EXPECT_NEAR(moved[0].params[2].real, c.dy, 1e-9);
    }
}

TEST_F(MoveToolTest, AKeyDuringADragIsIgnored) {
    Select({b_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    Press({50, 50});
    Move({52, 53});
    Move({60, 50});
    // Taken as a move, this key would shift b or post a second action; both are checked after the
    // release.
    Tap(win::VK_LEFT);
    Release({60, 50});
    EXPECT_AT(At(b_), 60, 50);
    EXPECT_EQ(Actions(kMoved).size(), 1u);
}

TEST_F(MoveToolTest, TheDragToolReportsTheDropAndMovesNothing) {
    // A link between unselected nodes: its whole outline is dragged, and only reported.
    Select({b_, ab_});
    FSetDefaultEventProcedure(space_, kDragSelectionBit | kMoveSelectionBit);
    // The drop is reported as the point (56, 58) followed by the offset (6, 8) from the press. The
    // tolerance of 0.5 used below is one pixel.
    Drag({50, 50}, {{52, 53}, {56, 58}});
    EXPECT_AT(At(b_), 50, 50);
    EXPECT_AT(LinkPoint(ab_), 40, 60);
    EXPECT_TRUE(Actions(kMoved).empty()) << "the drag tool took the gesture";
    const std::vector<PostedAction> dropped = Actions(kDropped);
    ASSERT_EQ(dropped.size(), 1u);
    ASSERT_EQ(dropped[0].params.size(), 5u);
    EXPECT_EQ(dropped[0].params[0].list.size(), 2u);
    EXPECT_NEAR(dropped[0].params[1].real, 56, 0.5);
    EXPECT_NEAR(dropped[0].params[2].real, 58, 0.5);
    EXPECT_NEAR(dropped[0].params[3].real, 6, 0.5);
    EXPECT_NEAR(dropped[0].params[4].real, 8, 0.5);
    EXPECT_EQ(*ToolDragWord(), kDragSelectionBit);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(MoveToolTest, ALinkBetweenNodesThatStayIsNotMoved) {
    void* d = Letter(50, 20);
    Select({d, ab_});
    FSetDefaultEventProcedure(space_, kMoveSelectionBit);
    // The link is selected but neither a nor b is, so its point stays. Together with the first
    // test this shows that the selection of its ends decides, not its own.
    Drag({50, 20}, {{52, 23}, {60, 30}});
    EXPECT_AT(At(d), 60, 30);
    EXPECT_AT(LinkPoint(ab_), 40, 60);
}

TEST_F(MoveToolTest, GesturesThatMoveNothing) {
    const struct {
        const char* what;
        void* pressed;
        std::function<void()> prepare;
        std::function<void()> end;
    } cases[] = {
        {"an immovable node", b_, [this] { FSetObjectAttribute(b_, FMobility, 0); },
         [this] {
             Release({60, 40});
         }},
        {"a press off the selection", c_, [] {},
         [this] {
             Release({60, 40});
         }},
        {"focus lost", b_, [] {}, [this] { LoseFocus(); }},
        {"the window hidden", b_, [] {}, [this] { Hide(); }},
        {"another button", b_, [] {},
         [this] {
             Release({60, 40}, {.button = win::MouseButton::Right});
         }},
    };
    for (const auto& c : cases) {
        Select({b_});
        FSetDefaultEventProcedure(space_, kMoveSelectionBit);
        c.prepare();
        const Point from = At(c.pressed);
        // The text of the case also chooses the button. Rewording it here or in the table alone
        // would turn that case into a left press ended by a right release.
        const win::MouseButton button = std::string(c.what) == "another button"
                                            ? win::MouseButton::Right
                                            : win::MouseButton::Left;
        // c refers into the array, so the pointer difference is its index and the presses are
        // stamped 10000, 11000 and so on. Looping over copies would break this.
        Press(from, {.button = button, .at = 10000u + 1000u * (&c - cases)});
        Move({from.x + 3, from.y + 3}, {.button = button});
        Move({60, 40}, {.button = button});
        c.end();
        EXPECT_AT(At(b_), 50, 50);
        EXPECT_AT(At(c_), 70, 50);
        EXPECT_TRUE(Actions(kMoved).empty()) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
        // The window, the mobility and the selection are put back whichever case ran. The next
        // pass relies on that and on b still being at (50, 50).
        win::ShowWindow(hwnd_, win::SW_SHOW);
        FSetObjectAttribute(b_, FMobility, 1);
        FUnselectAll(space_);
        Redraw();
        // Whatever the gesture left, the next one starts afresh.
        Release({60, 40});
    }
}

} // namespace
} // namespace vesk::testing
