/*
 * Covers engine windows, their numbers and their tie to spaces: making, adopting, resizing and
 * deleting them, closing the engine with windows open, and the magnifier. A window is either made
 * by the engine or taken over from the host, and the difference matters at the end, since an
 * adopted one must outlive the engine with its own procedure back in place. A space and a window
 * are bound one to one, and drawing adds a backing that has to vanish with the binding. The tests
 * read both sides, the host's view of a window and the engine's table and records.
 */
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

class EngineWindowTest : public SpaceTest {
  protected:
    // Gives the window of the number a new client size.
    static void ResizeClient(int number, int width, int height) {
        // MoveWindow takes the outer size, so the frame is added to the wanted client size first.
        // The style given must match that of the window, or the client would miss the size; the
        // assertions at the end check this.
        const win::Hwnd hwnd = FGetWindowHandle(number);
        win::Rect outer{0, 0, width, height};
        win::AdjustWindowRectEx(&outer, win::WS_OVERLAPPEDWINDOW, false, 0);
        win::MoveWindow(hwnd, 0, 0, outer.Width(), outer.Height(), false);
        win::Rect client;
        win::GetClientRect(hwnd, &client);
        ASSERT_EQ(client.Width(), width);
        ASSERT_EQ(client.Height(), height);
    }
    static SpaceRect Shown(void* space) {
        // The codes give the maximum before the minimum on both axes, so they are swapped here to
        // get the xmin, xmax, ymin, ymax order of a SpaceRect.
        return {Attribute(space, 1201), Attribute(space, 1200), Attribute(space, 1203),
                Attribute(space, 1202)};
    }
};

TEST_F(EngineWindowTest, NumbersAreCheckedAndFreeOnesTakenFromTheTop) {
    EXPECT_EQ(FCreateWindow(99, 0), 99);
    EXPECT_EQ(FCreateWindow(98, 0), 98);
    // Number 0 asks for the highest free number: 99 and 98 are taken, so 97 comes back. For the
    // other calls below, 0 is simply out of range and gives 911.
    EXPECT_EQ(FCreateWindow(0, 0), 97);
    EXPECT_EQ(FGetWindowType(97), 2087);
    // A number that has a window keeps it.
    const win::Hwnd hwnd = FGetWindowHandle(98);
    EXPECT_EQ(FCreateWindow(98, FTitle, u"other", 0), 98);
    EXPECT_EQ(FGetWindowHandle(98), hwnd);
    for (int number : {100, -1}) {
        EXPECT_EQ(FCreateWindow(number, 0), 0);
        EXPECT_EQ(FErrorCode, 911);
    }
    for (int number : {0, 100}) {
        EXPECT_EQ(FGetWindowHandle(number), 0u);
        EXPECT_EQ(FErrorCode, 911);
        EXPECT_EQ(FGetWindowType(number), 0);
        EXPECT_EQ(FErrorCode, 911);
        FDeleteWindow(number);
        EXPECT_EQ(FErrorCode, 911);
    }
    EXPECT_EQ(FGetWindowType(50), 0);
    FDeleteWindow(97);
    EXPECT_FALSE(win::IsWindow(hwnd) && FGetWindowHandle(97) != 0);
    EXPECT_EQ(FGetWindowType(97), 0);
}

TEST_F(EngineWindowTest, AnAdoptedHostWindowIsGivenBackItsProcedure) {
    const win::Hwnd host = HostWindow(300, 200);
    ASSERT_NE(host, 0u);
    // The host's own procedure is noted before the adoption, which replaces it, so that the test
    // can tell whether deleting the engine window puts the same one back.
    const win::WndProc own = win::GetWindowProc(host);
    EXPECT_EQ(FCreateWindow(5, FExternalWindow, host, 0), 5);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetWindowType(5), 2086);
    EXPECT_EQ(FGetWindowHandle(5), host);
    EXPECT_NE(win::GetWindowProc(host), own);
    EXPECT_EQ(FindWindowEntry(5)->width, 300);
    EXPECT_EQ(FindWindowEntry(5)->height, 200);
    FDeleteWindow(5);
    EXPECT_TRUE(win::IsWindow(host));
    EXPECT_EQ(win::GetWindowProc(host), own);
    EXPECT_EQ(FGetWindowType(5), 0);
}

