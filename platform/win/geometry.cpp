// Frames, client areas, coordinate mapping, moving and sizing.
#include <algorithm>

#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

namespace detail {

// Widths of the frame on each side, taken from the first border kind that matches. WS_CAPTION is
// compared as a whole because it is made of the WS_BORDER and WS_DLGFRAME bits; testing for any of
// them would give a plain bordered window a caption. Scroll bars add only to the right and bottom,
// so callers that need just the client's origin leave them out.
Rect Insets(std::uint32_t style, bool withScrollBars) {
    const ScreenMetrics& m = GetScreenMetrics();
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = m.frame;
    else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME))
        edge = m.dialogFrame;
    else if (style & WS_BORDER)
        edge = m.border;
    Rect r{edge, edge, edge, edge};
    if ((style & WS_CAPTION) == WS_CAPTION) r.top += m.caption;
    if (withScrollBars) {
        if (style & WS_VSCROLL) r.right += m.vscrollWidth;
        if (style & WS_HSCROLL) r.bottom += m.hscrollHeight;
    }
    return r;
}

// Empty for a minimized window, and never negative: an outer width of 10 with 8 taken on each side
// gives 0.
Rect ClientRectOf(const Window& w) {
    if (w.style & WS_MINIMIZE) return {};
    const Rect ins = Insets(w.style, true);
    return {0, 0, std::max(0, w.outer.Width() - ins.left - ins.right),
            std::max(0, w.outer.Height() - ins.top - ins.bottom)};
}

