/*
 * Holds the window layer to its rules under a headless host: subclassing, destruction, class
 * names, frame arithmetic, show states, focus, scroll bars and parenting. The fixture registers
 * the test classes and gives them a procedure that appends messages to one process-wide log before
 * doing the default. A test acts through the window functions, pumps where a message is posted,
 * and then reads the log, so it clears creation traffic first, mostly with Settle, to make exact
 * counts hold. The framebuffer tests at the end use the buffer object alone, without a window or
 * the fixture.
 */
#include "win_fixture.h"

#include "platform/win/framebuffer.h"
#include "platform/win/timer.h"

#include <algorithm>

namespace vesk::win::testing {
namespace {

using WindowTest = WinTest;

// Window procedures are plain function pointers and cannot carry state, so the hook finds the
// procedure to chain to, and its counter, in globals.
WndProc gSaved = nullptr;
int gHookCalls = 0;

// An adopting procedure: does its own work, then hands on to the saved one.
LResult HookProc(Hwnd h, std::uint32_t m, WParam w, LParam l) {
    if (m == WM_USER) ++gHookCalls;
    return CallWindowProc(gSaved, h, m, w, l);
}

TEST_F(WindowTest, SubclassingChainsToTheSavedProcedureAndRestoringIt) {
    Hwnd a = Make();
    Settle();
    gHookCalls = 0;
    gSaved = reinterpret_cast<WndProc>(
        SetWindowLongPtr(a, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(&HookProc)));
    ASSERT_EQ(gSaved, &LoggingProc);
    EXPECT_EQ(GetWindowProc(a), &HookProc);

    SendMessage(a, WM_USER, 1, 0);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(Only(WM_USER).size(), 1u) << "the saved procedure ran too";

    // With the hook removed, the second WM_USER leaves the counter at 1 while the log grows to 2.
    EXPECT_EQ(SetWindowProc(a, gSaved), &HookProc);
    SendMessage(a, WM_USER, 2, 0);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(Only(WM_USER).size(), 2u);
    EXPECT_EQ(SetWindowProc(a, nullptr), nullptr) << "no procedure is refused";
    EXPECT_EQ(GetWindowProc(a), &LoggingProc);
}

TEST_F(WindowTest, DestroyEndsTimersCaptureAndFocusAndTheIdIsNeverReused) {
    Hwnd parent = Make();
    Hwnd child = MakeChild(parent, 0, 0, 10, 10);
    SetTimer(parent, 1, 10);
    SetTimer(child, 1, 10);
    SetCapture(child);
    SetFocus(child);
    Settle();

    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_FALSE(NextTimerDueMs().has_value());
    const auto destroys = Only(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].hwnd, parent) << "the parent hears first";
    EXPECT_EQ(destroys[1].hwnd, child);

    // 100 ms is ten periods of the 10 ms timers, so a survivor would tick in the Pump below.
    host.Advance(100);
    Log().clear();
    EXPECT_EQ(Pump(), 0) << "no tick for a destroyed window";
    EXPECT_EQ(SetTimer(parent, 1, 10), 0u);
    EXPECT_EQ(SetCapture(parent), 0u);
    EXPECT_EQ(GetCapture(), 0u);