TEST_F(EngineWindowTest, OnlyLiveHostWindowsAreAdopted) {
    const int engine = FCreateWindow(7, 0);
    const win::Hwnd dead = HostWindow(10, 10);
    win::DestroyWindow(dead);
    // A window that is already the engine's, a destroyed one and the engine's hidden window are
    // all refused with 1701, and number 5 stays free after each try.
    for (win::Hwnd h : {FGetWindowHandle(engine), dead, GetHiddenEngineWindow()}) {
        EXPECT_EQ(FCreateWindow(5, FExternalWindow, h, 0), 0);
        EXPECT_EQ(FErrorCode, 1701);
        EXPECT_EQ(FGetWindowHandle(5), 0u);
    }
    EXPECT_EQ(GetEngineWindowNumber(FGetWindowHandle(7)), 7);
}

// A title of "X" or "x" and digits names the host window to adopt by its decimal handle; any
// other title is only a title.
TEST_F(EngineWindowTest, ATitleOfXAndDigitsAdoptsTheHostWindowItNames) {
    const win::Hwnd host = HostWindow(30, 20);
    const win::Hwnd other = HostWindow(40, 10);
    const win::WndProc own = win::GetWindowProc(host);
    auto named = [](char16_t x, win::Hwnd h) {
        // The handle is written in decimal, the form in which the title is read back.
        return std::u16string(1, x) + text::FromUtf8(std::to_string(h));
    };
    struct Case {
        std::u16string title;
        int result; // FCreateWindow(6, FTitle, title, 0)
        int error;
        win::Hwnd handle; // of window 6; 0: a new engine window
    };
    // X followed by nothing but digits is taken as a handle even if no window answers to it: X0 is
    // refused and does not become a title. A letter after the digits or a space in front makes it
    // an ordinary title, and a new engine window is made.
    const Case cases[] = {
        {named(u'X', host), 6, 0, host},
        {named(u'x', other), 6, 0, other},
        {u"X999999", 0, 1701, 0},
        {u"X0", 0, 1701, 0},
        {u"X99999999999", 0, 1701, 0},
        {u"Xylem", 6, 0, 0},
        {u"X", 6, 0, 0},
        {named(u'X', host) + u"a", 6, 0, 0},
        {u" " + named(u'X', host), 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title.begin(), c.title.end()));
        EXPECT_EQ(FCreateWindow(6, FTitle, c.title.c_str(), 0), c.result);
        EXPECT_EQ(FErrorCode, c.error);
        if (c.result == 0) {
            EXPECT_EQ(FGetWindowHandle(6), 0u);
            continue;
        }
        EXPECT_EQ(FGetWindowType(6), c.handle != 0 ? 2086 : 2087);
        if (c.handle != 0) EXPECT_EQ(FGetWindowHandle(6), c.handle);
        // In the rounds that do not adopt this host, its procedure must be the original: either it
        // was never touched or the deletion in the first round restored it.
        if (c.handle != host) EXPECT_EQ(win::GetWindowProc(host), own);
        // Number 6 must be free again for the next case, because FCreateWindow on a number in use
        // returns the existing window and would not look at the new title.
        FDeleteWindow(6);
    }
    EXPECT_TRUE(win::IsWindow(host));
    EXPECT_EQ(win::GetWindowProc(host), own);
}

