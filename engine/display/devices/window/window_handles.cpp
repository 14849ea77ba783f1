// Selection handles and the tools' exclusive-or rubber lines.
#include <algorithm>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "store/call_frame.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Modes accepted by WindowDrawSelectionHandles. This one takes two opposite corners, outlines the
// box and puts a handle on each corner; kPointHandles puts one on every point given.
constexpr int kBoxHandles = 9999;
constexpr int kPointHandles = 9998;
// Handles are 7 pixels square: 3 on each side of the point.
constexpr int kHandleHalf = 3;

} // namespace

// Converts world points to pixels, draws with the mark pen, then adds what was drawn to the
// refresh rectangle. Any other mode, a missing window, no points, or a printing or recording pass
// draws nothing.
void WindowDrawSelectionHandles(int mode, int count, const Point* points) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr || points == nullptr || count <= 0 || IsPrintingOrRecording()) return;
    if (mode != kBoxHandles && mode != kPointHandles) return;
    // Box mode reads just the first two points whatever the count, so a count of 1 is turned away
    // by the next test before points[1] is read.
    const int n = mode == kBoxHandles ? 2 : count;
    if (n > count) return;
    gdi::Point* pixels = ReservePointBuffer(static_cast<std::size_t>(n) + 5);
    WorldToPixels(numfen, std::span(points, static_cast<std::size_t>(n)), pixels, 0);
    DrawingContext dc = PrepareDrawingContext(numfen, kMarkPen);
    std::vector<gdi::Point> handles;
    if (mode == kBoxHandles) {
        // Normalised, so that the outline lies outside the box whichever way y runs.
        const gdi::Point a{std::min(pixels[0].x, pixels[1].x), std::min(pixels[0].y, pixels[1].y)};
        const gdi::Point b{std::max(pixels[0].x, pixels[1].x), std::max(pixels[0].y, pixels[1].y)};
        // One pixel outside the box on each side: corners (10,50) and (40,20) normalise to (10,20)
        // and (40,50), and the outline runs from (9,19) to (41,51). The fifth point repeats the
        // first because Polyline does not close a figure.
        const gdi::Point outline[5] = {{a.x - 1, a.y - 1},
                                       {b.x + 1, a.y - 1},
                                       {b.x + 1, b.y + 1},
                                       {a.x - 1, b.y + 1},
                                       {a.x - 1, a.y - 1}};
        if (dc) gdi::Polyline(dc.dc, outline);
        // The repeated closing point is left out, so no corner gets two handles.
        handles.assign(outline, outline + 4);
    } else {
        handles.assign(pixels, pixels + n);
    }
    // Rectangle excludes its right and bottom edges, hence the extra 1: a point at x = 100 gives
    // 97 to 104, which covers pixels 97 to 103.
    for (const gdi::Point& p : handles)
        if (dc)
            gdi::Rectangle(dc.dc, p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf + 1,
                           p.y + kHandleHalf + 1);
    ReleaseDrawingContext(numfen, dc);
    // Runs after the context is released and even when there was none. Two opposite corners are
    // enough to take in a handle, and the first nonzero result ends the loop.
    for (const gdi::Point& p : handles)
        if (AddRefreshPoint(numfen, p.x - kHandleHalf, p.y - kHandleHalf) != 0 ||
            AddRefreshPoint(numfen, p.x + kHandleHalf, p.y + kHandleHalf) != 0)
            break;
}

// Draws straight on the window in exclusive-or mode, so drawing the same line a second time
// restores the pixels beneath. Nothing is added to the refresh rectangle.
void DrawXorPolyline(Record* space, int style, std::span<const Point> points) {
    const Record* numfen = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    if (numfen == nullptr || GetWindowBacking(numfen) == nullptr || points.size() < 2) return;
    gdi::Point* pixels = ReservePointBuffer(points.size());
    const int n = WorldToPixels(numfen, points, pixels, kWindowCoordinates);
    DrawingContext dc = PrepareDrawingContext(numfen, kOnWindow);
    if (dc) {
        // Styles 2 to 5 become the GDI pen styles 1 to 4, dash to dash-dot-dot; any other style
        // gives a solid line.
        const int system = style >= 2 && style <= 5 ? style - 1 : gdi::PS_SOLID;
        const gdi::HPEN pen = gdi::CreatePen(system, 1, gdi::RGB(127, 127, 127));
        const gdi::HGDIOBJ old = gdi::SelectObject(dc.dc, pen);
        // Keeps the gaps of a dashed pen from being painted with the background colour.
        gdi::SetBkMode(dc.dc, gdi::TRANSPARENT);
        gdi::SetROP2(dc.dc, gdi::R2_XORPEN);
        gdi::Polyline(dc.dc, std::span(pixels, static_cast<std::size_t>(n)));
        // A pen must not be deleted while it is selected, so the old one goes back first.
        gdi::SelectObject(dc.dc, old);
        gdi::DeleteObject(pen);
    }
    ReleaseDrawingContext(numfen, dc);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FDrawPolylineXor(void* space, int style, int count, const double* points) {
    RunExport(u"FDrawPolylineXor", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        Record* s = static_cast<Record*>(space);
        // The type is tested again so that the relation is followed only from a T_ESPACE record.
        const Record* numfen =
            IsRecordOfType(T_ESPACE, space) ? FirstMemberOrNull(R_ESPACE_NUMFEN, s) : nullptr;
        if (!f.Check(numfen != nullptr && GetWindowBacking(numfen) != nullptr, FERR_UNKNOWN_WINDOW))
            return;
        // Null points or fewer than two are ignored without raising an error.
        if (!IsRecordOfType(T_ESPACE, space) || points == nullptr || count < 2) return;
        std::vector<Point> world(static_cast<std::size_t>(count));
        // Coordinates come as x, y pairs, so the caller's array must hold 2 * count doubles.
        for (int i = 0; i < count; ++i)
            world[static_cast<std::size_t>(i)] = {points[2 * i], points[2 * i + 1]};
        DrawXorPolyline(s, style, world);
    });
}
