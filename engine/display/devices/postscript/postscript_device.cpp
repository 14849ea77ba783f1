/*
 * Holds the state of the PostScript device and works out how world coordinates land on the page.
 * SetPostscriptDeviceTransform stores the device settings first; BeginPostscriptDrawing combines
 * them with the space's slot and leaves a scale and offset per axis in each print window, which
 * MapPostscriptPoints applies to the points being drawn. EndPostscriptDrawing removes the print
 * windows and frees the buffer. They share the one PostscriptDevice() state, so two drawings
 * cannot overlap.
 */
#include "display/devices/postscript/postscript_device.h"

#include <algorithm>

#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_output.h"
#include "display/spaces/space_slots.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

bool AllZero(const double r[4]) {
    return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0;
}

template <class Fn> void ForEachPrintWindow(Record* space, Fn fn) {
    for (Record* w = RecFirstMember(R_ESPACE_NUMFEN, space); w != nullptr && w != space;) {
        // The next member is fetched first because fn may delete w, as EndPostscriptDrawing does.
        Record* next = RecNextMember(R_ESPACE_NUMFEN, w);
        if (RecGetInt(w, A_NUMFEN_NUM) == 0) fn(w);
        w = next;
    }
}

} // namespace

PostscriptDeviceState& PostscriptDevice() {
    static PostscriptDeviceState state;
    return state;
}

int PostscriptFillStyle(int style) {
    return style == 1 || style == 3 || style == 4 ? style : 0;
}

void SetPostscriptDeviceTransform(const double box[4], const double area[4], int x, int y,
                                  int width, int height, int, int) {
    PostscriptDeviceState& s = PostscriptDevice();
    std::copy_n(box, 4, s.window);
    std::copy_n(area, 4, s.viewport);
    // A viewport beyond 1 is in device units.
    if (std::any_of(area, area + 4, [](double v) { return v > 1; }) && width != 0 && height != 0) {
        // With width 500 and height 400, an area of 0, 500, 0, 200 becomes 0, 1, 0, 0.5.
        s.viewport[0] /= width, s.viewport[1] /= width;
        s.viewport[2] /= height, s.viewport[3] /= height;
    }
    s.originX = x, s.originY = y;
    s.width = width, s.height = height;
}

void ComputePostscriptPageMapping(Record* space, Record* printWindow) {
    PostscriptDeviceState& s = PostscriptDevice();
    const SpaceSlot* slot = SlotOfSpace(space);
    if (slot == nullptr) return;
    const SpaceRect& w = slot->window;
    double v[4] = {slot->viewport[0], slot->viewport[1], slot->viewport[2], slot->viewport[3]};
    const double* g = s.window;
    if (AllZero(v)) {
        if (AllZero(g)) {
            // With neither a viewport nor a device window set, the longer world side gets the full
            // 0..1: a world of 200 by 100 gives q = 2 and v = 0, 1, 0, 0.5.
            const double q = (w[1] - w[0]) / (w[3] - w[2]);
            v[0] = 0, v[1] = std::min(q, 1.0), v[2] = 0, v[3] = std::min(1 / q, 1.0);
        } else {
            std::copy_n(g, 4, v);
        }
    }
    const double* e = AllZero(g) ? v : g;
    const double sx = (v[1] - v[0]) / (w[1] - w[0]);
    const double sy = (v[3] - v[2]) / (w[3] - w[2]);
    const double* p = s.viewport;
    const double nw = s.width, nh = s.height;
    double dw = (p[1] - p[0]) * nw, dh = (p[3] - p[2]) * nh;
    const double ew = e[1] - e[0], eh = e[3] - e[2];
    const double ea = ew / eh, da = dw / dh;
    // Shrinks one side so the picture keeps its shape: with ea = 2 on a 500 by 400 device, da is
    // 1.25 and dh drops to 400 * 1.25 / 2 = 250.
    if (ea < da) dw = dw * ea / da;
    if (ea > da) dh = dh * da / ea;
    const double kx = (dw - 1) / ew, ky = (dh - 1) / eh;
    const double bx = (nw - 1) * p[0] - kx * e[0];
    const double by = (nh - 1) * p[2] - ky * e[2];
    const double left = std::max(v[0], e[0]), bottom = std::max(v[2], e[2]);
    const double right = std::min(v[1], e[1]), top = std::min(v[3], e[3]);
    const int x0 = PsTrunc(left * kx + bx + 0.5);
    const int yt = PsTrunc(top * ky + by + 0.5);
    const int cw = std::max(1, PsTrunc((right - left) * kx + 0.5));
    const int ch = std::max(1, PsTrunc((top - bottom) * ky + 0.5));
    s.clip[0] = x0, s.clip[1] = s.height - yt, s.clip[2] = cw, s.clip[3] = ch;
    // World to viewport (sx, sy) and viewport to device (kx, ky) are folded into one scale per
    // axis. The x offset is relative to the clip corner, so a point at device x0 comes out as 0.
    RecSetDouble(printWindow, A_NUMFEN_A, kx * sx);
    RecSetDouble(printWindow, A_NUMFEN_B, kx * (v[0] - sx * w[0]) + bx - x0);
    RecSetDouble(printWindow, A_NUMFEN_C, ky * sy);
    RecSetDouble(printWindow, A_NUMFEN_D, ky * (v[2] - sy * w[2]) + by - (s.height - yt));
}

void BeginPostscriptDrawing(Record* space) {
    PostscriptDeviceState& s = PostscriptDevice();
    if (space == nullptr) return;
    s.space = space;
    Record* last = nullptr;
    ForEachPrintWindow(space, [&](Record* w) {
        ComputePostscriptPageMapping(space, w);
        RecSetInt(w, A_NUMFEN_SSWIN, 0);
        last = w;
    });
    ReservePostscriptPointBuffer(1000);
    if (last == nullptr) return;
    // The device transform comes from the last print window visited; without one it stays as it
    // was.
    PlacementTransform t;
    t.tx = RecGetDouble(last, A_NUMFEN_B);
    t.ty = RecGetDouble(last, A_NUMFEN_D);
    t.m11 = RecGetDouble(last, A_NUMFEN_A);
    t.m22 = RecGetDouble(last, A_NUMFEN_C);
    t.mode = 3;
    SetDeviceTransform(t);
}

void EndPostscriptDrawing(Record* space) {
    if (space != nullptr) ForEachPrintWindow(space, [](Record* w) { RecDeleteNUMFEN(w); });
    PostscriptDeviceState& s = PostscriptDevice();
    s.space = nullptr;
    ReservePostscriptPointBuffer(0);
}

// The result points into the shared buffer, so it holds only until the next call that maps points
// or resizes the buffer.
const PsPoint* MapPostscriptPoints(const Record* window, const Point* points, int count) {
    PostscriptDeviceState& s = PostscriptDevice();
    ReservePostscriptPointBuffer(count);
    const double a = RecGetDouble(window, A_NUMFEN_A), b = RecGetDouble(window, A_NUMFEN_B);
    const double c = RecGetDouble(window, A_NUMFEN_C), d = RecGetDouble(window, A_NUMFEN_D);
    for (int i = 0; i < count; ++i)
        s.points[i] = {PsTrunc(a * points[i].x + b), PsTrunc(c * points[i].y + d)};
    return s.points.data();
}

void ReservePostscriptPointBuffer(int count) {
    std::vector<PsPoint>& points = PostscriptDevice().points;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (count <= 0)
        std::vector<PsPoint>().swap(points);
    else if (static_cast<std::size_t>(count) > points.size())
        points.assign(static_cast<std::size_t>(count), PsPoint{});
}

} // namespace vesk
