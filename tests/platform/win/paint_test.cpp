/*
 * Checks how invalid areas are collected, clipped, painted and cleared. InvalidateRect adds to a
 * window's update region, and Pump or UpdateWindow then sends WM_PAINT while something is invalid
 * and the window is visible. BeginPaint hands the handler the region that is left, and after the
 * paint the window is valid again. One test swaps in its own paint handler and reads the regions
 * it saw from the globals below.
 */
#include "win_fixture.h"

#include "platform/win/paint.h"

namespace vesk::win::testing {
namespace {

using PaintTest = WinTest;

// The backing covers the left 100 columns; the handler copies it, validates
// it, and then fills what is still invalid, as the engine's paint does.
Region gFilled;
Region gSeenAtStart;

// The order of calls is the point here. The update region is read before ValidateRect shrinks it,
// and ValidateRect comes before BeginPaint so that the paint region leaves out the backing.
LResult BackingPainter(Hwnd h, std::uint32_t m, WParam w, LParam l) {
    if (m != WM_PAINT) return LoggingProc(h, m, w, l);
    GetUpdateRgn(h, &gSeenAtStart);
    Rect backing{0, 0, 100, 100};
    ValidateRect(h, &backing);
    PaintStruct ps;
    BeginPaint(h, &ps);
    gFilled = ps.region;
    EndPaint(h, ps);
    return 0;
}

TEST_F(PaintTest, BeginPaintClipsToTheRegionStillInvalid) {
    Hwnd a = Make(200, 100);
    Settle();
    SetWindowProc(a, BackingPainter);
    host.presented.clear();

    Rect r1{50, 10, 150, 20}; // half over the backing
    Rect r2{10, 50, 20, 60};  // wholly over it
    InvalidateRect(a, &r1, false);
    InvalidateRect(a, &r2, false);
    Pump();

    Region expectStart(r1);
    expectStart.Add(r2);
    EXPECT_EQ(gSeenAtStart, expectStart);
    // The first rectangle runs from column 50 to 150 and keeps only the part from 100 on. The
    // second ends at column 20, inside the backing, and drops out entirely.
    EXPECT_EQ(gFilled, Region(Rect{100, 10, 150, 20}));
    Rect left;
    EXPECT_FALSE(GetUpdateRect(a, &left)) << "all valid after the paint";
    // The host is shown only the area between BeginPaint and EndPaint, not the part that was
    // validated before.
    ASSERT_EQ(host.presented.size(), 1u);
    EXPECT_EQ(host.presented[0].second, (Rect{100, 10, 150, 20}));
}

TEST_F(PaintTest, InvalidationIsClippedToTheClientAndPaintsOnlyVisibleWindows) {
    Hwnd a = Make(50, 40);
    Hwnd hidden = CreateWindowEx(0, u"TestClass", u"", WS_POPUP, 0, 0, 10, 10, 0);
    Settle();
    Rect big{-10, -10, 500, 20};
    InvalidateRect(a, &big, false);
    Rect u;
    ASSERT_TRUE(GetUpdateRect(a, &u));
    // The rectangle from (-10, -10) to (500, 20) is cut to the 50 by 40 client area, which leaves
    // 50 columns and 20 rows.
    EXPECT_EQ(u, (Rect{0, 0, 50, 20}));
    InvalidateRect(hidden, nullptr, false);
    Pump();
    ASSERT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_EQ(Only(WM_PAINT)[0].hwnd, a);
    EXPECT_TRUE(GetUpdateRect(hidden, &u)) << "kept until it is shown";
    ShowWindow(hidden, SW_SHOWNA);
    Pump();
    EXPECT_EQ(Only(WM_PAINT).size(), 2u);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid) {
    Hwnd a = Make(50, 40);
    Settle();
    // With nothing invalid the call still succeeds, but sends no message.
    EXPECT_TRUE(UpdateWindow(a));
    EXPECT_TRUE(Log().empty());
    Rect r{0, 0, 5, 5};
    InvalidateRect(a, &r, false);
    PostMessage(a, WM_USER, 0, 0);
    UpdateWindow(a);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].msg, WM_PAINT) << "before the posted message";
}

LResult IgnoresPaint(Hwnd, std::uint32_t, WParam, LParam) {
    return 0;
}

TEST_F(PaintTest, AProcedureThatIgnoresPaintDoesNotHangThePump) {
    Hwnd a = Make(50, 40);
    SetWindowProc(a, IgnoresPaint);
    InvalidateRect(a, nullptr, false);
    // The handler never validates its window, so a queue that asked again for as long as something
    // is invalid would not end. One paint is delivered and no work stays pending.
    EXPECT_EQ(Pump(), 1);
    EXPECT_FALSE(HasPendingWork());
}

TEST_F(PaintTest, GrowingInvalidatesTheNewStripOrAllForRedrawClasses) {
    Hwnd plain = Make(50, 40, WS_POPUP, 0, 0, u"PlainClass");
    Pump();
    InjectResize(plain, 60, 40);
    Region u;
    GetUpdateRgn(plain, &u);
    // Only the ten new columns, 50 to 60, need paint, as the old content stays usable.
    EXPECT_EQ(u, Region(Rect{50, 0, 60, 40}));

    WndClass cls;
    cls.name = u"Redraw";
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.proc = LoggingProc;
    RegisterClass(cls);
    Hwnd redraw = Make(50, 40, WS_POPUP, 0, 0, u"Redraw");
    Pump();
    // This window gets narrower, so there is no new strip, and still the redraw styles make all of
    // the remaining 40 by 40 pixels invalid.
    InjectResize(redraw, 40, 40);
    GetUpdateRgn(redraw, &u);
    EXPECT_EQ(u, Region(Rect{0, 0, 40, 40}));
}

} // namespace
} // namespace vesk::win::testing
