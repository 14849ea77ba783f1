// Scrolling an engine window over its spaces' backings: ranges from the canvas and client
// sizes in steps of 20 pixels, and the backings' origins moved by the bars.
#include <algorithm>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/window_events.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace vesk {
namespace {

constexpr double kStep = 0.05; // one scroll unit is 20 pixels
// Must stay the inverse of kStep: the ranges are computed with one, the horizontal moves with the
// other.
constexpr int kStepPixels = 20;

template <class Fn> void ForEachBacking(WindowEntry& w, Fn fn) {
    for (int index : w.backings)
        if (BackingEntry* b = FindBackingEntry(index)) fn(b->backing);
}

// Cuts the fraction and applies no bounds: a range of 20.85 gives 20, the same upper end the bar
// was given.
int ClampPosition(double position) {
    return static_cast<int>(position);
}

} // namespace

void ScrollWindowToSize(int number, win::Hwnd hwnd) {
    WindowEntry* w = FindWindowEntry(number);
    if (w == nullptr) return;
    win::Rect client;
    win::GetClientRect(hwnd, &client);
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    ForEachBacking(*w, [&](Backing& b) {
        const double canvasWidth = w->clipWidth;
        if (canvasWidth > 1.0) {
            // A canvas 1000 wide in a client of 600 gives (1000 - 600 + 17) * 0.05 = 20.85, so the
            // bar runs from 0 to 20.
            const double range = std::max(0.0, (canvasWidth - clientWidth + 17.0) * kStep);
            win::SetScrollRange(hwnd, win::SB_HORZ, 0, static_cast<int>(range), true);
            int position = 0;
            // Below 1 the bar has no whole step left, here when the canvas exceeds the client by
            // less than 3 pixels, and the origin returns to 0.
            if (range < 1) {
                w->clipLeft = 0;
                b.x = 0;
            } else {
                position = win::GetScrollPos(hwnd, win::SB_HORZ);
                if (position >= range) {
                    position = ClampPosition(range);
                    // The negative origin puts the canvas's right edge on the client's: 600 - 1000
                    // = -400.
                    w->clipLeft = static_cast<int>(clientWidth - canvasWidth);
                    b.x = w->clipLeft;
                }
            }
            win::SetScrollPos(hwnd, win::SB_HORZ, position, true);
        }
        const double canvasHeight = w->clipHeight;
        if (canvasHeight > 1.0) {
            const double range = std::max(0.0, (canvasHeight - clientHeight + 19.0) * kStep);
            win::SetScrollRange(hwnd, win::SB_VERT, 0, static_cast<int>(range), false);
            int position = 0;
            if (range < 1) {
                b.y = 0;
            } else {
                position = win::GetScrollPos(hwnd, win::SB_VERT);
                if (position >= range) {
                    position = ClampPosition(range);
                    w->clipTop = 0;
                    b.y = static_cast<int>(clientHeight - canvasHeight);
                }
            }
            win::SetScrollPos(hwnd, win::SB_VERT, position, true);
        }
    });
    // The backings hold the whole canvas: a new origin needs only a copy to the window.
    RefreshEngineWindow(number, w->background);
}

void ScrollWindowBar(int number, win::Hwnd hwnd, int bar, std::uint32_t request, int thumb) {
    WindowEntry* w = FindWindowEntry(number);
    if (w == nullptr) return;
    const int position = win::GetScrollPos(hwnd, bar);
    int low = 0, high = 0;
    win::GetScrollRange(hwnd, bar, &low, &high);
    int step = 0;
    switch (request) {
    case win::SB_LINEUP:
        step = -1;
        break;
    case win::SB_LINEDOWN:
        step = 1;
        break;
    case win::SB_PAGEUP:
        step = -2;
        break;
    case win::SB_PAGEDOWN:
        step = 2;
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        // The thumb gives an absolute position, made relative here so that all requests share the
        // checks below.
        step = thumb - position;
        break;
    default:
        return;
    }
    if (step == 0) return;
    if (position <= 0 && step < 0) return;
    // Together with the check above, this keeps a bar at position 0 with an upper end of 0 from
    // reaching the division by high.
    if (position >= high && step > 0) return;
    const int next = std::clamp(position + step, 0, std::max(high, 0));
    // Taken again after the clamp, since the horizontal origin moves by it: at position 19 of 20,
    // a page down of 2 becomes 1, or 20 pixels.
    step = next - position;
    win::Rect client;
    win::GetClientRect(hwnd, &client);
    const double clientHeight = client.bottom - client.top;
    ForEachBacking(*w, [&](Backing& b) {
        // The vertical origin is computed afresh from the new position: with a client of 500, a
        // canvas of 900 and high 20, position 10 gives -400 / 20 * 10 = -200, and position 20
        // shows the bottom edge.
        if (bar == win::SB_VERT)
            b.y = static_cast<int>((clientHeight - w->clipHeight) / high * next);
        else
            b.x -= kStepPixels * step;
    });
    win::SetScrollPos(hwnd, bar, next, true);
    RefreshEngineWindow(number, w->background);
}

} // namespace vesk
