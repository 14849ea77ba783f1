// Input injected by a host, posted into the one queue.
#include "platform/win/input.h"

#include <cstdlib>

#include "platform/win/clock.h"
#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

namespace {

// Bit 0x80 means held and bit 0x01 is the toggle; the mask keeps the index within 0 to 255.
bool Down(std::uint32_t vk) {
    return (S().asyncKeys[vk & 0xFF] & 0x80) != 0;
}

void SetAsync(std::uint32_t vk, bool down) {
    std::uint8_t& k = S().asyncKeys[vk & 0xFF];
    if (down) {
        // The toggle flips only on the change from up to down, so auto-repeat leaves it alone.
        // From 0x00, a press gives 0x81, the release 0x01 and the next press 0x80.
        if (!(k & 0x80)) k ^= 0x01;
        k |= 0x80;
    } else {
        k &= static_cast<std::uint8_t>(~0x80);
    }
}

// Reads the state as it is now, so callers update the button first: a press carries its own flag
// and a release does not.
std::uint32_t MouseKeyFlags() {
    std::uint32_t f = 0;
    if (Down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (Down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (Down(VK_SHIFT)) f |= MK_SHIFT;
    if (Down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

// The key fields travel with the message, apart from the async state, which callers have already
// changed by now.
void Post(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l, Point screen, std::uint8_t vk = 0,
          std::uint8_t vk2 = 0, bool keyDown = false) {
    detail::Queued q;
    q.msg = {hwnd, msg, w, l, GetTickCount(), screen};
    q.keyVk = vk;
    q.keyVk2 = vk2;
    q.keyDown = keyDown;
    S().queue.push_back(q);
}

// Where a pointer event at a client point of `hwnd` goes, and its client
// coordinates there.
bool Route(Hwnd hwnd, int x, int y, Hwnd* target, Point* client, Point* screen) {
    // On failure the outputs stay unset, so callers must return before they use them.
    if (!Find(hwnd)) return false;
    *screen = {x, y};
    ClientToScreen(hwnd, screen);
    S().cursorPos = *screen;
    *target = S().capture ? S().capture : ChildWindowFromPoint(hwnd, {x, y});
    *client = *screen;
    // Under capture the pointer may lie outside the target, so these coordinates can be negative.
    // They survive packing: -5 is stored as 0xFFFB and GetXLParam reads it back as -5.
    ScreenToClient(*target, client);
    return true;
}

// Maps a left or right modifier to its common code; other keys pass unchanged.
std::uint32_t Generic(std::uint32_t vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

} // namespace

bool InjectMouseMove(Hwnd hwnd, int x, int y) {
    Hwnd target;
    Point client, screen;
    if (!Route(hwnd, x, y, &target, &client, &screen)) return false;
    Post(target, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(client.x, client.y), screen);
    return true;
}

bool InjectMouseButton(Hwnd hwnd, MouseButton button, bool down, int x, int y) {
    Hwnd target;
    Point client, screen;
    if (!Route(hwnd, x, y, &target, &client, &screen)) return false;
    static constexpr std::uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr std::uint32_t kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    // The enum's value indexes both tables, so their order must follow it: a mismatch would send
    // one button's message with another's key code.
    const int b = static_cast<int>(button);
    SetAsync(kVk[b], down);
    const auto vk = static_cast<std::uint8_t>(kVk[b]);
    const LParam pos = MakeLParam(client.x, client.y);
    if (!down) {
        // Win32 numbers each button's messages in a row: down, up, double-click. Hence + 1 here
        // and + 2 for the double-click below.
        Post(target, kDown[b] + 1, MouseKeyFlags(), pos, screen, vk, 0, false);
        return true;
    }
    detail::ClickTracker& c = S().click;
    const std::uint64_t now = NowMs();
    const ScreenMetrics& m = GetScreenMetrics();
    // A double-click needs the class style, the same button and target, and a press soon and close
    // enough. The allowed box is centred on the first press: a width of 4 permits 2 pixels to
    // either side.
    const bool dbl = (GetClassStyle(target) & CS_DBLCLKS) && c.armed && c.button == b &&
                     c.hwnd == target && now - c.time <= GetDoubleClickTime() &&
                     std::abs(screen.x - c.pt.x) <= m.doubleClickWidth / 2 &&
                     std::abs(screen.y - c.pt.y) <= m.doubleClickHeight / 2;
    // A press that fails the test is stored instead, so it can be the first half of the next pair.
    if (dbl)
        c.armed = false; // a third press starts a new click
    else
        c = {true, b, target, now, screen};
    Post(target, kDown[b] + (dbl ? 2 : 0), MouseKeyFlags(), pos, screen, vk, 0, true);
    return true;
}

bool InjectNonClientMouseMove(Hwnd hwnd, int screenX, int screenY) {
    if (!Find(hwnd)) return false;
    S().cursorPos = {screenX, screenY};
    // Unlike client moves, this carries screen coordinates and goes straight to hwnd, without
    // regard to capture or child windows.
    Post(hwnd, WM_NCMOUSEMOVE, HTCAPTION, MakeLParam(screenX, screenY), S().cursorPos);
    return true;
}

bool InjectKey(Hwnd hwnd, std::uint32_t virtualKey, bool down) {
    if (!Find(hwnd) || virtualKey == 0 || virtualKey > 0xFF) return false;
    const Hwnd focus = S().focus;
    // The focus window gets the key only when it is hwnd or lies inside it; otherwise hwnd does.
    const Hwnd target = (focus == hwnd || detail::IsDescendant(hwnd, focus)) ? focus : hwnd;
    const std::uint32_t generic = Generic(virtualKey);
    // Must be read before the state changes, or a first press would look like a repeat.
    const bool wasDown = Down(generic);
    SetAsync(virtualKey, down);
    if (generic != virtualKey) SetAsync(generic, down);
    const bool alt = Down(VK_MENU);
    // Alt's release has already cleared alt, so the key itself is tested too. Ctrl with Alt counts
    // as ordinary input, the combination AltGr produces on Windows.
    const bool sys = generic == VK_MENU || generic == VK_F10 || (alt && !Down(VK_CONTROL));
    // Without Alt, a first press gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
    // Alt adds 0x20000000.
    std::uint32_t bits = 1; // repeat count
    if (alt) bits |= 1u << 29;
    if (wasDown) bits |= 1u << 30;
    if (!down) bits |= (1u << 30) | (1u << 31);
    const std::uint32_t msg =
        sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The message names the common code; the left or right code goes along as the second key, or 0
    // if there is none.
    Post(target, msg, generic, static_cast<LParam>(bits), S().cursorPos,
         static_cast<std::uint8_t>(generic),
         static_cast<std::uint8_t>(generic != virtualKey ? virtualKey : 0), down);
    return true;
}

// Takes one UTF-16 unit and leaves the key state alone; a character outside the basic plane needs
// two calls.
bool InjectChar(Hwnd hwnd, char16_t ch) {
    if (!Find(hwnd)) return false;
    const Hwnd focus = S().focus;
    const Hwnd target = (focus == hwnd || detail::IsDescendant(hwnd, focus)) ? focus : hwnd;
    const bool sys = Down(VK_MENU) && !Down(VK_CONTROL);
    Post(target, sys ? WM_SYSCHAR : WM_CHAR, ch, sys ? static_cast<LParam>(1u | (1u << 29)) : 1,
         S().cursorPos);
    return true;
}

bool InjectResize(Hwnd hwnd, int clientWidth, int clientHeight) {
    detail::Window* w = Find(hwnd);
    if (!w || clientWidth < 0 || clientHeight < 0) return false;
    // The host gives a client size but SetWindowPos takes the outer one: with insets of 8 left and
    // right, 800 becomes 816. The call is made directly rather than queued.
    const Rect ins = detail::Insets(w->style, true);
    return SetWindowPos(hwnd, 0, 0, 0, clientWidth + ins.left + ins.right,
                        clientHeight + ins.top + ins.bottom,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool InjectFocus(Hwnd hwnd, bool gained) {
    if (!Find(hwnd)) return false;
    if (gained) {
        // A loss clears the focus only when it lies within hwnd, so a late loss cannot take it
        // from another window tree.
        SetFocus(hwnd);
    } else if (S().focus == hwnd || detail::IsDescendant(hwnd, S().focus)) {
        SetFocus(0);
    }
    return true;
}

bool InjectClose(Hwnd hwnd) {
    // Posted, not sent, so the close request is not handled inside this call.
    return PostMessage(hwnd, WM_CLOSE, 0, 0);
}

std::int16_t GetKeyState(std::uint32_t virtualKey) {
    const std::uint8_t k = S().keys[virtualKey & 0xFF];
    // The held bit moves to the sign bit, so a held key reads as negative: 0x81 becomes 0x8001.
    return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

std::int16_t GetAsyncKeyState(std::uint32_t virtualKey) {
    // This table changes as soon as input is injected, before its message is taken from the queue.
    const std::uint8_t k = S().asyncKeys[virtualKey & 0xFF];
    return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

} // namespace vesk::win
