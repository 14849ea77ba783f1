// Update regions and the paint bracket.
#include "platform/win/paint.h"

#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "state.h"

namespace vesk::win {

using detail::Find;

bool InvalidateRgn(Hwnd hwnd, const Region& rgn, bool erase) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    // Clipped first, so nothing outside the client area is added.
    Region add = rgn;
    add.Intersect(detail::ClientRectOf(*w));
    w->update.Add(add);
    // Erase sticks once asked for, until the region is emptied.
    w->updateErase = w->updateErase || erase;
    return true;
}

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    return InvalidateRgn(hwnd, Region(rect ? *rect : detail::ClientRectOf(*w)), erase);
}

bool ValidateRgn(Hwnd hwnd, const Region& rgn) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    w->update.Subtract(rgn);
    if (w->update.Empty()) w->updateErase = false;
    return true;
}

bool ValidateRect(Hwnd hwnd, const Rect* rect) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    if (!rect) {
        w->update.Clear();
        w->updateErase = false;
        return true;
    }
    return ValidateRgn(hwnd, Region(*rect));
}

bool GetUpdateRect(Hwnd hwnd, Rect* out) {
    const detail::Window* w = Find(hwnd);
    if (!w) return false;
    if (out) *out = w->update.Bounds();
    return !w->update.Empty();
}

int GetUpdateRgn(Hwnd hwnd, Region* out) {
    const detail::Window* w = Find(hwnd);
    // REGION_ERROR sets a missing window apart from one with nothing to paint.
    if (!w || !out) return REGION_ERROR;
    *out = w->update;
    return out->Kind();
}

// Moves the update region into ps and clears it. Whatever is invalidated while painting then
// collects in a fresh region, and DispatchMessage can see that the paint was taken.
bool BeginPaint(Hwnd hwnd, PaintStruct* ps) {
    detail::Window* w = Find(hwnd);
    if (!w || !ps) return false;
    ps->region = w->update;
    ps->paint = w->update.Bounds();
    ps->erase = w->updateErase;
    w->update.Clear();
    w->updateErase = false;
    return true;
}

// Presents the bounds saved by BeginPaint, which cleared the window's own region; an empty paint
// presents nothing.
bool EndPaint(Hwnd hwnd, const PaintStruct& ps) {
    if (!Find(hwnd)) return false;
    if (HostSink* sink = detail::S().sink; sink && !ps.paint.Empty()) sink->Present(hwnd, ps.paint);
    return true;
}

// Paints at once through DispatchMessage, ahead of anything queued, so the procedure has run when
// this returns. An empty region counts as success.
bool UpdateWindow(Hwnd hwnd) {
    detail::Window* w = Find(hwnd);
    if (!w) return false;
    if (w->update.Empty()) return true;
    Message msg{hwnd, WM_PAINT, 0, 0, GetTickCount(), detail::S().cursorPos};
    DispatchMessage(msg);
    return true;
}

} // namespace vesk::win
