// The posted-message queue, sending and the pump.
#include "platform/win/message_queue.h"

#include <algorithm>

#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

namespace detail {
// Implemented with the timers.
bool TakeDueTimer(Message* out, bool remove);
} // namespace detail

namespace {

bool IsMouseMessage(std::uint32_t m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_NCMOUSEMOVE;
}

// Runs when a queued message is removed, so the key table keeps step with the messages handled,
// not with their posting. Bit 0x80 means down and 0x01 is the toggle: press, repeat, release takes
// 0x00 to 0x81, 0x81, 0x01.
void ApplyKeyChange(const detail::Queued& q) {
    auto apply = [&](std::uint8_t vk) {
        if (!vk) return;
        std::uint8_t& k = S().keys[vk];
        if (q.keyDown) {
            if (!(k & 0x80)) k ^= 0x01; // toggles on each press, not on repeats
            k |= 0x80;
        } else {
            k &= static_cast<std::uint8_t>(~0x80);
        }
    };
    apply(q.keyVk);
    apply(q.keyVk2);
}

// The first visible window (in creation order) that has something to paint.
Hwnd PaintCandidate() {
    for (const auto& [id, w] : S().windows)
        if (!w->update.Empty() && !(w->style & WS_MINIMIZE) && IsWindowVisible(id)) return id;
    return 0;
}

Message Stamp(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    Message m{hwnd, msg, w, l, GetTickCount(), S().cursorPos};
    return m;
}

} // namespace

// Handle 0 is accepted, but DispatchMessage then delivers nothing unless it is a timer with a
// callback.
bool PostMessage(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    if (hwnd && !Find(hwnd)) return false;
    S().queue.push_back({Stamp(hwnd, msg, w, l)});
    return true;
}

void PostQuitMessage(int exitCode) {
    S().queue.push_back({Stamp(0, WM_QUIT, static_cast<WParam>(exitCode), 0)});
}

// Calls the procedure at once, past the queue. The handle is looked up on each call, so a window
// destroyed by an earlier send yields 0.
LResult SendMessage(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    detail::Window* win = Find(hwnd);
    if (!win) return 0;
    return win->proc(hwnd, msg, w, l);
}

// Posted messages come first, then painting, then timers. A paint message is made up on the spot
// from the update region, so the remove flag does not clear it; it stays due while that region is
// not empty.
bool PeekMessage(Message* out, bool remove) {
    auto& queue = S().queue;
    // Messages for windows destroyed since they were posted are dropped.
    while (!queue.empty() && queue.front().msg.hwnd && !Find(queue.front().msg.hwnd))
        queue.pop_front();
    if (!queue.empty()) {
        if (out) *out = queue.front().msg;
        if (remove) {
            // Copied before the pop, which destroys the front entry.
            detail::Queued q = queue.front();
            queue.pop_front();
            ApplyKeyChange(q);
        }
        return true;
    }
    if (Hwnd hwnd = PaintCandidate()) {
        if (out) *out = Stamp(hwnd, WM_PAINT, 0, 0);
        return true;
    }
    return detail::TakeDueTimer(out, remove);
}

LResult DispatchMessage(const Message& msg) {
    // A timer message with an lParam carries its callback there and goes straight to it, even with
    // no window; S().current stays as it was.
    if (msg.message == WM_TIMER && msg.lParam) {
        if (msg.hwnd && !Find(msg.hwnd)) return 0;
        auto proc = reinterpret_cast<TimerProc>(msg.lParam);
        proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
        return 0;
    }
    if (!msg.hwnd || !Find(msg.hwnd)) return 0;

    // Saved because a procedure can dispatch again, as UpdateWindow does; without the restore the
    // outer handler would read the inner message's time and position.
    const Message outer = S().current;
    S().current = msg;
    if (IsMouseMessage(msg.message) && !S().capture) {
        const WParam hit = msg.message == WM_NCMOUSEMOVE ? HTCAPTION : HTCLIENT;
        SendMessage(msg.hwnd, WM_SETCURSOR, msg.hwnd,
                    MakeLParam(static_cast<int>(hit), static_cast<int>(msg.message)));
    }
    Region before;
    if (msg.message == WM_PAINT) GetUpdateRgn(msg.hwnd, &before);
    const LResult result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (msg.message == WM_PAINT) {
        // A procedure that ignored the paint would be asked again forever.
        Region after;
        if (GetUpdateRgn(msg.hwnd, &after) != REGION_ERROR && !after.Empty() && after == before)
            ValidateRect(msg.hwnd, nullptr);
    }
    S().current = outer;
    return result;
}

// Runs until nothing is due. WM_QUIT ends it, uncounted, and leaves later messages queued.
int Pump() {
    int count = 0;
    Message msg;
    while (PeekMessage(&msg, true)) {
        if (msg.message == WM_QUIT && msg.hwnd == 0) {
            S().quit = true;
            break;
        }
        DispatchMessage(msg);
        ++count;
    }
    return count;
}

bool HasPendingWork() {
    return PeekMessage(nullptr, false);
}

std::uint32_t GetMessageTime() {
    return S().current.time;
}

// Each coordinate is cut to 16 bits, x low: (-1, 5) packs to 0x0005FFFF.
std::uint32_t GetMessagePos() {
    const Point p = S().current.pt;
    return MakeLong(static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y));
}

} // namespace vesk::win
