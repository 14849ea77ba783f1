// Capture, cursors and scroll-bar state.
#include <algorithm>
#include <climits>

#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

Hwnd GetCapture() {
    return S().capture;
}

// The new owner is stored before the old one is told, so a WM_CAPTURECHANGED handler that calls
// GetCapture sees the new window. 0 comes back both for a bad handle and for no earlier owner.
Hwnd SetCapture(Hwnd hwnd) {
    if (!Find(hwnd)) return 0;
    const Hwnd old = S().capture;
    S().capture = hwnd;
    if (old && old != hwnd && Find(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LParam>(hwnd));
    return old;
}

bool ReleaseCapture() {
    const Hwnd old = S().capture;
    // Cleared before the send, for the same reason as in SetCapture.
    S().capture = 0;
    if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

int LoadCursor(int id) {
    return id;
}

int SetCursor(int cursorId) {
    const int old = S().cursor;
    S().cursor = cursorId;
    // The host hears only of real changes, so setting the same cursor on each mouse move costs
    // nothing there.
    if (old != cursorId && S().sink) S().sink->CursorChanged(cursorId);
    return old;
}

int GetCursor() {
    return S().cursor;
}

bool GetCursorPos(Point* out) {
    if (!out) return false;
    *out = S().cursorPos;
    return true;
}

namespace {

detail::ScrollBar* Bar(Hwnd hwnd, int bar) {
    detail::Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hbar;
    if (bar == SB_VERT) return &w->vbar;
    return nullptr;
}

// The last position leaves a full page in view: range 0 to 99 with page 10 stops at 90. A page of
// 0 counts as 1, which allows 99; a page longer than the range leaves just the minimum.
int Clamp(const detail::ScrollBar& b, int pos) {
    const int page = b.page > 0 ? static_cast<int>(std::min<std::uint32_t>(b.page, INT_MAX)) : 1;
    const int top = std::max(b.min, b.max - page + 1);
    return std::clamp(pos, b.min, top);
}

void Changed(Hwnd hwnd, int bar, bool redraw) {
    if (redraw && S().sink) S().sink->ScrollBarsChanged(hwnd, bar);
}

} // namespace

bool SetScrollRange(Hwnd hwnd, int bar, int min, int max, bool redraw) {
    detail::ScrollBar* b = Bar(hwnd, bar);
    // A reversed range is refused and changes nothing.
    if (!b || min > max) return false;
    b->min = min;
    b->max = max;
    b->shown = min != max; // an empty range hides the bar
    // A narrower range can strand the old position, so it is clamped again.
    b->pos = Clamp(*b, b->pos);
    Changed(hwnd, bar, redraw);
    return true;
}

bool GetScrollRange(Hwnd hwnd, int bar, int* min, int* max) {
    const detail::ScrollBar* b = Bar(hwnd, bar);
    if (!b) return false;
    if (min) *min = b->min;
    if (max) *max = b->max;
    return true;
}

int SetScrollPos(Hwnd hwnd, int bar, int pos, bool redraw) {
    detail::ScrollBar* b = Bar(hwnd, bar);
    if (!b) return 0;
    const int old = b->pos;
    b->pos = Clamp(*b, pos);
    Changed(hwnd, bar, redraw);
    return old;
}

int GetScrollPos(Hwnd hwnd, int bar) {
    const detail::ScrollBar* b = Bar(hwnd, bar);
    return b ? b->pos : 0;
}

// Fields outside the mask are not taken from info, and a reversed range is skipped while page and
// position still apply. Clamping comes last, against the new range and page: range 0 to 99, page
// 50, position 80 gives 50.
int SetScrollInfo(Hwnd hwnd, int bar, const ScrollInfo& info, bool redraw) {
    detail::ScrollBar* b = Bar(hwnd, bar);
    if (!b) return 0;
    if ((info.mask & SIF_RANGE) && info.min <= info.max) {
        b->min = info.min;
        b->max = info.max;
        b->shown = info.min != info.max;
    }
    if (info.mask & SIF_PAGE) b->page = info.page;
    if (info.mask & SIF_POS) b->pos = info.pos;
    b->pos = Clamp(*b, b->pos);
    Changed(hwnd, bar, redraw);
    return b->pos;
}

bool GetScrollInfo(Hwnd hwnd, int bar, ScrollInfo* info) {
    const detail::ScrollBar* b = Bar(hwnd, bar);
    if (!b || !info) return false;
    if (info->mask & SIF_RANGE) {
        info->min = b->min;
        info->max = b->max;
    }
    if (info->mask & SIF_PAGE) info->page = b->page;
    if (info->mask & SIF_POS) info->pos = b->pos;
    return true;
}

// A later change of range decides the flag again.
bool ShowScrollBar(Hwnd hwnd, int bar, bool show) {
    if (bar == SB_BOTH)
        return ShowScrollBar(hwnd, SB_HORZ, show) && ShowScrollBar(hwnd, SB_VERT, show);
    detail::ScrollBar* b = Bar(hwnd, bar);
    if (!b) return false;
    b->shown = show;
    Changed(hwnd, bar, true);
    return true;
}

} // namespace vesk::win
