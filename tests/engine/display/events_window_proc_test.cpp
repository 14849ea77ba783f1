// The window procedure driven by injected input: the event blocks procedures receive, capture,
// closing windows, scroll ranges, the cursor window and the host-analysis exports.
#include "display/interaction/window_events.h"
#include "picking_support.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "store/event_dispatch.h"

namespace vesk::testing {
namespace {

// Whole blocks are stored by value, so they can be examined after the dispatch that passed them
// has ended.
std::vector<FEventBlock> g_blocks;
int Keep(FEventBlock* b, void*) {
    g_blocks.push_back(*b);
    return 0;
}
// Picks one kind and keeps the order of arrival. A single pump can deliver other kinds besides the
// one under test, so counting g_blocks directly is right only where nothing else is expected.
std::vector<FEventBlock> OfKind(int kind) {
    std::vector<FEventBlock> out;
    for (const FEventBlock& b : g_blocks)
        if (b.kind == kind) out.push_back(b);
    return out;
}

class WindowProcTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        // Created before the space is drawn, so that it is on display and can be picked at (50,
        // 50).
        node_ = FCreateNode(50.0, 50.0, FSymbol, u"#79", 0);
        space_ = DrawnSpace(0, 100, 0, 100, 101, 101, &number_);
        hwnd_ = FGetWindowHandle(number_);
        PlaceSpaceAsDrawn(space_);
        FAddEventProcedure(space_, 0xFFFF, 1, &Keep, nullptr);
        // Events that lie in no space go to the default space's procedures, so Keep is registered
        // there as well. An event goes to one of the two owners, which is why a single key press
        // still leaves one block.
        RegisterEventProcedure(GetDefaultSpace(), 0xFFFF, 1, &Keep, nullptr);
        win::Pump();
        // Drops the blocks that creating and drawing the window produced.
        g_blocks.clear();
    }
    // Asks the engine for the pixel, so the tests can name places in world coordinates whatever
    // the scale and the direction of the axes.
    win::Point Pixel(double x, double y) {
        int px = 0, py = 0;
        FConvertPointToPixel(space_, x, y, &px, &py);
        return {px, py};
    }
    // Press and release are both queued before the one pump, so the state between them cannot be
    // observed; a test that needs it injects the two itself.
    void Click(win::MouseButton button, win::Point at) {
        win::InjectMouseButton(hwnd_, button, true, at.x, at.y);
        win::InjectMouseButton(hwnd_, button, false, at.x, at.y);
        win::Pump();
    }

    void* node_ = nullptr;
    void* space_ = nullptr;
    int number_ = 0;
    win::Hwnd hwnd_ = 0;
};

TEST_F(WindowProcTest, AClickCarriesItsWorldPointAndWhatLiesThere) {
    const win::Point at = Pixel(50, 50);
    win::InjectMouseButton(hwnd_, win::MouseButton::Left, true, at.x, at.y);
    // Pumped before the release is injected, because the capture exists only while the button is
    // down.
    win::Pump();
    EXPECT_EQ(win::GetCapture(), hwnd_);
    win::InjectMouseButton(hwnd_, win::MouseButton::Left, false, at.x, at.y);
    win::Pump();
    EXPECT_EQ(win::GetCapture(), 0u);

    const std::vector<FEventBlock> presses = OfKind(F_EVENT_BUTTON_PRESSED);
    ASSERT_EQ(presses.size(), 1u);
    const FEventBlock& p = presses[0];
    EXPECT_EQ(p.space, space_);
    EXPECT_EQ(p.window, number_);
    EXPECT_EQ(p.windowHandle, hwnd_);
    // The point went through whole pixels and back, so it is compared to within one unit.
    EXPECT_NEAR(p.x, 50, 1.0);
    EXPECT_NEAR(p.y, 50, 1.0);
    EXPECT_EQ(p.pixelX, at.x);
    EXPECT_EQ(p.button, 1);
    EXPECT_EQ(p.state & 16, 16);
    EXPECT_EQ(p.picked, 1);
    EXPECT_EQ(p.pick.object, node_);
    EXPECT_EQ(p.pick.type, 2006);
    EXPECT_EQ(p.pick.net, net_);
    const std::vector<FEventBlock> releases = OfKind(F_EVENT_BUTTON_RELEASED);
    ASSERT_EQ(releases.size(), 1u);
    // The state word shows the buttons after the change: bit 16 is set in the press of the left
    // button and already clear in its release.
    EXPECT_EQ(releases[0].state & 16, 0);
    // Only the press looks for an object; the release at the same pixel reports none although the
    // node lies there.
    EXPECT_EQ(releases[0].picked, 0);
}

