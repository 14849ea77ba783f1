// Show state, placement, titles, activation, focus and enabling.
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

namespace {

// Climbs from child to parent and stops at the first window without WS_CHILD, so a popup that has
// a parent counts as its own top level. Gives 0 for an unknown window.
Hwnd TopLevelOf(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    while (w && w->parent && (w->style & WS_CHILD))
        w = Find(w->parent);
    return w ? w->id : 0;
}

// A child fills its parent's client area; any other window fills the screen.
Rect MaximizedRect(const detail::Window& w) {
    if (const detail::Window* parent = w.parent && (w.style & WS_CHILD) ? Find(w.parent) : nullptr)
        return detail::ClientRectOf(*parent);
    const ScreenMetrics& m = GetScreenMetrics();
    return {0, 0, m.widthPx, m.heightPx};
}

// Switches a window to minimized or maximized. The window must exist, as ShowWindow has checked.
void SetShape(Hwnd hwnd, std::uint32_t sizeBits, const Rect& outer, int sizeType) {
    detail::Window* w = Find(hwnd);
    const Rect old = w->outer;
    // The restore rectangle is saved only on leaving the normal state. A window that is maximized
    // and then minimized thus keeps its original rectangle, not the maximized one.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->outer;
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | sizeBits;
    w->outer = outer;
    detail::AfterGeometryChange(hwnd, old, sizeType, true);
}

} // namespace

// Returns whether the window was visible before, not whether the call worked. The messages sent on
// the way may run code that destroys the window, so w is looked up again after them before it is
// used.
bool ShowWindow(Hwnd hwnd, int cmd) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool activate = false;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return false;
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        if ((w = Find(hwnd))) w->style &= ~WS_VISIBLE;
        // A hidden window must not keep activation or the keyboard, and the focus may sit on one
        // of its descendants, so both cases are tested.
        if (S().active == hwnd) SetActiveWindow(0);
        if (S().focus == hwnd || detail::IsDescendant(hwnd, S().focus)) SetFocus(0);
        if (S().sink && Find(hwnd)) S().sink->WindowChanged(hwnd);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Minimizing passes the current outer rectangle back in, so only the style bits and the
        // reported size type change.
        if (!(w->style & WS_MINIMIZE)) SetShape(hwnd, WS_MINIMIZE, w->outer, SIZE_MINIMIZED);
        break;
    case SW_SHOWMAXIMIZED:
        if (!(w->style & WS_MAXIMIZE))
            SetShape(hwnd, WS_MAXIMIZE, MaximizedRect(*w), SIZE_MAXIMIZED);
        activate = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            const Rect old = w->outer;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            // Goes back to the rectangle SetShape saved. A window that was maximized before it was
            // minimized therefore returns to its normal size, not to maximized.
            w->outer = w->normal;
            detail::AfterGeometryChange(hwnd, old, SIZE_RESTORED, true);
        }
        activate = cmd != SW_SHOWNOACTIVATE;
        break;
    case SW_SHOW:
        activate = true;
        break;
    case SW_SHOWNA:
        break;
    default:
        return wasVisible;
    }
    if (!(w = Find(hwnd))) return wasVisible;
    if (!wasVisible) {
        // The message goes out before the style bit is set, so its handler still finds the window
        // hidden. The whole window is then marked for repainting and the host is told.
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
        if (!(w = Find(hwnd))) return wasVisible;
        w->style |= WS_VISIBLE;
        InvalidateRect(hwnd, nullptr, true);
        if (S().sink) S().sink->WindowChanged(hwnd);
    }
    // Showing a child does not activate anything; its top-level window keeps its state.
    if (activate && !(w->style & WS_CHILD)) SetActiveWindow(hwnd);
    return wasVisible;
}

// Needs the visible bit on the window and on each parent up the chain, so a child whose own bit is
// set still counts as hidden inside a hidden parent.
bool IsWindowVisible(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) return true;
        w = Find(w->parent);
    }
    return false;
}

