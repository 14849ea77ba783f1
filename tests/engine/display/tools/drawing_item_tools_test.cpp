// The nine drawing-item tools driven by gestures: the item each makes and where its drawing goes,
// the grid, the spacing of clicked points, the tool's target drawing and look, and gestures that
// end without an item. No rubber band stays on the window after any of them.
#include "creation_support.h"

namespace vesk::testing {
namespace {

// Plays presses, moves and releases to a drawing-item tool and inspects the drawing it reports:
// the item's type, its points and the drawing's position. Boxes and lines come from one drag,
// polylines and polygons from clicks ended by a double click, and arcs from three presses. While a
// gesture runs, its band is on the window but not in the backing, so WindowShowsBacking is false
// then and true once the band is gone. Reports pile up until Install or an explicit clear empties
// them.
constexpr int kItemAdded = 8200;

class DrawingItemToolTest : public CreationGestureTest {
  protected:
    void Grid(double step) { FSetVeskDefault(1207, step, 0); }
    // The drawings reported with their item number, in order.
    std::vector<void*> Reported() {
        std::vector<void*> out;
        for (const PostedAction& a : Actions(kItemAdded)) {
            EXPECT_EQ(a.space, space_);
            EXPECT_EQ(a.params.size(), 2u);
            // The size check above does not stop the function, so a malformed action is skipped
            // here before its parameters are read.
            if (a.params.size() != 2) continue;
            EXPECT_EQ(a.params[1].kind, F_EVENT_INT);
            // A new item becomes number 1 and moves the earlier ones up, so this holds even for a
            // drawing that already has items.
            EXPECT_EQ(a.params[1].integer, 1);
            out.push_back(a.params[0].object);
        }
        return out;
    }
    // Returns x and y in turn, so the vector is twice as long as the number of points. The array
    // is copied before FFree releases it; if the call fills nothing, n stays 0 and the result is
    // empty.
    static std::vector<double> Points(void* drawing, int item = 1) {
        int n = 0;
        double* xy = nullptr;
        FGetDrawingItemPoints(drawing, item, &n, &xy);
        std::vector<double> out(xy, xy + 2 * n);
        FFree(xy);
        return out;
    }
    static Point Position(void* drawing) {
        FEventParameter x{}, y{};
        FGetObjectAttribute(drawing, 1168, &x);
        FGetObjectAttribute(drawing, 1169, &y);
        return {x.real, y.real};
    }
    // The one drawing the gesture made.
    void* OnlyDrawing() {
        // On a wrong count the failure is recorded and the test goes on, so callers must check for
        // null before using the drawing.
        const std::vector<void*> reported = Reported();
        EXPECT_EQ(reported.size(), 1u);
        return reported.empty() ? nullptr : reported[0];
    }
};

TEST_F(DrawingItemToolTest, DraggedBoxesAndLinesMakeTheirItemAtTheCentreOfTheirExtent) {
    Grid(1);
    struct Case {
        const char* what;
        int bit;
        Point from;
        std::vector<Point> moves;
        Point release;
        int type;
        std::vector<double> points;
        Point position;
    };
    // The drawing sits in the middle of its item's extent. The rectangle dragged from (40, 30) to
    // (10, 20) is stored with its lower corner first and placed at (25, 25). The line ends at the
    // last move, (30, 50), although the button comes up at (31, 52); its middle is (20, 30).
    const Case cases[] = {
        {"circle in the box (0, 0)-(4, 2)",
         0x10000,
         {0, 0},
         {{3, 3}, {4, 2}},
         {4, 2},
         2033,
         {2, 1, 2, 2},
         {2, 1}},
        {"rectangle from its corners in any order",
         0x20000,
         {40, 30},
         {{10, 20}},
         {10, 20},
         2032,
         {10, 20, 40, 30},
         {25, 25}},
        {"line to the last move, not the release",
         0x40000,
         {10, 10},
         {{30, 50}},
         {31, 52},
         2021,
         {30, 50, 10, 10},
         {20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.bit);
        Press(c.from, At());
        for (const Point& p : c.moves) {
            Move(p);
            EXPECT_FALSE(WindowShowsBacking()) << "the outline shows while dragging";
        }
        Release(c.release);
        void* drawing = OnlyDrawing();
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(FGetDrawingItemType(drawing, 1), c.type);
        EXPECT_EQ(Points(drawing), c.points);
        EXPECT_NEAR(Position(drawing).x, c.position.x, 1e-9);
        EXPECT_NEAR(Position(drawing).y, c.position.y, 1e-9);
        EXPECT_EQ(FIsSelected(space_, drawing), 1);
        EXPECT_TRUE(WindowShowsBacking());
    }
}

TEST_F(DrawingItemToolTest, PressesWithoutADragOrWithAnotherButtonMakeNothing) {
    Install(0x20000 | 0x40000);
    const int drawings = CountOfType(T_HABILLAGE);
    Click({20, 20}, At());
    Drag({20, 20}, {{60, 60}}, At(win::MouseButton::Right));
    // A move that keeps the pressed x does not start the drag.
    Drag({20, 20}, {{20, 60}}, At());
    // A space that shows no net takes no item.
    FDissociateNetFromSpace(net_, space_);
    // The gesture without a net has to come last: once the net is gone any drag would be refused,
    // and the refusals above would prove nothing.
    Drag({20, 20}, {{60, 60}}, At());
    EXPECT_EQ(CountOfType(T_HABILLAGE), drawings);
    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(DrawingItemToolTest, ThePreferredButtonDragsAndTheOthersDoNot) {
    Install(0x20000);
    // Button 3 is the right one. Preferring it replaces the default, so the left drag that follows
    // makes nothing.
    FSetEventProcedurePreference(0x20000, FMouseButton, 3);
    Drag({20, 20}, {{60, 60}}, At());
    EXPECT_TRUE(Reported().empty());
    Drag({20, 20}, {{60, 60}}, At(win::MouseButton::Right));
    void* drawing = OnlyDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(Points(drawing), (std::vector<double>{20, 20, 60, 60}));
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(DrawingItemToolTest, ClickedPointsSnapToTheGridAndCloseSpacedPressesAddNone) {
    Grid(10);
    Install(0x4000);
    // With a step of 10, (12, 18) snaps to (10, 20) and the double click at (33, 1) to (30, 0).
    // The double click both adds the last point and ends the polyline.
    Click({12, 18}, At());
    Move({25, 35});
    DoubleClick({33, 1}, At());
    void* polyline = OnlyDrawing();
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(FGetDrawingItemType(polyline, 1), 2021);
    // Shapes give their last point first.
    EXPECT_EQ(Points(polyline), (std::vector<double>{30, 0, 10, 20}));
    EXPECT_TRUE(WindowShowsBacking());

    // Without a grid, the close press below must be refused for its distance and not because it
    // snaps onto the previous point.
    Grid(0);
    Install(0x8000);
    actions_.clear();
    Click({10, 10}, At());
    Move({20, 20});
    Click({30, 30}, At());
    // 3 pixels on from the last point: no new point.
    const win::Point near = Pixel(30, 30);
    PressPixel({near.x + 3, near.y}, At());
    ReleasePixel({near.x + 3, near.y});
    Move({40, 20});
    Click({50, 10}, At());
    DoubleClick({50, 40}, At());
    void* polygon = OnlyDrawing();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(FGetDrawingItemType(polygon, 1), 2023);
    // The points are (10, 10), (30, 30), (50, 10) and (50, 40), two numbers each; a fifth point
    // would give 10.
    EXPECT_EQ(Points(polygon).size(), 8u) << "four points, the close press among none";
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(DrawingItemToolTest, DoubleClicksEndOnlyItemsWithEnoughPoints) {
    struct Case {
        const char* what;
        int bit;
        int points;     // clicked before the double click, with moves between
        int madePoints; // 0: nothing made yet
    };
    // The double click adds one point to those clicked before it: two clicks and a double click
    // give the polygon its three. A polyline needs at least two points and a polygon three; below
    // that the double click makes nothing. The marker is reported once, although a double click
    // presses twice.
    const Case cases[] = {
        {"a marker at the first press", 0x400000, 0, 1},
        {"a line needs a second point", 0x4000, 0, 0},
        {"a line of two", 0x4000, 1, 2},
        {"a polygon needs a third point", 0x8000, 1, 0},
        {"a polygon of three", 0x8000, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.bit);
        for (int i = 0; i < c.points; ++i) {
            // The points zigzag, (10, 10) and then (30, 40), which keeps them far enough apart to
            // count and off a single line.
            Click({10.0 + 20 * i, 10.0 + 30 * (i % 2)}, At());
            Move({15.0 + 20 * i, 25});
        }
        DoubleClick({80, 80}, At());
        const std::vector<void*> reported = Reported();
        ASSERT_EQ(reported.size(), c.madePoints != 0 ? 1u : 0u);
        if (c.madePoints != 0) {
            EXPECT_EQ(Points(reported[0]).size(), 2u * c.madePoints);
        }
        // An unfinished item is abandoned for the next case.
        TakeFocusAway();
        EXPECT_TRUE(WindowShowsBacking());
    }
}

TEST_F(DrawingItemToolTest, ThreePressesMakeAnArcAroundTheFirst) {
    Grid(1);
    // Centre (50, 50), start (59, 55), end (55, 59): an arc of 29 to 61 degrees, away from the
    // centre; only the pie's outline reaches it.
    struct Case {
        const char* what;
        int bit;
        int type;
        Point position;
    };
    // Both ends lie sqrt(106), about 10.3, from the centre. The arc spans 55 to 59 on both axes,
    // so its middle is (57, 57), and the chord adds nothing to that. The pie also reaches the
    // centre at 50, which gives (50 + 59) / 2 = 54.5.
    const Case cases[] = {
        {"open arc", 0x80000, 2025, {57, 57}},
        {"pie", 0x100000, F_PIE, {54.5, 54.5}},
        {"chord", 0x200000, 2036, {57, 57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.bit);
        Click({50, 50}, At());
        Click({50, 50}, At()); // the centre again: ignored
        Move({52, 52});
        Click({50, 50}, At()); // the start may not be the centre
        Click({59, 55}, At());
        Move({56, 57});
        Click({50, 50}, At()); // nor the end
        // The refused presses on the centre must neither finish the arc nor lose the steps already
        // taken; the next press supplies the end.
        EXPECT_TRUE(Reported().empty());
        Click({55, 59}, At());
        void* drawing = OnlyDrawing();
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(FGetDrawingItemType(drawing, 1), c.type);
        // The centre is stored as it is and the other two points as offsets from it: (59, 55)
        // becomes (9, 5) and (55, 59) becomes (5, 9).
        EXPECT_EQ(Points(drawing), (std::vector<double>{50, 50, 9, 5, 5, 9}));
        EXPECT_NEAR(Position(drawing).x, c.position.x, 1e-9);
        EXPECT_NEAR(Position(drawing).y, c.position.y, 1e-9);
        EXPECT_TRUE(WindowShowsBacking());
    }
}

TEST_F(DrawingItemToolTest, ATargetDrawingTakesEveryItemAndTheToolsLookApplies) {
    void* target = FCreateDrawing(70, 70, 0);
    Redraw();
    Install(0x4000);
    // One call sets the target for both tools by combining their bits, although only the polyline
    // tool is installed yet. The preference is still there when the rectangle tool is installed
    // later.
    FSetEventProcedurePreference(0x4000 | 0x20000, FDrawing, target);
    FSetEventProcedurePreference(0x4000, FLineColor, 6);
    FSetEventProcedurePreference(0x20000, FFillColor, 4);
    // Counted after the target exists, so an unchanged number at the end means that no further
    // drawing was made.
    const int drawings = CountOfType(T_HABILLAGE);
    for (int i = 0; i < 2; ++i) {
        Click({10, 10.0 + 20 * i}, At());
        Move({20, 15});
        DoubleClick({30, 10.0 + 20 * i}, At());
    }
    EXPECT_EQ(Reported(), (std::vector<void*>{target, target}));
    Install(0x20000);
    Drag({40, 40}, {{50, 45}}, At());
    EXPECT_EQ(Reported(), std::vector<void*>{target});
    EXPECT_EQ(CountOfType(T_HABILLAGE), drawings);
    // The newest item comes first: the rectangle, made last, is number 1, and the two polylines
    // have moved to 2 and 3.
    EXPECT_EQ(FGetDrawingItemType(target, 1), 2032);
    EXPECT_EQ(FGetDrawingItemType(target, 2), 2021);
    EXPECT_EQ(FGetDrawingItemType(target, 3), 2021);
    FEventParameter v{};
    ASSERT_EQ(FGetDrawingItemAttribute(target, 1, FFillColor, &v), 1);
    EXPECT_EQ(v.integer, 4);
    ASSERT_EQ(FGetDrawingItemAttribute(target, 2, FLineColor, &v), 1);
    EXPECT_EQ(v.integer, 6);
    EXPECT_TRUE(WindowShowsBacking());

    // A target that no longer exists: nothing is made and the tool is idle again.
    FDeleteDrawing(target);
    Redraw();
    actions_.clear();
    // With its target deleted the tool does not fall back on a drawing of its own. That happens
    // once the preference is unset, as the last drag shows.
    Drag({40, 40}, {{50, 45}}, At());
    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(WindowShowsBacking());
    FUnsetEventProcedurePreference(0x20000, FDrawing);
    Drag({40, 40}, {{50, 45}}, At());
    EXPECT_EQ(Reported().size(), 1u);
}

TEST_F(DrawingItemToolTest, AnAbortLeavesNoBandAndNoItem) {
    enum Abort { kFocusLost, kHidden, kReinstalled };
    struct Case {
        const char* what;
        int bit;
        Abort abort;
    };
    const Case cases[] = {
        {"polyline, focus lost", 0x4000, kFocusLost},
        {"rectangle, focus lost", 0x20000, kFocusLost},
        {"arc, hidden", 0x80000, kHidden},
        {"polygon, reinstalled", 0x8000, kReinstalled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third row hides the window, so it must be shown and redrawn before the next row can
        // compare it with its backing.
        win::ShowWindow(hwnd_, win::SW_SHOW);
        Redraw();
        Install(c.bit);
        Press({10, 10}, At());
        Release({10, 10});
        Move({30, 20});
        // For the polyline, polygon and arc this is a second point. The rectangle tool made
        // nothing of the first press, released without a move, so its drag starts here and the
        // next move draws the outline.
        Press({40, 30}, At());
        Move({50, 20});
        EXPECT_FALSE(WindowShowsBacking());
        switch (c.abort) {
        case kFocusLost:
            TakeFocusAway();
            break;
        case kHidden:
            Hide();
            break;
        case kReinstalled:
            // The tool learns of its new installation from its next event.
            Install(c.bit);
            Move({55, 25});
            break;
        }
        EXPECT_TRUE(WindowShowsBacking());
        // The gesture is gone: the next press starts a new one.
        Release({50, 20});
        // A double click on an idle tool leaves too few points for a polyline or polygon. If (10,
        // 10) or (40, 30) had survived the abort, it would complete an item and a report would
        // appear.
        DoubleClick({60, 60}, At());
        Move({70, 70});
        EXPECT_TRUE(Reported().empty());
        // The double click and the move may have begun a new gesture, which is dropped here so
        // that the next row starts idle.
        TakeFocusAway();
    }
}

} // namespace
} // namespace vesk::testing