TEST_F(WindowProcTest, ButtonsAndKeysFillTheirFields) {
    // Well away from the node at (50, 50), so nothing is picked here.
    const win::Point at = Pixel(10, 90);
    Click(win::MouseButton::Right, at);
    // The second press, at the same pixel and with no time advanced, arrives as a double click.
    // Its button is 3 and its state bit 64, where the left button has 1 and 16.
    Click(win::MouseButton::Right, at);
    const std::vector<FEventBlock> doubles = OfKind(F_EVENT_DOUBLE_CLICKED);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].button, 3);
    EXPECT_EQ(doubles[0].state & 64, 64);
    EXPECT_EQ(doubles[0].picked, 0);

    struct Case {
        const char* what;
        std::function<void()> inject;
        int kind, key, character;
    };
    // A letter's key-down gives neither key nor character; the character 65 comes with the
    // separate character message, under key 1. Keys such as F5 and Escape have a key code of their
    // own and character 0.
    const Case cases[] = {
        {"F5", [&] { win::InjectKey(hwnd_, 0x74, true); }, F_EVENT_KEY_PRESSED, 27, 0},
        {"A down", [&] { win::InjectKey(hwnd_, 'A', true); }, F_EVENT_KEY_PRESSED, 0, 0},
        {"A up", [&] { win::InjectKey(hwnd_, 'A', false); }, F_EVENT_KEY_RELEASED, 0, 0},
        {"char A", [&] { win::InjectChar(hwnd_, u'A'); }, F_EVENT_KEY_PRESSED, 1, 65},
        {"Escape", [&] { win::InjectKey(hwnd_, 0x1B, true); }, F_EVENT_KEY_PRESSED, 43, 0},
        {"Home", [&] { win::InjectKey(hwnd_, 0x24, true); }, F_EVENT_KEY_PRESSED, 17, 0},
    };
    for (const Case& c : cases) {
        g_blocks.clear();
        c.inject();
        win::Pump();
        ASSERT_EQ(g_blocks.size(), 1u) << c.what;
        EXPECT_EQ(g_blocks[0].kind, c.kind) << c.what;
        EXPECT_EQ(g_blocks[0].key, c.key) << c.what;
        EXPECT_EQ(g_blocks[0].character, c.character) << c.what;
    }
    // Shift held shows in the state word.
    win::InjectKey(hwnd_, win::VK_SHIFT, true);
    // Drops the block of the Shift press itself, so that only the mouse move is examined.
    g_blocks.clear();
    win::InjectMouseMove(hwnd_, at.x, at.y);
    win::Pump();
    ASSERT_FALSE(OfKind(F_EVENT_MOUSE_MOVED).empty());
    EXPECT_EQ(OfKind(F_EVENT_MOUSE_MOVED)[0].state & 1, 1);
    // Released again, so that the held key does not show in the state word of later events.
    win::InjectKey(hwnd_, win::VK_SHIFT, false);
    win::Pump();
}