TEST_F(EngineWindowTest, ASpaceHasOneWindowAndAWindowOneSpace) {
    const int n = FCreateWindow(0, 0);
    void* space = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    void* other = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    EXPECT_EQ(FGetWindowAssociatedWithSpace(space), 0);
    EXPECT_EQ(FGetSpaceAssociatedWithWindow(n), nullptr);
    FAssociateSpaceWithWindow(space, n);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetWindowAssociatedWithSpace(space), n);
    EXPECT_EQ(FGetSpaceAssociatedWithWindow(n), space);
    struct Case {
        void* space;
        int number;
        int code;
    };
    // The window already has a space (912), the space already has a window (916), two numbers are
    // out of range, and a net is no space. The count of binding records below shows that the first
    // association is still the only one.
    for (const Case& c : {Case{other, n, 912}, Case{space, 3, 916}, Case{other, 0, 911},
                          Case{other, 100, 911}, Case{net_, n, 901}}) {
        FAssociateSpaceWithWindow(c.space, c.number);
        EXPECT_EQ(FErrorCode, c.code);
    }
    EXPECT_EQ(FGetWindowAssociatedWithSpace(other), 0);
    EXPECT_EQ(CountOfType(T_NUMFEN), 1);
    FGetSpaceAssociatedWithWindow(0);
    // Drawing gives the bound space a backing. Deleting the window must release that backing and
    // the binding record together, but not the space record.
    EXPECT_EQ(FErrorCode, 911);
    // Deleting the window unbinds its space, which stays.
    FDisplayNet(nullptr, space, 0);
    EXPECT_EQ(CountBackingsInUse(), 1);
    FDeleteWindow(n);
    EXPECT_EQ(CountBackingsInUse(), 0);
    EXPECT_EQ(FGetWindowAssociatedWithSpace(space), 0);
    EXPECT_EQ(CountOfType(T_NUMFEN), 0);
    EXPECT_TRUE(IsRecordOfType(T_ESPACE, space));
}

TEST_F(EngineWindowTest, ResizingKeepsTheSidesTheModeNames) {
    struct Case {
        int code, mode;
        SpaceRect shown;
    };
    // At first 200 pixels show 100 units, so 400 pixels show 200 at the same scale. Mode 32 keeps
    // the left side (0 to 200), 2094 the centre (-50 to 150) and 14 the right side (-100 to 100).
    // Code 1125 takes no mode and keeps the world window; the 0 in its row is only a marker for
    // the test.
    for (const Case& c : {Case{1124, 32, {0, 200, 0, 50}}, Case{1124, 2094, {-50, 150, 0, 50}},
                          Case{1124, 14, {-100, 100, 0, 50}}, Case{1125, 0, {0, 100, 0, 50}}}) {
        int n = 0;
        void* space = DrawnSpace(0, 100, 0, 50, 200, 100, &n);
        ResizeClient(n, 400, 100);
        if (c.code == 1124)
            FResizeSpace(space, 1124, c.mode, 0);
        else
            FResizeSpace(space, 1125, 0);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Shown(space), c.shown) << c.mode;
        // Not zoomed, the extent is the world window; the projection follows the window.
        EXPECT_EQ(Attribute(space, FXmax), c.shown[1]);
        int px, py;
        FConvertPointToPixel(space, c.shown[1], c.shown[3], &px, &py);
        EXPECT_EQ(FErrorCode, 0);
        // Under 1125 the unchanged height limits the scale, so the right edge stays at column 199
        // and does not move to 399.
        EXPECT_EQ(px, c.mode == 0 ? 199 : 399) << c.mode;
        FDeleteSpace(space);
        FDeleteWindow(n);
    }
}

TEST_F(EngineWindowTest, ResizingRefusesUnknownModesAndUndrawnSpaces) {
    int n = 0;
    void* space = DrawnSpace(0, 100, 0, 50, 200, 100, &n);
    const SpaceRect before = Shown(space);
    ResizeClient(n, 400, 100);
    FResizeSpace(space, 1124, 33, 0);
    EXPECT_EQ(FErrorCode, 1708);
    // The unknown code 1126 spoils the whole call: the valid pair after it is not applied, as the
    // comparison with the earlier view shows.
    FResizeSpace(space, 1126, 1124, 32, 0);
    EXPECT_EQ(FErrorCode, 1708);
    EXPECT_EQ(Shown(space), before);
    // A window shrunk below three pixels is left alone.
    ResizeClient(n, 2, 100);
    FResizeSpace(space, 1124, 32, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Shown(space), before);
    void* undrawn = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    FResizeSpace(undrawn, 1125, 0);
    EXPECT_EQ(FErrorCode, 1701);
    FResizeSpace(nullptr, 1125, 0);
    EXPECT_EQ(FErrorCode, 901);
}