    Hwnd next = Make();
    EXPECT_NE(next, parent);
    EXPECT_NE(next, child);
    // Window ids grow, so a handle kept from a destroyed window does not come to mean a newer one.
    EXPECT_GT(next, child);
}

TEST_F(WindowTest, CloseDestroysByDefault) {
    Hwnd a = Make();
    Settle();
    ASSERT_TRUE(InjectClose(a));
    EXPECT_TRUE(IsWindow(a)) << "closing is posted";
    Pump();
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(WindowTest, ClassesAreNamedIgnoringCaseAndHeldByTheirWindows) {
    WndClass cls;
    cls.name = u"testclass";
    cls.proc = LoggingProc;
    EXPECT_EQ(RegisterClass(cls), 0) << "the name is taken";
    Hwnd a = Make();
    // The refused registration left the fixture's class as it was, with its own style.
    EXPECT_EQ(GetClassStyle(a), CS_DBLCLKS);
    EXPECT_FALSE(UnregisterClass(u"TESTCLASS")) << "a window still uses it";
    DestroyWindow(a);
    EXPECT_TRUE(UnregisterClass(u"TESTCLASS"));
    EXPECT_EQ(CreateWindowEx(0, u"TestClass", u"", 0, 0, 0, 1, 1, 0), 0u);
}

TEST_F(WindowTest, FramesClientAreasAndCoordinateMapping) {
    const ScreenMetrics& m = GetScreenMetrics();
    Rect want{100, 50, 100 + 300, 50 + 200}; // client on the screen
    Rect outer = want;
    // Grows the wanted client rectangle to the outer one, so that a window created from outer has
    // its client area at (100, 50) with 300 x 200.
    ASSERT_TRUE(AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, false, 0));
    EXPECT_EQ(outer.top, 50 - m.frame - m.caption);
    Hwnd top = CreateWindowEx(0, u"TestClass", u"Title", WS_OVERLAPPEDWINDOW, outer.left, outer.top,
                              outer.Width(), outer.Height(), 0);
    Rect client;
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(client, (Rect{0, 0, 300, 200}));
    Point p{0, 0};
    ClientToScreen(top, &p);
    EXPECT_EQ(p, (Point{100, 50}));

    // A bordered child with scroll bars, placed in the parent's client area.
    Hwnd child = CreateWindowEx(0, u"TestClass", u"", WS_CHILD | WS_BORDER | WS_VSCROLL, 10, 20,
                                100, 80, top, 1);
    ASSERT_TRUE(GetClientRect(child, &client));
    // The border comes off both sides, the vertical bar off the width alone.
    EXPECT_EQ(client, (Rect{0, 0, 100 - 2 * m.border - m.vscrollWidth, 80 - 2 * m.border}));
    Point q{5, 5};
    ASSERT_EQ(MapWindowPoints(child, top, &q, 1) != 0, true);
    // The child's client origin lies one border inside its window corner at (10, 20), so 5 becomes
    // 15 plus the border across and 25 plus the border down.
    EXPECT_EQ(q, (Point{5 + 10 + m.border, 5 + 20 + m.border}));
    Point s{105 + 10 + m.border, 55 + 20 + m.border};
    ScreenToClient(child, &s);
    EXPECT_EQ(s, (Point{5, 5}));
    Rect wr;
    GetWindowRect(child, &wr);
    // The outer rectangle in screen coordinates, border included: it starts at 100 + 10 = 110 and
    // 50 + 20 = 70 and reaches 100 and 80 further.
    EXPECT_EQ(wr, (Rect{110, 70, 210, 150}));
    Point untouched{1, 1};
    EXPECT_EQ(MapWindowPoints(child, 0xBADu, &untouched, 1), 0);
    EXPECT_EQ(untouched, (Point{1, 1})) << "a missing window maps nothing";
    EXPECT_EQ(GetWindowLongPtr(child, GWL_ID), 1);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
}

TEST_F(WindowTest, MovingAndSizingReportNewClientSizeAndKeepTheFramebuffer) {
    Hwnd a = Make(40, 30);
    Settle();
    Framebuffer* fb = GetWindowFramebuffer(a);
    ASSERT_NE(fb, nullptr);
    ASSERT_EQ(fb->width, 40);
    // Pixel (5, 5) lies inside both 40 x 30 and 60 x 10, so it has to survive the resize.
    fb->Row(5)[5] = 0xFF123456u;

    ASSERT_TRUE(InjectResize(a, 60, 10));
    const auto sizes = Only(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(sizes[0].l)), 60);
    EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(sizes[0].l)), 10);
    EXPECT_EQ(GetWindowFramebuffer(a), fb) << "the lookup is stable";
    EXPECT_EQ(fb->width, 60);
    EXPECT_EQ(fb->height, 10);
    EXPECT_EQ(fb->stride, 240);
    EXPECT_EQ(fb->Row(5)[5], 0xFF123456u) << "the overlap is kept";

    Log().clear();
    MoveWindow(a, -30, 7, 60, 10, true);
    const auto moves = Only(WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    // The position is packed in 16-bit halves; read unsigned, -30 would come out as 65506.
    EXPECT_EQ(GetXLParam(moves[0].l), -30) << "origins are signed";
    EXPECT_EQ(GetYLParam(moves[0].l), 7);
    EXPECT_TRUE(Only(WM_SIZE).empty()) << "a move alone does not size";
    EXPECT_EQ(GetWindowFramebuffer(0xBADu), nullptr);
}