bool IsIconic(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

bool IsZoomed(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

bool GetWindowPlacement(Hwnd hwnd, WindowPlacement* out) {
    const detail::Window* w = Find(hwnd);
    if (!w || !out) return false;
    out->flags = 0;
    out->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                   : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                              : SW_SHOWNORMAL;
    out->minPosition = {-1, -1};
    out->maxPosition = {-1, -1};
    // While the window is minimized or maximized, outer is not its normal place, so the saved
    // rectangle is reported.
    out->normalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->outer;
    return true;
}

bool SetWindowPlacement(Hwnd hwnd, const WindowPlacement& wp) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    const Rect& r = wp.normalPosition;
    // A minimized or maximized window does not move yet: the new rectangle is only stored, and a
    // showCmd of SW_SHOWNORMAL then restores the window straight to it. A window in its normal
    // state moves at once.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normal = r;
    } else {
        SetWindowPos(hwnd, 0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!Find(hwnd)) return false;
    ShowWindow(hwnd, wp.showCmd);
    return IsWindow(hwnd);
}

bool SetWindowText(Hwnd hwnd, std::u16string_view text) {
    if (!Find(hwnd)) return false;
    const std::u16string copy(text); // the message carries a terminated string
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::u16string GetWindowText(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w ? w->title : std::u16string();
}

Hwnd GetActiveWindow() {
    return S().active;
}

// Returns the window that was active before. A child is replaced by its top-level window first, so
// S().active does not hold a child.
Hwnd SetActiveWindow(Hwnd hwnd) {
    if (hwnd && !Find(hwnd)) return 0;
    hwnd = TopLevelOf(hwnd);
    const Hwnd old = S().active;
    if (old == hwnd) return old;
    // The old window hears of its loss while it is still recorded as active; the record changes
    // after its handlers have run.
    if (old && Find(old)) {
        SendMessage(old, WM_NCACTIVATE, 0, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LParam>(hwnd));
    }
    // Those handlers may have destroyed the new window, so it is looked up again; if it is gone,
    // no window is active.
    S().active = hwnd && Find(hwnd) ? hwnd : 0;
    if (S().active) {
        SendMessage(hwnd, WM_NCACTIVATE, 1, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LParam>(old));
        const Hwnd focus = S().focus;
        // Focus moves to the window unless it is already there or on a descendant, which keeps the
        // focused control in place. S().active is set by now, so SetFocus does not send the
        // activation messages a second time.
        if (Find(hwnd) && focus != hwnd && !detail::IsDescendant(hwnd, focus)) SetFocus(hwnd);
    }
    return old;
}

bool SetForegroundWindow(Hwnd hwnd) {
    if (!Find(hwnd)) return false;
    SetActiveWindow(hwnd);
    return true;
}

Hwnd GetFocus() {
    return S().focus;
}

Hwnd SetFocus(Hwnd hwnd) {
    if (hwnd && !Find(hwnd)) return 0;
    const Hwnd old = S().focus;
    if (old == hwnd) return old;
    // Set before any message goes out, so a WM_KILLFOCUS handler that calls GetFocus sees the new
    // window. If that handler moves the focus elsewhere, the test below notices and WM_SETFOCUS is
    // not sent to the outdated target.
    S().focus = hwnd;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && Find(hwnd) && S().focus == hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
        const Hwnd top = TopLevelOf(hwnd);
        // Focus brings activation with it: focusing a control in another top-level window makes
        // that window the active one.
        if (S().active != top) {
            const Hwnd before = S().active;
            if (before && Find(before)) SendMessage(before, WM_NCACTIVATE, 0, 0);
            S().active = top;
            SendMessage(top, WM_NCACTIVATE, 1, 0);
            SendMessage(top, WM_ACTIVATE, WA_ACTIVE, static_cast<LParam>(before));
        }
    }
    return old;
}

// Returns the earlier state, not success: true if the window was disabled before, false if it was
// enabled or does not exist.
bool EnableWindow(Hwnd hwnd, bool enable) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

} // namespace vesk::win