TEST_F(EngineWindowTest, ClosingTheEngineLeavesNoWindowOrRecord) {
    // The second round runs on the engine that was reopened at the end of the first, so state left
    // over from the first closing would show up there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const win::Hwnd host = HostWindow(100, 100);
        const win::WndProc own = win::GetWindowProc(host);
        Node(1, 1);
        int n = 0;
        DrawnSpace(0, 10, 0, 10, 50, 50, &n);
        const win::Hwnd made = FGetWindowHandle(n);
        ASSERT_EQ(FCreateWindow(3, FExternalWindow, host, 0), 3);
        void* adopted = FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, 3, 0);
        FDisplayNet(nullptr, adopted, 0);
        FCloseVesk();
        EXPECT_FALSE(win::IsWindow(made));
        EXPECT_TRUE(win::IsWindow(host));
        EXPECT_EQ(win::GetWindowProc(host), own);
        // The whole table is searched, including entry 0, because both the made and the adopted
        // window must be gone from it once the engine is closed.
        for (int number = 0; number < kMaxEngineWindows; ++number) {
            EXPECT_EQ(GetEngineWindowHandle(number), 0u) << number;
            EXPECT_EQ(FindWindowEntry(number)->hwnd, 0u) << number;
        }
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        EXPECT_EQ(CountOfType(T_ESPACE), 1); // the default space
        EXPECT_EQ(CountOfType(T_NUMFEN), 0);
        EXPECT_EQ(FGetActiveWindow(), -1); // none
        EXPECT_NE(FCreateSpace(0.0, 1.0, 0.0, 1.0, 0), nullptr);
        // The old net went with the closed engine. The next round needs a new one: DrawnSpace
        // associates net_, and nodes are created without naming a net, so it must be the current
        // one too.
        net_ = static_cast<Record*>(FCreateNet(0));
        FSetCurrentNet(net_);
        // The engine does not destroy an adopted window, so the test has to.
        win::DestroyWindow(host);
    }
}

class ZoomWindowTest : public EngineWindowTest {
  protected:
    // The base comes first, as it opens the engine that the node and the space need. A world of
    // 100 by 100 on 400 by 400 pixels gives about 4 pixels per unit, on which the magnifier's
    // expected size rests.
    void SetUp() override {
        EngineWindowTest::SetUp();
        Node(10, 10);
        space_ = DrawnSpace(0, 100, 0, 100, 400, 400, &number_);
    }
    void* Magnifier() const {
        // The magnifier is found by its name, which carries the number of the window it belongs
        // to: for window 99 it is "Zoom #99". The result is null as long as none was made.
        return FGetObjectByName(F_SPACE_TYPE, text::Format(u"Zoom #%d", number_).c_str());
    }
    void* space_ = nullptr;
    int number_ = 0;
};