TEST_F(WindowProcTest, TheCaptureKeepsTheSpaceOutsideItsBacking) {
    const win::Point at = Pixel(50, 50);
    win::InjectMouseButton(hwnd_, win::MouseButton::Left, true, at.x, at.y);
    // Queued behind the press, so the capture is already set when this move is handled.
    win::InjectMouseMove(hwnd_, 500, 500);
    win::Pump();
    const std::vector<FEventBlock> moves = OfKind(F_EVENT_MOUSE_MOVED);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].space, space_) << "the last located space, while captured";
    // The world point is carried on past the space's limit of 100 instead of being clamped to it.
    EXPECT_GT(moves[0].x, 100.0);
    win::InjectMouseButton(hwnd_, win::MouseButton::Left, false, 500, 500);
    g_blocks.clear();
    // The release is still queued in front of this move, so the capture has ended when the move is
    // handled, and (500, 500) then belongs to no space.
    win::InjectMouseMove(hwnd_, 500, 500);
    win::Pump();
    ASSERT_EQ(OfKind(F_EVENT_MOUSE_MOVED).size(), 1u);
    EXPECT_EQ(OfKind(F_EVENT_MOUSE_MOVED)[0].space, nullptr);
}

// One entry for each close request seen: whether the block's space was still a record at that
// moment. The size therefore also shows that the request came exactly once.
std::vector<bool> g_space_alive;
int CloseSeen(FEventBlock* b, void*) {
    if (b->kind == F_EVENT_CLOSE_REQUESTED)
        g_space_alive.push_back(IsRecordOfType(T_ESPACE, b->space));
    return 0;
}

TEST_F(WindowProcTest, ClosingOwnWindowsTellsTheirSpacesFirstAndAdoptedOnesKeepTheirs) {
    FAddEventProcedure(space_, F_EVENT_CLOSE_REQUESTED, 2, &CloseSeen, nullptr);
    g_space_alive.clear();
    win::InjectClose(hwnd_);
    win::Pump();
    EXPECT_EQ(g_space_alive, (std::vector<bool>{true}));
    EXPECT_FALSE(IsRecordOfType(T_ESPACE, space_));
    EXPECT_FALSE(win::IsWindow(hwnd_));
    EXPECT_EQ(GetEngineWindowHandle(number_), 0u);
    EXPECT_EQ(VerifyStore({}), "");

    // Static because the window procedure below is a lambda without captures.
    static int hostCloses = 0;
    const win::Hwnd host = HostWindow(100, 100);
    win::SetWindowProc(host, [](win::Hwnd h, std::uint32_t m, win::WParam w, win::LParam l) {
        if (m == win::WM_CLOSE) {
            ++hostCloses;
            // Returns without calling DefWindowProc, which would destroy the window; the host has
            // to survive its own close for the checks below.
            return win::LResult{0};
        }
        return win::DefWindowProc(h, m, w, l);
    });
    ASSERT_EQ(FCreateWindow(3, FExternalWindow, host, 0), 3);
    void* adopted = FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, 3, 0);
    FDisplayNet(nullptr, adopted, 0);
    FAddEventProcedure(adopted, F_EVENT_CLOSE_REQUESTED, 2, &CloseSeen, nullptr);
    g_space_alive.clear();
    // Set back just before the close, so that only this one is counted.
    hostCloses = 0;
    win::InjectClose(host);
    win::Pump();
    EXPECT_EQ(hostCloses, 1) << "the host's own close runs after the events";
    EXPECT_EQ(g_space_alive, (std::vector<bool>{true}));
    EXPECT_TRUE(IsRecordOfType(T_ESPACE, adopted));
    EXPECT_TRUE(win::IsWindow(host));
    // The engine lets go of the window before the host destroys it.
    FDeleteWindow(3);
    win::DestroyWindow(host);
}