TEST_F(WindowTest, ShowStatesPlacementTopMostAndTitles) {
    Hwnd a = CreateWindowEx(0, u"TestClass", u"first", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0);
    EXPECT_FALSE(IsWindowVisible(a));
    // ShowWindow returns whether the window was visible before, hence false here and true for
    // SW_HIDE at the end.
    EXPECT_FALSE(ShowWindow(a, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(GetActiveWindow(), a);

    ShowWindow(a, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(a));
    Rect r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r, (Rect{0, 0, 1920, 1080}));
    WindowPlacement wp;
    ASSERT_TRUE(GetWindowPlacement(a, &wp));
    EXPECT_EQ(wp.showCmd, SW_SHOWMAXIMIZED);
    // The placement keeps the unmaximized rectangle, 10 + 300 = 310 by 20 + 200 = 220, and
    // SW_RESTORE below returns to it even after the minimize.
    EXPECT_EQ(wp.normalPosition, (Rect{10, 20, 310, 220}));

    ShowWindow(a, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    GetClientRect(a, &r);
    EXPECT_TRUE(r.Empty());
    ShowWindow(a, SW_RESTORE);
    GetWindowRect(a, &r);
    EXPECT_EQ(r, (Rect{10, 20, 310, 220}));

    wp.showCmd = SW_SHOWNORMAL;
    wp.normalPosition = {0, 200, 594, 620};
    ASSERT_TRUE(SetWindowPlacement(a, wp));
    GetWindowRect(a, &r);
    EXPECT_EQ(r, wp.normalPosition);

    EXPECT_TRUE(SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(IsTopMost(a));
    GetWindowRect(a, &r);
    EXPECT_EQ(r, wp.normalPosition) << "top-most neither moves nor sizes";
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(IsTopMost(a));

    EXPECT_EQ(GetWindowText(a), u"first");
    EXPECT_TRUE(SetWindowText(a, u"Réseau – vue"));
    EXPECT_EQ(GetWindowText(a), u"Réseau – vue");
    EXPECT_TRUE(ShowWindow(a, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(a));
}

TEST_F(WindowTest, FocusActivationAndCaptureNotifyBothSides) {
    Hwnd a = Make();
    Hwnd b = Make();
    Settle();
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    // Activation messages are not counted, as LoggingProc leaves them out of the log.
    ASSERT_EQ(Log().size(), 2u);
    // Both sides are told the other's handle in wParam, the loser first. Seen's comparison ignores
    // time, so the last 0 is a filler.
    EXPECT_EQ(Log()[0], (Seen{a, WM_KILLFOCUS, b, 0, 0}));
    EXPECT_EQ(Log()[1], (Seen{b, WM_SETFOCUS, a, 0, 0}));
    EXPECT_EQ(GetActiveWindow(), b);

    Log().clear();
    SetCapture(a);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], (Seen{a, WM_CAPTURECHANGED, 0, static_cast<LParam>(b), 0}));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(WindowTest, ScrollStateClampsAndTellsTheHostOnlyWhenAskedToRedraw) {
    Hwnd a = Make();
    EXPECT_TRUE(SetScrollRange(a, SB_HORZ, 0, 10, true));
    EXPECT_TRUE(SetScrollRange(a, SB_VERT, 0, 4, false));
    // Two ranges were set, but the vertical one passed false for redraw, so the host heard once.
    EXPECT_EQ(host.scrollChanges.size(), 1u);
    // Returns the former position, 0, while 25 is pulled back to the range's end, 10.
    EXPECT_EQ(SetScrollPos(a, SB_HORZ, 25, true), 0);
    EXPECT_EQ(GetScrollPos(a, SB_HORZ), 10);
    SetScrollPos(a, SB_VERT, -3, true);
    EXPECT_EQ(GetScrollPos(a, SB_VERT), 0);
    SetScrollPos(a, SB_HORZ, 8, true);
    SetScrollRange(a, SB_HORZ, 0, 5, true);
    EXPECT_EQ(GetScrollPos(a, SB_HORZ), 5) << "a smaller range pulls the position in";
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(a, SB_HORZ, &lo, &hi));
    EXPECT_EQ(hi, 5);
    EXPECT_FALSE(SetScrollRange(a, SB_HORZ, 5, 0, true));
    EXPECT_FALSE(SetScrollRange(0xBADu, SB_HORZ, 0, 5, true));

    ScrollInfo si;
    si.mask = SIF_ALL;
    si.min = 0;
    si.max = 99;
    si.page = 10;
    si.pos = 95;
    // The last position is max - page + 1: 99 - 10 + 1 = 90, so 95 is cut to 90.
    EXPECT_EQ(SetScrollInfo(a, SB_VERT, si, false), 90) << "the page's end stays in range";
}

TEST_F(WindowTest, ForgedParentsAndCyclesAreRefused) {
    Hwnd a = Make();
    Hwnd b = MakeChild(a, 0, 0, 5, 5);
    EXPECT_EQ(CreateWindowEx(0, u"TestClass", u"", WS_CHILD, 0, 0, 5, 5, 0xBADu), 0u);
    EXPECT_EQ(CreateWindowEx(0, u"TestClass", u"", WS_CHILD, 0, 0, 5, 5, 0), 0u);
    // Putting a under its own child would make a loop in the parent chain.
    EXPECT_EQ(SetParent(a, b), 0u);
    EXPECT_EQ(GetParent(a), 0u);
    EXPECT_EQ(SetParent(b, 0xBADu), 0u);
    EXPECT_EQ(GetParent(b), a);
}

} // namespace
} // namespace vesk::win::testing

