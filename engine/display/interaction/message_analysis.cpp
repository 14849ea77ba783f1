// Turning a window message into the event block handed to event procedures.
#include <array>
#include <cstdint>
#include <utility>

#include "display/interaction/window_events.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/record_attribute.h"
#include "store/relation.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Modifier and button bits share one state word without overlapping: Shift with the left button
// held is 1 + 16 = 17.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kLeftHeld = 16, kMiddleHeld = 32, kRightHeld = 64;
constexpr int kCharacterKey = 1;

// Kept from one message to the next, because a button's held bit is known only from its earlier
// press. The modifier bits are read afresh for each recognised message.
int g_state = 0;

// Engine key codes by virtual key; every other key gives 0.
constexpr std::array<std::pair<std::uint32_t, int>, 19> kKeyCodes = {{
    {0x10, 4},  {0x11, 2},  {0x12, 6},  {0x13, 11}, {0x14, 8},  {0x1B, 43}, {0x90, 9},
    {0x91, 10}, {0x2C, 12}, {0x21, 19}, {0x22, 20}, {0x23, 18}, {0x24, 17}, {0x25, 13},
    {0x26, 15}, {0x27, 14}, {0x28, 16}, {0x2D, 21}, {0x2E, 22},
}};
// Virtual keys F1 to F20 are consecutive, so their codes are computed: F3 is 0x72 and gives 23 + 2
// = 25, and F20 gives 42, just below the 43 in the table.
constexpr std::uint32_t kF1 = 0x70, kF20 = 0x83;
constexpr int kF1Code = 23;

int EngineKeyCode(std::uint32_t virtualKey) {
    if (virtualKey >= kF1 && virtualKey <= kF20)
        return kF1Code + static_cast<int>(virtualKey - kF1);
    for (const auto& [key, code] : kKeyCodes)
        if (key == virtualKey) return code;
    return 0;
}

// The signed type matters: a low word of 0xFFFB reads as -5, not 65531, as happens when the
// pointer is left of the client area.
std::int16_t Low16(std::uintptr_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}
std::int16_t High16(std::uintptr_t v) {
    return static_cast<std::int16_t>((v >> 16) & 0xFFFF);
}

struct Button {
    std::uint32_t message;
    int kind, button, held;
};

// Button messages: their kind, button (1 left, 3 right, 2 middle) and held bit.
constexpr std::array<Button, 9> kButtons = {{
    {win::WM_LBUTTONDOWN, F_EVENT_BUTTON_PRESSED, 1, kLeftHeld},
    {win::WM_RBUTTONDOWN, F_EVENT_BUTTON_PRESSED, 3, kRightHeld},
    {win::WM_MBUTTONDOWN, F_EVENT_BUTTON_PRESSED, 2, kMiddleHeld},
    {win::WM_LBUTTONUP, F_EVENT_BUTTON_RELEASED, 1, kLeftHeld},
    {win::WM_RBUTTONUP, F_EVENT_BUTTON_RELEASED, 3, kRightHeld},
    {win::WM_MBUTTONUP, F_EVENT_BUTTON_RELEASED, 2, kMiddleHeld},
    {win::WM_LBUTTONDBLCLK, F_EVENT_DOUBLE_CLICKED, 1, kLeftHeld},
    {win::WM_RBUTTONDBLCLK, F_EVENT_DOUBLE_CLICKED, 3, kRightHeld},
    {win::WM_MBUTTONDBLCLK, F_EVENT_DOUBLE_CLICKED, 2, kMiddleHeld},
}};

// Kind 0 for a message that is no button message.
Button ButtonOf(std::uint32_t message) {
    for (const Button& b : kButtons)
        if (b.message == message) return b;
    // Kind 0 marks no match and is what AnalyseWindowMessage tests.
    return {message, 0, 0, 0};
}