TEST_F(WindowProcTest, ScrollRangesCountStepsOfTwentyPixels) {
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 400, 800, 0);
    const win::Hwnd hwnd = FGetWindowHandle(n);
    void* space = FCreateSpace(0, 100, 0, 100, FWindowNumber, n, 0);
    FDisplayNet(nullptr, space, 0);
    WindowEntry* entry = FindWindowEntry(n);
    // Written straight into the window's entry; the WM_SIZE sent below makes the engine work out
    // the scroll range from it.
    entry->clipWidth = 1000; // a canvas wider than the 800-pixel client
    entry->clipHeight = 0;
    // The low word is the width, 800, and the high word the height, 400.
    win::SendMessage(hwnd, win::WM_SIZE, 0, (400 << 16) | 800);
    int low = -1, high = -1;
    win::GetScrollRange(hwnd, win::SB_HORZ, &low, &high);
    // 217 * 0.05 is 10.85, cut to 10; rounding would give 11. The factor 0.05 is one step for
    // every 20 pixels.
    EXPECT_EQ(high, 10); // trunc(217 * 0.05)
    const Backing* b = GetWindowBacking(SpaceWindowRecord(R(space)));
    ASSERT_NE(b, nullptr);
    const int x0 = b->x;
    win::SendMessage(hwnd, win::WM_HSCROLL, win::SB_LINEDOWN, 0);
    // Scrolling one step forward moves the backing 20 pixels the other way. b points at the live
    // backing, so it is read again after each message.
    EXPECT_EQ(b->x, x0 - 20);
    EXPECT_EQ(win::GetScrollPos(hwnd, win::SB_HORZ), 1);
    win::SendMessage(hwnd, win::WM_HSCROLL, win::SB_LINEUP, 0);
    win::SendMessage(hwnd, win::WM_HSCROLL, win::SB_LINEUP, 0); // at 0: nothing
    EXPECT_EQ(b->x, x0);
    win::SendMessage(hwnd, win::WM_HSCROLL, win::SB_THUMBPOSITION | (30 << 16), 0);
    EXPECT_EQ(win::GetScrollPos(hwnd, win::SB_HORZ), 10) << "clamped to the range";
    // The requested 30 is in the high word of the parameter. It is held to 10 before the move, so
    // the backing goes 10 * 20 = 200 pixels and not 600.
    EXPECT_EQ(b->x, x0 - 200);
}

TEST_F(WindowProcTest, TheCursorWindowKeepsAToolsCursor) {
    SetEngineCursor(hwnd_, 14);
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(14));
    // The 1 is HTCLIENT. A window would normally set its own cursor here, but it leaves the tool's
    // cursor alone while it is the cursor window.
    win::SendMessage(hwnd_, win::WM_SETCURSOR, hwnd_, 1);
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(14));
    // A mouse move over the frame ends that state; the next WM_SETCURSOR then replaces the tool's
    // cursor.
    win::SendMessage(hwnd_, win::WM_NCMOUSEMOVE, 0, 0);
    EXPECT_EQ(GetCursorWindow(), 0u);
    win::SendMessage(hwnd_, win::WM_SETCURSOR, hwnd_, 1);
    EXPECT_NE(win::GetCursor(), win::LoadCursor(14));
}