namespace vesk::win {
namespace {

// A size from a file must not make a backing the process cannot hold.
TEST(FramebufferTest, ABackingStopsAtItsLargestSideWhateverTheWindowAsks) {
    Framebuffer f;
    // The sides are limited one by one: 100000 is cut while 3 stays, and below a negative width
    // becomes 0.
    f.Resize(100000, 3);
    EXPECT_EQ(f.width, Framebuffer::kMaxSide);
    EXPECT_EQ(f.height, 3);
    EXPECT_EQ(f.stride, Framebuffer::kMaxSide * 4);
    f.Resize(-5, 2000000000);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.height, Framebuffer::kMaxSide);
}

// Deferred pixels come when first needed, at the size then; from then on a resize keeps the
// overlap. Pixels not deferred come at once, as a copy made by resizing needs them.
TEST(FramebufferTest, DeferredPixelsAreMadeWhiteWhenFirstNeeded) {
    Framebuffer copy;
    copy.Resize(2, 2);
    EXPECT_EQ(copy.pixels.size(), 4u);

    Framebuffer f;
    f.deferred = true;
    f.Resize(3000, 2000);
    // While deferred, a resize makes no pixels, so 3000 x 2000 takes no buffer and the first use
    // makes 5 x 3 = 15.
    f.Resize(5, 3);
    EXPECT_TRUE(f.pixels.empty());
    f.MakePixels();
    ASSERT_EQ(f.pixels.size(), 15u);
    EXPECT_TRUE(std::ranges::all_of(f.pixels, [](std::uint32_t p) { return p == 0xFFFFFFFFu; }));
    f.Row(1)[1] = 0xFF000000u;
    // A second call must leave written pixels alone; the black one set above is still there after
    // the resize.
    f.MakePixels();
    f.Resize(6, 3);
    EXPECT_EQ(f.Row(1)[1], 0xFF000000u);
    EXPECT_EQ(f.Row(2)[5], 0xFFFFFFFFu);
}

// Large buffers live in mappings of their own, small ones on the heap: growing from one to the
// other and back keeps the overlap each time, and a large buffer comes white and whole.
TEST(FramebufferTest, ResizesBetweenSmallAndLargeBuffersKeepTheOverlap) {
    Framebuffer f;
    f.Resize(4, 4);
    f.Row(3)[3] = 0xFF112233u;
    for (const auto& [w, h] : {std::pair{2000, 2000}, {1000, 700}, {4, 4}, {1500, 1501}}) {
        f.Resize(w, h);
        ASSERT_EQ(f.pixels.size(), static_cast<std::size_t>(w) * h);
        EXPECT_EQ(f.Row(3)[3], 0xFF112233u) << w << " x " << h;
        // At 4 x 4 the last pixel is (3, 3), the marked one itself; at the larger sizes it is new
        // or was never written, so white.
        EXPECT_EQ(f.Row(h - 1)[w - 1], w > 4 ? 0xFFFFFFFFu : 0xFF112233u) << w << " x " << h;
    }
}

} // namespace
} // namespace vesk::win
