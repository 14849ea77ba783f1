// The pan and zoom tools driven by gestures: clicks halving and doubling the extent around the
// clicked point, boxes, the continuous zoom-out, pan steps limited in time, other buttons,
// aborts, cursors, and no rubber band left on the window.
#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Plays mouse gestures on the pan and zoom tools and compares the part of the world the space
// shows before and after. A test installs a tool by its bit with FSetDefaultEventProcedure, keeps
// a View from Shown, sends the press, moves and release, and checks the new extent with ExpectView
// or by its width. WorldAt ties a pixel to a world point, to prove that a zoom keeps the pressed
// point in place. WindowShowsBacking tells whether a band or line is still drawn over the window's
// content. Preferences must be set before the gesture that is to use them.
struct View {
    double left, right, bottom, top;
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

class ViewToolTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        Node(30, 30);
        Node(70, 60);
        FCreateLink(FOriginNode, Node(20, 80), FExtremityNode, Node(80, 20), 0);
        Redraw();
    }
    // The attributes run right, left, top, bottom from 1200 to 1203, so each pair is read in
    // swapped order to fit View's left, right, bottom, top.
    View Shown() const {
        return {Attribute(space_, 1201), Attribute(space_, 1200), Attribute(space_, 1203),
                Attribute(space_, 1202)};
    }
    // The world point under a pixel now.
    Point WorldAt(win::Point px) const {
        // The conversion uses the view of the moment: the same pixel gives another point after a
        // zoom or pan, so callers take the point before the gesture and again after it.
        Point p{};
        FConvertPixelToPoint(space_, px.x, px.y, &p.x, &p.y);
        return p;
    }
    // A tolerance of 0 demands exactly equal bounds, which is how the tests state that a gesture
    // left the view alone.
    void ExpectView(const View& v, const View& expected, double tolerance, const char* what) {
        EXPECT_NEAR(v.left, expected.left, tolerance) << what;
        EXPECT_NEAR(v.right, expected.right, tolerance) << what;
        EXPECT_NEAR(v.bottom, expected.bottom, tolerance) << what;
        EXPECT_NEAR(v.top, expected.top, tolerance) << what;
    }
};

TEST_F(ViewToolTest, ZoomClicksScaleTheExtentAroundTheClickedPoint) {
    struct Case {
        const char* what;
        int bit;
        int ratePreference; // 0: none; else the rate in hundredths
        double factor;
    };
    // Zooming in multiplies the extent by the rate and zooming out divides by it: 0.25 gives 0.25
    // and 1 / 0.25 = 4. Rates of zero or less give the same factors as no preference at all, 0.5
    // and 2.
    const Case cases[] = {
        {"zoom in", 0x1000000, 0, 0.5},
        {"zoom out", 0x2000000, 0, 2.0},
        {"zoom in at a quarter", 0x1000000, 25, 0.25},
        {"zoom out at a quarter", 0x2000000, 25, 4.0},
        {"zoom in, rate zero", 0x1000000, -100, 0.5},
        {"zoom out, negative rate", 0x2000000, -50, 2.0},
    };
    for (const Case& c : cases) {
        // Undoes the previous case's zoom. For a factor of 4 the view is then narrowed to 37.5 to
        // 62.5, 25 wide, so that the zoom out ends at 100.
        FResetSpace(space_);
        Wait();
        // Zooming out starts from a view the factor fits in.
        if (c.factor > 1)
            FZoomIn(space_, 50 - 50 / c.factor, 50 + 50 / c.factor, 50 - 50 / c.factor,
                    50 + 50 / c.factor, 0);
        win::Pump();
        // Since 0 already means no preference, -100 encodes a rate of 0.0; other values are
        // divided by 100, so -50 sets -0.5.
        if (c.ratePreference != 0)
            FSetEventProcedurePreference(c.bit, FZoomRate,
                                         c.ratePreference == -100 ? 0.0 : c.ratePreference / 100.0);
        FSetDefaultEventProcedure(space_, c.bit);
        const View before = Shown();
        const win::Point at{70, 90};
        const Point clicked = WorldAt(at);
        PressPixel(at);
        ReleasePixel(at);
        const View after = Shown();
        EXPECT_NEAR(after.Width(), before.Width() * c.factor, 1e-6) << c.what;
        EXPECT_NEAR(after.Height(), before.Height() * c.factor, 1e-6) << c.what;
        // The clicked point keeps its place on the screen.
        const Point now = WorldAt(at);
        // Allows a 200th of the new extent: zooming in from 100 to 50 wide leaves 0.25 of room.
        EXPECT_NEAR(now.x, clicked.x, before.Width() * c.factor / 200) << c.what;
        EXPECT_NEAR(now.y, clicked.y, before.Height() * c.factor / 200) << c.what;
        EXPECT_EQ(Cursor(), c.bit == 0x1000000 ? 12 : 13) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
        // The entry would otherwise outlast this case and still apply to the tool's bit in a later
        // one.
        FUnsetEventProcedurePreference(c.bit, FZoomRate);
    }
}