// The pointer of a key message: the message position, read as signed 16-bit screen
// coordinates so that screens left of or above the main one keep their sign.
void CursorPixel(FEventBlock* block, win::Hwnd hwnd) {
    // Key messages carry no position in their parameters, so it comes from the queue, in screen
    // coordinates, and is converted to the window's client area.
    const std::uint32_t pos = win::GetMessagePos();
    win::Point p{Low16(pos), High16(pos)};
    win::ScreenToClient(hwnd, &p);
    block->pixelX = p.x;
    block->pixelY = p.y;
}

void SetRectangle(FEventBlock* block, int left, int top, int width, int height) {
    block->rectangle[0] = left;
    block->rectangle[1] = top;
    block->rectangle[2] = width;
    block->rectangle[3] = height;
}

// The window's place and size as created, read from the window itself: the message's pointer
// is never followed, since anyone may send the message.
void CreationRectangle(FEventBlock* block, win::Hwnd hwnd) {
    win::Rect r;
    // On failure the rectangle keeps the -1 values from ClearBlock.
    if (!win::GetWindowRect(hwnd, &r)) return;
    win::Point corner{r.left, r.top};
    // Turns the screen corner into the parent's client coordinates. With no parent the handle is 0
    // and the corner stays in screen coordinates.
    win::MapWindowPoints(0, win::GetParent(hwnd), &corner, 1);
    SetRectangle(block, corner.x, corner.y, r.right - r.left, r.bottom - r.top);
}

bool KeyDown(std::uint32_t virtualKey) {
    // The high bit of the key state means held down; the low bit is only the toggle state and must
    // be masked out.
    return (static_cast<std::uint16_t>(win::GetKeyState(virtualKey)) & 0x8000u) != 0;
}

// Has to come first, since the branches of AnalyseWindowMessage fill only what their message
// carries. The -1 words also tell a move from a size, which share one kind: a move fills words 0
// and 1, a size words 2 and 3.
void ClearBlock(FEventBlock* block, win::Hwnd hwnd) {
    *block = FEventBlock{};
    block->window = -1;
    block->windowHandle = hwnd;
    block->pixelX = block->pixelY = -1;
    block->time = win::GetMessageTime();
    for (std::int32_t& word : block->rectangle)
        word = -1;
    block->pick = EmptyPickResult();
}

} // namespace

// Gives the state as of the last recognised message, not a live reading of the keyboard and mouse.
int GetMouseKeyState() {
    return g_state;
}

void ResetMouseKeyState() {
    g_state = 0;
}