TEST_F(WindowProcTest, HostAnalysisFindsTheSpaceThePointAndTheObject) {
    const win::Point at = Pixel(50, 50);
    void* space = nullptr;
    int number = -2;
    double x = 0, y = 0;
    FPickResult pick;
    EXPECT_EQ(FWAnalyserPoint(hwnd_, at.x, at.y, &space, &number, &x, &y, &pick), 1);
    EXPECT_EQ(space, space_);
    EXPECT_EQ(number, number_);
    EXPECT_NEAR(x, 50, 1.0);
    EXPECT_EQ(pick.object, node_);
    const win::Point empty = Pixel(5, 95);
    // Returns 0 when no object lies at the point, and marks the result with type -1 so that the
    // earlier pick is not left in it.
    EXPECT_EQ(FWAnalyserPoint(hwnd_, empty.x, empty.y, &space, &number, &x, &y, &pick), 0);
    EXPECT_EQ(pick.type, -1);

    struct Case {
        std::uint32_t message;
        win::Point at;
        int button, status, error;
        void* object;
    };
    // A press on an empty place keeps status 1126 and its button but sets error 904. A plain move
    // gives button -1 and status 1125 and does not look for an object, even over the node.
    const Case cases[] = {
        {win::WM_LBUTTONDOWN, at, 1, 1126, 0, node_},
        {win::WM_RBUTTONDOWN, at, 3, 1126, 0, node_},
        {win::WM_MBUTTONDOWN, empty, 2, 1126, 904, nullptr},
        {win::WM_MOUSEMOVE, at, -1, 1125, 0, nullptr},
    };
    for (const Case& c : cases) {
        win::Point screen = c.at;
        // The message carries its point in screen coordinates, so the client pixel is converted
        // first.
        win::ClientToScreen(hwnd_, &screen);
        const FWindowMessage m{hwnd_, c.message, 0, 0, 0, screen.x, screen.y};
        int button = 0, status = 0;
        const FPickResult r = FWAnalyserEvenement(m, &space, &number, &x, &y, &button, &status);
        EXPECT_EQ(button, c.button) << c.message;
        EXPECT_EQ(status, c.status) << c.message;
        EXPECT_EQ(FErrorCode, c.error) << c.message;
        EXPECT_EQ(r.object, c.object) << c.message;
    }
}

TEST_F(WindowProcTest, MessagesToDestroyedWindowsAndReenteringProceduresStayClean) {
    // Static, so that the lambda can use it without a capture and still convert to a procedure
    // pointer.
    static win::Hwnd target = 0;
    target = hwnd_;
    // A procedure that sends messages to its own window and then closes it.
    auto reenter = [](FEventBlock* b, void*) -> int {
        // The messages sent below can raise events of their own; only the press may send them, or
        // the procedure would keep calling itself.
        if (b->kind != F_EVENT_BUTTON_PRESSED) return 0;
        win::SendMessage(target, win::WM_MOUSEMOVE, 0, 0);
        // Destroys the window while the dispatch of the press is still running, so everything
        // after the procedure returns has to cope with the window being gone.
        win::SendMessage(target, win::WM_CLOSE, 0, 0);
        return 0;
    };
    // A forged creation message: its pointer is not followed, the window tells its own place.
    g_blocks.clear();
    // WM_CREATE normally brings a pointer to a CREATESTRUCT in its last parameter; reading through
    // 0x10 would crash.
    VeskWindowProc(hwnd_, win::WM_CREATE, 0, 0x10);
    ASSERT_EQ(OfKind(F_EVENT_WINDOW_CREATED).size(), 1u);
    win::Rect outer;
    win::GetWindowRect(hwnd_, &outer);
    // The width must match what GetWindowRect reports, since the message itself supplied none.
    EXPECT_EQ(OfKind(F_EVENT_WINDOW_CREATED)[0].rectangle[2], outer.right - outer.left);

    FAddEventProcedure(space_, F_EVENT_BUTTON_PRESSED, 3, reenter, nullptr);
    const win::Point at = Pixel(50, 50);
    win::InjectMouseButton(hwnd_, win::MouseButton::Left, true, at.x, at.y);
    win::Pump();
    EXPECT_FALSE(win::IsWindow(hwnd_));
    // Called directly with the dead handle, because the system would no longer route messages to a
    // destroyed window.
    for (std::uint32_t m : {win::WM_PAINT, win::WM_LBUTTONDOWN, win::WM_CLOSE, win::WM_TIMER})
        VeskWindowProc(hwnd_, m, 1, 0);
    VeskWindowProc(hwnd_, GetEngineMessageNumber(), 16384, 999);
    EXPECT_EQ(VerifyStore({}), "");
}

} // namespace
} // namespace vesk::testing
