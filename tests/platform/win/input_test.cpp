/*
 * Checks how injected mouse, key, character and focus input turns into window messages. A test
 * injects input at a host window, Pump delivers what was queued, and the log filled by LoggingProc
 * shows which window got which message with which parameters. Settle comes before the input so
 * that messages from creating the windows do not count. The host's clock moves only when a test
 * advances it, which makes the double-click limits exact.
 */
#include "win_fixture.h"

#include "platform/win/host.h"

namespace vesk::win::testing {
namespace {

using InputTest = WinTest;

// Relies on the left, right and middle button messages being numbered without a gap, from the left
// down to the middle double-click. Mouse moves lie below that range and are left out.
std::vector<std::uint32_t> Buttons() {
    std::vector<std::uint32_t> out;
    for (const Seen& s : Log())
        if (s.msg >= WM_LBUTTONDOWN && s.msg <= WM_MBUTTONDBLCLK) out.push_back(s.msg);
    return out;
}

void Click(Hwnd h, int x, int y, MouseButton b = MouseButton::Left) {
    InjectMouseButton(h, b, true, x, y);
    InjectMouseButton(h, b, false, x, y);
}

TEST_F(InputTest, DoubleClickComesAsDownUpDblclkUpWithinTimeAndDistance) {
    struct Case {
        const char* name;
        std::uint64_t gapMs;
        int dx, dy;
        bool dblclk;
    };
    // Both limits are inclusive: 500 ms still pairs and 501 does not, and an offset of 2 pixels
    // pairs while 3 does not.
    const Case cases[] = {
        {"quick and still", 100, 0, 0, true},      {"at the time limit", 500, 0, 0, true},
        {"past the time limit", 501, 0, 0, false}, {"within the rectangle", 100, 2, -2, true},
        {"outside it", 100, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hwnd a = Make();
        Settle();
        Click(a, 50, 50);
        host.Advance(c.gapMs);
        Click(a, 50 + c.dx, 50 + c.dy);
        Pump();
        const std::uint32_t second = c.dblclk ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        EXPECT_EQ(Buttons(),
                  (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, second, WM_LBUTTONUP}));
        // Lets the double-click time run out, so the first click of the next case cannot pair with
        // the last one here.
        host.Advance(10000);
        DestroyWindow(a);
    }
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndTheSameButtonAndATripleStartsAfresh) {
    Hwnd plain = Make(200, 100, WS_POPUP, 0, 0, u"PlainClass");
    Hwnd dbl = Make();
    Settle();
    Click(plain, 5, 5);
    Click(plain, 5, 5);
    Click(dbl, 5, 5);
    Click(dbl, 5, 5, MouseButton::Right);
    Pump();
    // The window of PlainClass gets two plain downs for two quick clicks. On the other window a
    // left and a right click do not pair, though time and place would fit.
    EXPECT_EQ(Buttons(), (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                                     WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                                     WM_RBUTTONDOWN, WM_RBUTTONUP}));
    Log().clear();
    host.Advance(1000);
    Click(dbl, 5, 5);
    Click(dbl, 5, 5);
    // The double-click used up the first two clicks, so the third is a plain down again and not a
    // second double-click.
    Click(dbl, 5, 5);
    Pump();
    EXPECT_EQ(Buttons(), (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                     WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, MouseMessagesCarrySignedClientCoordinatesKeyFlagsAndGoToCapture) {
    Hwnd a = Make(200, 100, WS_POPUP, 300, 400);
    Hwnd child = MakeChild(a, 100, 50, 50, 30);
    Settle();
    InjectMouseButton(a, MouseButton::Left, true, 110, 60); // over the child
    Pump();
    ASSERT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    // The child starts at (100, 50) in its parent, so the point (110, 60) becomes (10, 10) in the
    // child's own coordinates.
    const Seen down = Only(WM_LBUTTONDOWN)[0];
    EXPECT_EQ(down.hwnd, child);
    EXPECT_EQ(GetXLParam(down.l), 10);
    EXPECT_EQ(GetYLParam(down.l), 10);
    EXPECT_EQ(down.w, MK_LBUTTON);

    SetCapture(child);
    Log().clear();
    InjectMouseMove(a, 5, 5); // outside the child, which holds the capture
    InjectMouseButton(a, MouseButton::Left, false, 5, 5);
    Pump();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].hwnd, child);
    // Under capture the position is still relative to the child: 5 - 100 = -95 and 5 - 50 = -45.
    // The halves of the parameter have to be read as signed 16-bit numbers, or -95 would come out
    // as 65441.
    EXPECT_EQ(GetXLParam(Log()[0].l), -95);
    EXPECT_EQ(GetYLParam(Log()[0].l), -45);
    EXPECT_EQ(Log()[0].w, MK_LBUTTON);
    EXPECT_EQ(Log()[1].w, 0u) << "released on the up";
    EXPECT_EQ(GetMessagePos(), 0u) << "nothing is being dispatched now";
}

bool gShiftDownAtA = false;

// Notes whether Shift counts as down at the moment the 'A' is handled, then logs the message as
// usual. GetKeyState marks a key that is down with its top bit, which makes the result negative.
LResult ShiftProbe(Hwnd h, std::uint32_t m, WParam w, LParam l) {
    if (m == WM_KEYDOWN && w == 'A') gShiftDownAtA = GetKeyState(VK_SHIFT) < 0;
    return LoggingProc(h, m, w, l);
}

TEST_F(InputTest, AltAndF10GoAsSystemKeysAndKeyStateFollowsTheQueue) {
    Hwnd a = Make();
    Settle();
    InjectKey(a, VK_SHIFT, true);
    InjectKey(a, 'A', true);
    InjectKey(a, 'A', false);
    InjectKey(a, VK_SHIFT, false);
    InjectKey(a, VK_F10, true);
    InjectKey(a, VK_F10, false);
    InjectKey(a, VK_LMENU, true);
    InjectKey(a, 'X', true);
    InjectKey(a, 'X', false);
    InjectKey(a, VK_LMENU, false);
    // The top bit, for down now, is clear and the low bit, for pressed since the last query, is
    // set. This state changes with the injection itself, while GetKeyState changes as the messages
    // are taken from the queue.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 1) << "pressed once and released already";
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "the queue has not got there yet";

    SetWindowProc(a, ShiftProbe);
    Pump();
    EXPECT_TRUE(gShiftDownAtA);
    std::vector<std::pair<std::uint32_t, WParam>> keys;
    for (const Seen& s : Log())
        keys.emplace_back(s.msg, s.w);
    // F10, Alt and keys pressed while Alt is down come as system keys. The left Alt key is
    // injected as VK_LMENU but arrives as the general VK_MENU.
    const std::vector<std::pair<std::uint32_t, WParam>> expected = {
        {WM_KEYDOWN, VK_SHIFT},   {WM_KEYDOWN, 'A'},       {WM_KEYUP, 'A'},
        {WM_KEYUP, VK_SHIFT},     {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10},
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'},    {WM_SYSKEYUP, 'X'},
        {WM_SYSKEYUP, VK_MENU}};
    EXPECT_EQ(keys, expected);
    // Entry 2 is the release of 'A'. Bit 30 says the key was down before and bit 31 that it is
    // going up, so the shift leaves binary 11, which is 3.
    EXPECT_EQ(static_cast<std::uint32_t>(Log()[2].l) >> 30, 3u) << "key-up transition bits";
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

TEST_F(InputTest, CharactersAndFocusGoToTheFocusWindowInsideTheHostWindow) {
    Hwnd a = Make();
    Hwnd child = MakeChild(a, 0, 0, 10, 10);
    Settle();
    InjectFocus(child, true);
    EXPECT_EQ(GetFocus(), child);
    // The input names the host window a, yet it has to reach the child, which holds the focus.
    InjectChar(a, u'é');
    InjectKey(a, VK_RETURN, true);
    Pump();
    const auto chars = Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].hwnd, child);
    EXPECT_EQ(chars[0].w, WParam{u'é'});
    EXPECT_EQ(Only(WM_KEYDOWN)[0].hwnd, child);
    InjectFocus(a, false);
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_FALSE(InjectKey(0xBADu, 'A', true));
    EXPECT_FALSE(InjectMouseMove(0xBADu, 0, 0));
}

TEST_F(InputTest, SetCursorComesBeforeMouseMessagesAndTheClassCursorApplies) {
    Hwnd a = Make();
    Settle();
    // With the cursor cleared first, the arrow found below can only come from handling the mouse
    // move.
    SetCursor(0);
    InjectMouseMove(a, 1, 1);
    Pump();
    EXPECT_EQ(GetCursor(), IDC_ARROW);
    EXPECT_EQ(host.cursor, IDC_ARROW);
    Point p;
    GetCursorPos(&p);
    EXPECT_EQ(p, (Point{1, 1}));
}

} // namespace
} // namespace vesk::win::testing