TEST_F(ViewToolTest, AZoomInDragZoomsOntoTheBoxAndAFlatDragCountsAsAClick) {
    FSetDefaultEventProcedure(space_, 0x1000000);
    // The box is 40 wide and 20 high around (40, 30). Its height grows to 40 to match the window,
    // which gives 20 to 60 across and 10 to 50 up.
    Drag({20, 20}, {{40, 30}, {60, 40}});
    EXPECT_TRUE(WindowShowsBacking());
    // The box keeps the window's shape around its centre.
    ExpectView(Shown(), {20, 60, 10, 50}, 0.5, "box");

    FResetSpace(space_);
    Wait();
    Press({20, 20});
    Move({50, 40});
    EXPECT_FALSE(WindowShowsBacking()) << "the box is on the window while dragging";
    Move({50, 20});
    EXPECT_TRUE(WindowShowsBacking()) << "a move back to the press's y hides it";
    // The pointer is 30 units from the press in x but level with it in y, so the box has no height
    // and the release halves the extent from 100 to 50.
    Release({50, 20});
    EXPECT_NEAR(Shown().Width(), 50, 1e-6) << "a click";
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(ViewToolTest, ZoomOutFollowsTheDistanceDraggedFromThePress) {
    FSetDefaultEventProcedure(space_, 0x2000000);
    const View atPress = Shown();
    const win::Point press{100, 100};
    const Point pressed = WorldAt(press);
    PressPixel(press);
    // The factor fits 1 + distance / 50: here the distance is sqrt(30 * 30 + 40 * 40) = 50, which
    // gives 2, and the 10 pixels of the next move give 1.2.
    MovePixel({130, 140}); // 50 pixels away: twice the extent
    EXPECT_NEAR(Shown().Width(), 2 * atPress.Width(), 1e-6);
    EXPECT_NEAR(WorldAt(press).x, pressed.x, 1.0) << "the pressed point stays in place";
    EXPECT_FALSE(WindowShowsBacking()) << "the line is on the window";
    // Scaling the view already on screen would give 2 * 1.2 = 2.4 times the width instead.
    MovePixel({110, 100});
    EXPECT_NEAR(Shown().Width(), 1.2 * atPress.Width(), 1e-6) << "always from the press's view";
    MovePixel(press);
    ExpectView(Shown(), atPress, 1e-6, "back at the press");
    // The release is on the press's pixel, where a plain click would double the extent; the moves
    // in between have already made it a drag.
    ReleasePixel(press);
    ExpectView(Shown(), atPress, 1e-6, "a drag is no click");
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(ViewToolTest, OtherButtonsAndAbortedGesturesLeaveTheView) {
    FSetDefaultEventProcedure(space_, 0x1000000);
    const View start = Shown();
    Click({40, 40}, {.button = win::MouseButton::Right});
    Click({40, 40}, {.button = win::MouseButton::Middle});
    ExpectView(Shown(), start, 0, "other buttons");

    Press({20, 20});
    Move({60, 40});
    EXPECT_FALSE(WindowShowsBacking());
    // The release that follows would zoom onto the box if the gesture were still alive.
    LoseFocus();
    EXPECT_TRUE(WindowShowsBacking()) << "the box goes with the focus";
    Release({60, 40});
    ExpectView(Shown(), start, 0, "aborted zoom-in");

    FSetDefaultEventProcedure(space_, 0x2000000);
    Press({50, 50});
    Move({70, 50});
    // Zooming out changes the view during the drag, so the abort is measured against the zoomed
    // view, not the one at the press.
    const View zoomed = Shown();
    Hide();
    EXPECT_TRUE(WindowShowsBacking()) << "the line goes when the window hides";
    win::ShowWindow(hwnd_, win::SW_SHOW);
    Release({70, 50});
    ExpectView(Shown(), zoomed, 0, "no click after the abort");
}

TEST_F(ViewToolTest, PanStepsComeOncePer121MillisecondsWithTheChosenButton) {
    FSetEventProcedurePreference(0x800000, FMouseButton, 3);
    FSetDefaultEventProcedure(space_, 0x800000);
    const Record* window = SpaceWindowRecord(R(space_));
    // Used as pixels per world unit. Pixel y grows downwards and world y upwards, so c is negative
    // and the checks below divide by -c.
    const double a = RecGetDouble(window, A_NUMFEN_A), c = RecGetDouble(window, A_NUMFEN_C);
    const View start = Shown();
    const Input right{.button = win::MouseButton::Right};

    // The left button does nothing now.
    PressPixel({100, 100}, {.at = 1000});
    // A full second after the press, so the time limit cannot be what holds the pan back.
    MovePixel({150, 150}, {.at = 2000});
    ReleasePixel({150, 150}, {.at = 2100});
    ExpectView(Shown(), start, 0, "left drag");
    EXPECT_EQ(Cursor(), 11);

    struct Step {
        win::Point pixel;
        std::uint64_t at;
        double dxPixels, dyPixels; // the move since the start the view shows afterwards
    };
    // With the press at 3000, the move at 3121 is 121 ms later and pans. The one at 3200 is only
    // 79 ms after that step and is held back; 3242 is 121 ms after it and pans to the full 60 and
    // 30 pixels.
    const Step steps[] = {
        {{110, 95}, 3050, 0, 0},   // within 120 ms of the press
        {{140, 80}, 3121, 40, 20}, // catches the whole way up
        {{150, 80}, 3200, 40, 20}, {{160, 70}, 3242, 60, 30},
        {{160, 70}, 3400, 60, 30}, // the same pixel
    };
    PressPixel({100, 100}, {.button = right.button, .at = 3000});
    for (const Step& s : steps) {
        MovePixel(s.pixel, {.button = right.button, .at = s.at});
        const View v = Shown();
        // Compared with the view at the start and not the previous step, so an error that added up
        // over the steps would show. Dragging right lowers both left and right.
        EXPECT_NEAR(v.left, start.left - s.dxPixels / a, 1e-9) << s.at;
        EXPECT_NEAR(v.right, start.right - s.dxPixels / a, 1e-9) << s.at;
        EXPECT_NEAR(v.bottom, start.bottom - s.dyPixels / -c, 1e-9) << s.at;
        EXPECT_NEAR(v.top, start.top - s.dyPixels / -c, 1e-9) << s.at;
    }
    ReleasePixel({160, 70}, {.button = right.button, .at = 3500});
    // The pointer returns to the press's pixel long after the last step; a pan still running would
    // bring the view back to its start.
    MovePixel({100, 100}, {.button = right.button, .at = 4000});
    EXPECT_NEAR(Shown().left, start.left - 60 / a, 1e-9) << "released";
    EXPECT_TRUE(WindowShowsBacking());
}

} // namespace
} // namespace vesk::testing