TEST_F(ZoomWindowTest, OneMagnifierPerWindowAndSwitchesComeBack) {
    // The mask is set to a known value because making a magnifier must leave the engine's switches
    // as it found them; checking, journal and mask are compared afterwards.
    FSetVeskDefault(1183, 256, 0);
    const int spaces = CountOfType(T_ESPACE);
    FCreateZoomWindow(space_);
    FCreateZoomWindow(space_);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(CountOfType(T_ESPACE), spaces + 1);
    EXPECT_EQ(GetArgumentChecking(), 1);
    EXPECT_EQ(GetJournalRecording(), 1);
    EXPECT_EQ(GetEventMask(), 256);
    // A space without a window gets none.
    FCreateZoomWindow(FCreateSpace(0.0, 1.0, 0.0, 1.0, 0));
    // The count rises by one for the plain space created in the call itself and not for a second
    // magnifier.
    EXPECT_EQ(CountOfType(T_ESPACE), spaces + 2);
    EXPECT_EQ(GetEventMask(), 256);

    void* magnifier = Magnifier();
    ASSERT_NE(magnifier, nullptr);
    EXPECT_EQ(Attribute(magnifier, FObjectNumber), kInternalSpaceNumber);
    EXPECT_EQ(Attribute(magnifier, FBackgroundColor), 255);
    // A tenth of the view around its centre, at twice the size, in a child of the window.
    EXPECT_EQ(Shown(magnifier), (SpaceRect{45, 55, 45, 55}));
    const int child = FGetWindowAssociatedWithSpace(magnifier);
    EXPECT_EQ(win::GetParent(FGetWindowHandle(child)), FGetWindowHandle(number_));
    // The view is 10 units wide, and twice the 4 pixels per unit makes 8, hence 80 pixels each
    // way.
    EXPECT_EQ(FindWindowEntry(child)->width, 80);
    EXPECT_EQ(FindWindowEntry(child)->height, 80);
    EXPECT_EQ(Items(FGetObjectsAssociatedWithSpace(magnifier, 2005)), std::vector<void*>{net_});
    FCreateZoomWindow(nullptr);
    EXPECT_EQ(FErrorCode, 901);
}

TEST_F(ZoomWindowTest, ARightButtonDragPansTheMagnifier) {
    FCreateZoomWindow(space_);
    void* magnifier = Magnifier();
    ASSERT_NE(magnifier, nullptr);
    const SpaceRect before = Shown(magnifier);
    // The coefficient a is pixels per world unit, so dividing a drag in pixels by it gives the
    // distance the view should move.
    const double a = RecGetDouble(SpaceWindowRecord(R(magnifier)), A_NUMFEN_A);
    FEventBlock block{};
    block.space = magnifier;
    block.window = FGetWindowAssociatedWithSpace(magnifier);
    // The left button does nothing.
    block.kind = F_EVENT_BUTTON_PRESSED;
    block.button = 1;
    block.pixelX = block.pixelY = 40;
    // Events are handed to the procedure directly, with no message loop. It remembers the press
    // between calls, so the order of press, move and release matters.
    ZoomWindowProcedure(&block, nullptr);
    block.kind = F_EVENT_MOUSE_MOVED;
    block.state = 16;
    block.pixelX = 60;
    ZoomWindowProcedure(&block, nullptr);
    EXPECT_EQ(Shown(magnifier), before);

    // The drag goes from (40, 40) to (60, 30), 20 pixels right and 10 up. The x shift is checked
    // exactly as 20 / a, the y shift by its direction alone.
    block.kind = F_EVENT_BUTTON_PRESSED;
    block.button = 3;
    block.pixelX = block.pixelY = 40;
    ZoomWindowProcedure(&block, nullptr);
    block.kind = F_EVENT_MOUSE_MOVED;
    block.state = 64;
    block.pixelX = 60;
    block.pixelY = 30;
    ZoomWindowProcedure(&block, nullptr);
    const SpaceRect after = Shown(magnifier);
    // Dragged right and up: the view moves left and down by the pixels' world size.
    EXPECT_NEAR(after[0], before[0] - 20 / a, 1e-9);
    EXPECT_NEAR(after[1], before[1] - 20 / a, 1e-9);
    EXPECT_LT(after[2], before[2]);
    // The state still reads 64 in the last move, so it is the release, not the state, that must
    // end the drag; 30 more pixels to the right change nothing.
    block.kind = F_EVENT_BUTTON_RELEASED;
    ZoomWindowProcedure(&block, nullptr);
    block.kind = F_EVENT_MOUSE_MOVED;
    block.pixelX = 90;
    ZoomWindowProcedure(&block, nullptr);
    EXPECT_EQ(Shown(magnifier), after);
}

} // namespace
} // namespace vesk::testing