// A child's outer rectangle is relative to its parent's client area, so the origins add up along
// the chain. A parent client at (104, 124) and a frameless child at (10, 10) give (114, 134).
Point ClientOriginOnScreen(const Window& w) {
    const Rect ins = Insets(w.style, false);
    Point p{w.outer.left + ins.left, w.outer.top + ins.top};
    const Window* parent = w.parent ? Find(w.parent) : nullptr;
    if (parent) {
        const Point o = ClientOriginOnScreen(*parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

void AfterGeometryChange(Hwnd hwnd, const Rect& oldOuter, int sizeType, bool repaint) {
    Window* w = Find(hwnd);
    if (!w) return;
    const Rect client = ClientRectOf(*w);
    // The client size stored by the last call, not one worked out from oldOuter, so a changed
    // style that alters the insets also counts as a new size.
    const int oldW = w->clientW;
    const int oldH = w->clientH;
    const bool sized = client.right != oldW || client.bottom != oldH;
    // A minimized window keeps its framebuffer and its pending update region.
    if (!(w->style & WS_MINIMIZE)) {
        w->fb.Resize(client.right, client.bottom);
        w->update.Intersect(client);
        if (repaint && sized) {
            const bool whole = ((w->classStyle & CS_HREDRAW) && client.right != oldW) ||
                               ((w->classStyle & CS_VREDRAW) && client.bottom != oldH);
            // Growing from 100 to 120 wide exposes only the strip from 100 to 120, unless
            // CS_HREDRAW asks for the whole client.
            Region exposed(client);
            if (!whole) exposed.Subtract(Rect{0, 0, oldW, oldH});
            w->update.Add(exposed);
        }
    }
    // Stored before any message goes out: a WM_SIZE handler may size the window again, and that
    // inner call must compare with these values.
    w->clientW = client.right;
    w->clientH = client.bottom;
    const Rect ins = Insets(w->style, false);
    const bool moved = oldOuter.left != w->outer.left || oldOuter.top != w->outer.top;
    // Worked out before WM_SIZE is sent, since its handler may destroy the window and leave w
    // dangling.
    const LParam origin = MakeLParam(w->outer.left + ins.left, w->outer.top + ins.top);
    if (sized || sizeType != SIZE_RESTORED)
        SendMessage(hwnd, WM_SIZE, static_cast<WParam>(sizeType),
                    MakeLParam(client.right, client.bottom));
    if (moved) SendMessage(hwnd, WM_MOVE, 0, origin);
    // Looked up again because either handler may have destroyed the window; the host is not told
    // about one that is gone.
    if (HostSink* sink = S().sink; sink && (sized || moved) && Find(hwnd))
        sink->WindowChanged(hwnd);
}

} // namespace detail

bool GetClientRect(Hwnd hwnd, Rect* out) {
    const detail::Window* w = Find(hwnd);
    if (!w || !out) return false;
    *out = detail::ClientRectOf(*w);
    return true;
}

bool GetWindowRect(Hwnd hwnd, Rect* out) {
    const detail::Window* w = Find(hwnd);
    if (!w || !out) return false;
    // Stays zero for a window without a parent, whose outer rectangle is in screen coordinates
    // already.
    Point o{0, 0};
    if (const detail::Window* parent = w->parent ? Find(w->parent) : nullptr)
        o = detail::ClientOriginOnScreen(*parent);
    *out = {w->outer.left + o.x, w->outer.top + o.y, w->outer.right + o.x, w->outer.bottom + o.y};
    return true;
}

bool ClientToScreen(Hwnd hwnd, Point* p) {
    const detail::Window* w = Find(hwnd);
    if (!w || !p) return false;
    const Point o = detail::ClientOriginOnScreen(*w);
    p->x += o.x;
    p->y += o.y;
    return true;
}

bool ScreenToClient(Hwnd hwnd, Point* p) {
    const detail::Window* w = Find(hwnd);
    if (!w || !p) return false;
    const Point o = detail::ClientOriginOnScreen(*w);
    p->x -= o.x;
    p->y -= o.y;
    return true;
}

int MapWindowPoints(Hwnd from, Hwnd to, Point* points, int count) {
    if ((from && !Find(from)) || (to && !Find(to)) || !points || count < 0) return 0;
    // A zero handle stands for the screen, whose origin is (0, 0). From a client at (104, 124) to
    // the screen, each point moves by (104, 124).
    Point a = from ? detail::ClientOriginOnScreen(*Find(from)) : Point{};
    Point b = to ? detail::ClientOriginOnScreen(*Find(to)) : Point{};
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (int i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Both offsets are cut to 16 bits. A result of 0 can mean failure or simply that the two
    // origins coincide.
    return static_cast<int>(
        MakeLong(static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy)));
}

// Grows a wanted client rectangle to the outer one. With a frame of 4 and a caption of 20, (0, 0,
// 200, 100) becomes (-4, -24, 204, 104). Scroll bars are not counted, so a window that has them
// ends up with a smaller client.
bool AdjustWindowRectEx(Rect* r, std::uint32_t style, bool /*menu*/, std::uint32_t /*exStyle*/) {
    if (!r) return false;
    const Rect ins = detail::Insets(style, false);
    r->left -= ins.left;
    r->top -= ins.top;
    r->right += ins.right;
    r->bottom += ins.bottom;
    return true;
}

// Descends to the innermost visible window under the point and returns hwnd itself when no child
// is hit. A hidden child is skipped along with everything inside it.
Hwnd ChildWindowFromPoint(Hwnd hwnd, Point client) {
    if (!Find(hwnd)) return 0;
    // Later children lie on top of earlier ones.
    for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
        const detail::Window& c = *it->second;
        if (c.parent != hwnd || !(c.style & WS_VISIBLE)) continue;
        if (client.x >= c.outer.left && client.x < c.outer.right && client.y >= c.outer.top &&
            client.y < c.outer.bottom) {
            const Rect ins = detail::Insets(c.style, false);
            // The recursion expects the child's own client coordinates, so its position and frame
            // are taken off.
            return ChildWindowFromPoint(
                c.id, {client.x - c.outer.left - ins.left, client.y - c.outer.top - ins.top});
        }
    }
    return hwnd;
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int w, int h, std::uint32_t flags) {
    detail::Window* win = Find(hwnd);
    if (!win) return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) win->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) win->exStyle &= ~WS_EX_TOPMOST;
    }
    const Rect old = win->outer;
    Rect next = old;
    // The position comes first because the size is measured from the new left and top. Moving (10,
    // 10, 110, 60) to (50, 50) with SWP_NOSIZE gives (50, 50, 150, 100).
    if (!(flags & SWP_NOMOVE)) next = {x, y, x + old.Width(), y + old.Height()};
    if (!(flags & SWP_NOSIZE)) next.right = next.left + std::max(w, 0);
    if (!(flags & SWP_NOSIZE)) next.bottom = next.top + std::max(h, 0);
    win->outer = next;
    // While minimized or maximized, the normal rectangle keeps its earlier value instead of taking
    // this one.
    if (!(win->style & (WS_MINIMIZE | WS_MAXIMIZE))) win->normal = next;
    detail::AfterGeometryChange(hwnd, old, SIZE_RESTORED, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    // The messages sent above may have destroyed the window, so win must not be used after
    // AfterGeometryChange.
    return IsWindow(hwnd);
}

bool MoveWindow(Hwnd hwnd, int x, int y, int w, int h, bool repaint) {
    // Without repaint, newly exposed parts are not added to the update region, but WM_SIZE and
    // WM_MOVE are still sent.
    return SetWindowPos(hwnd, 0, x, y, w, h,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

bool IsTopMost(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

} // namespace vesk::win