// Works in a fixed order: clear the block, classify the message, refresh the state, locate the
// space, then pick and capture. Locating reads the kind, serial and pixel, and picking reads the
// space and world point, so each step needs the ones before it.
void AnalyseWindowMessage(FEventBlock* block, std::uint32_t message, win::Hwnd hwnd, win::WParam w,
                          win::LParam l) {
    ClearBlock(block, hwnd);
    const auto lw = static_cast<std::uintptr_t>(l);
    if (const Button b = ButtonOf(message); b.kind != 0) {
        block->kind = b.kind;
        block->button = b.button;
        block->pixelX = Low16(lw);
        block->pixelY = High16(lw);
        // A double click sets the held bit as a press does, because Windows sends it in place of
        // the second press. With left held (16), pressing right gives 80, and releasing left then
        // leaves 64.
        g_state = b.kind == F_EVENT_BUTTON_RELEASED ? g_state & ~b.held : g_state | b.held;
    } else if (message == GetEngineMessageNumber()) {
        block->kind = F_EVENT_ENGINE_ACTION;
        block->action = static_cast<std::int32_t>(w);
        // LocateEventInSpace finds the event record by this serial, so it must be set before that
        // call.
        block->serial = static_cast<std::int32_t>(l);
        // Events of the hidden window are reported with handle 0, but hwnd itself is still used
        // for locating.
        if (hwnd == GetHiddenEngineWindow()) block->windowHandle = 0;
    } else {
        switch (message) {
        case win::WM_CREATE:
            block->kind = F_EVENT_WINDOW_CREATED;
            CreationRectangle(block, hwnd);
            break;
        case win::WM_CLOSE:
            block->kind = F_EVENT_CLOSE_REQUESTED;
            break;
        case win::WM_MOVE:
            block->kind = F_EVENT_MOVED_OR_SIZED;
            block->rectangle[0] = Low16(lw);
            block->rectangle[1] = High16(lw);
            break;
        case win::WM_SIZE:
            block->kind = F_EVENT_MOVED_OR_SIZED;
            // Sizes are read unsigned, unlike positions: a width of 40000 must not turn negative.
            block->rectangle[2] = static_cast<int>(lw & 0xFFFF);
            block->rectangle[3] = static_cast<int>((lw >> 16) & 0xFFFF);
            break;
        case win::WM_SETFOCUS:
            block->kind = F_EVENT_FOCUS_GAINED;
            break;
        case win::WM_KILLFOCUS:
            block->kind = F_EVENT_FOCUS_LOST;
            break;
        case win::WM_SHOWWINDOW:
            block->kind = w != 0 ? F_EVENT_SHOWN : F_EVENT_HIDDEN;
            break;
        case win::WM_PAINT:
        case win::WM_NCPAINT: {
            block->kind = F_EVENT_PAINTED;
            win::Rect r;
            // False when no update region is pending, and the rectangle then stays at -1. It must
            // be read before painting begins, since BeginPaint validates the region.
            if (win::GetUpdateRect(hwnd, &r))
                SetRectangle(block, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
            break;
        }
        case win::WM_MOUSEMOVE:
            block->kind = F_EVENT_MOUSE_MOVED;
            // While the mouse is captured the pointer may be left of or above the client area, so
            // these can be negative.
            block->pixelX = Low16(lw);
            block->pixelY = High16(lw);
            break;
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
            block->kind = message == win::WM_KEYDOWN ? F_EVENT_KEY_PRESSED : F_EVENT_KEY_RELEASED;
            CursorPixel(block, hwnd);
            block->key = EngineKeyCode(static_cast<std::uint32_t>(w));
            break;
        case win::WM_CHAR:
            block->kind = F_EVENT_KEY_PRESSED;
            CursorPixel(block, hwnd);
            // Typed text has this one key code, and the UTF-16 unit itself goes in character.
            block->key = kCharacterKey;
            block->character = static_cast<std::int32_t>(w & 0xFFFF);
            break;
        case win::WM_TIMER:
            block->kind = F_EVENT_TIMER;
            if (hwnd == GetHiddenEngineWindow()) block->windowHandle = 0;
            break;
        default:
            // An unrecognised message leaves early, so neither the state word nor the last located
            // space changes.
            block->windowHandle = 0;
            return;
        }
    }
    // Drops only the modifier bits and keeps the held buttons: 17 becomes 16 once Shift is up.
    g_state &= ~(kShift | kCtrl | kAlt);
    if (KeyDown(win::VK_SHIFT)) g_state |= kShift;
    if (KeyDown(win::VK_CONTROL)) g_state |= kCtrl;
    if (KeyDown(win::VK_MENU)) g_state |= kAlt;
    block->state = g_state;

    // GetCapture gives 0 when no window has the capture, so without the test for 0 a null hwnd
    // would count as capturing. The capture is read here, before a press below takes it.
    LocateEventInSpace(block, hwnd, win::GetCapture() == hwnd && hwnd != 0, block->pixelX,
                       block->pixelY);
    if (block->space == nullptr) return;
    if (block->kind == F_EVENT_BUTTON_PRESSED) {
        // With the capture taken, moves and the release still reach this window after the pointer
        // leaves it, and LocateEventInSpace can fall back on the last located space.
        win::SetCapture(hwnd);
        block->pick = FindObjectAtPoint(static_cast<Record*>(block->space), block->x, block->y);
        block->picked = block->pick.type != -1 ? 1 : 0;
    } else if (block->kind == F_EVENT_BUTTON_RELEASED) {
        win::ReleaseCapture();
    }
}

} // namespace vesk
