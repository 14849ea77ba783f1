/*
 * Works out where a space's world window lands on the pixels of its engine window, and keeps the
 * result for drawing and for converting points. ComputeProjection is the arithmetic alone;
 * ProjectOnWindow feeds it from the space's slot and the window entry, then stores the clip
 * rectangle in the entry and four coefficients in the window-number record. The device transform
 * and ConvertSpaceCoordinates read the coefficients back from that record, so a projection has to
 * come before them.
 */
#include "display/spaces/projection.h"

#include <algorithm>
#include <cmath>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {
namespace {

bool AllZero(const SpaceRect& r) {
    return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0;
}

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

} // namespace

SpaceRect NormalisedDisplayArea(const SpaceRect& area, int width, int height) {
    SpaceRect e = area;
    // The maximum decides for both ends of its axis: 100 to 500 in a width of 1000 becomes 0.1 to
    // 0.5, while 0 to 1 is kept as fractions. The other axis is judged separately.
    if (e[1] > 1 && width > 0) {
        e[0] /= width;
        e[1] /= width;
    }
    if (e[3] > 1 && height > 0) {
        e[2] /= height;
        e[3] /= height;
    }
    return e;
}

bool ComputeProjection(const SpaceRect& world, const SpaceRect& viewport,
                       const WindowGeometry& window, Projection* out) {
    const double w = window.width;
    const double h = window.height;
    const SpaceRect e = NormalisedDisplayArea(window.area, window.width, window.height);
    SpaceRect v = viewport;
    SpaceRect p = window.projection;
    const double ww = world[1] - world[0];
    const double wh = world[3] - world[2];
    if (ww == 0 || wh == 0 || w <= 0 || h <= 0) return false;
    // Four zeros stand for a rectangle that was not given; it then takes the other one's values.
    if (AllZero(v) && !AllZero(p)) v = p;
    if (AllZero(p) && !AllZero(v)) p = v;
    if (AllZero(v) && AllZero(p)) {
        const double r = ww / wh;
        // With neither given, the longer world side fills 0 to 1: a world of 200 by 100 has r 2
        // and gets 0 to 1 across, 0 to 0.5 up.
        v = r <= 1 ? SpaceRect{0, r, 0, 1} : SpaceRect{0, 1, 0, 1 / r};
        p = v;
    }
    const double sx = (v[1] - v[0]) / ww;
    const double sy = (v[3] - v[2]) / wh;
    double pw = (e[1] - e[0]) * w;
    double ph = (e[3] - e[2]) * h;
    const double pWidth = p[1] - p[0];
    const double pHeight = p[3] - p[2];
    // The projection's extents and the pixel sizes all serve as divisors below, directly or
    // through the aspect ratios.
    if (pw == 0 || ph == 0 || pWidth == 0 || pHeight == 0) return false;
    // The projection box keeps its aspect.
    const double ra = pw / ph;
    const double rp = pWidth / pHeight;
    // The side with room to spare shrinks: 800 by 400 pixels with a square projection give ra 2
    // and rp 1, so pw drops to 400.
    if (rp > ra) ph = ph * ra / rp;
    if (rp < ra) pw = pw * rp / ra;
    // A run of 400 pixels has 399 steps from its first to its last, hence the 1 taken off.
    const double kx = (pw - 1) / pWidth;
    const double ky = (ph - 1) / pHeight;
    const double ox = (w - 1) * e[0] - kx * p[0];
    const double oy = (h - 1) * e[2] - ky * p[2];

    // The clip is the overlap of viewport and projection. Where they do not meet the differences
    // turn negative, so the sizes below are held to at least 1.
    const double cx0 = std::max(v[0], p[0]);
    const double cy0 = std::max(v[2], p[2]);
    const double cx1 = std::min(v[1], p[1]);
    const double cy1 = std::min(v[3], p[3]);
    Projection r;
    r.left = Trunc(cx0 * kx + ox + 0.5);
    // World y grows upwards and pixel rows downwards, so the top row comes from the upper edge,
    // cy1.
    r.top = window.height - Trunc(cy1 * ky + oy + 0.5) - 1;
    r.width = std::max(1, Trunc((cx1 - cx0) * kx + 0.5) + 2);
    r.height = std::max(1, Trunc((cy1 - cy0) * ky + 0.5) + 2);
    // The lowest projection line falls on row h: callers rely on these pixels.
    r.a = kx * sx;
    // The offsets count from the clip rectangle's corner, where a new backing is placed;
    // converting to window pixels adds that corner again.
    r.b = kx * (v[0] - sx * world[0]) + ox - r.left;
    r.c = -(ky * sy);
    r.d = h - (ky * (v[2] - sy * world[2]) + oy) - r.top;
    // Converting pixels to points divides by a and c. On failure the caller's projection is left
    // as it was.
    if (!std::isfinite(r.a) || !std::isfinite(r.c) || r.a == 0 || r.c == 0) return false;
    *out = r;
    return true;
}

Record* SpaceWindowRecord(const Record* space) {
    return space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, const_cast<Record*>(space))
                            : nullptr;
}

bool HasProjection(const Record* windowRecord) {
    return windowRecord != nullptr && GetWindowBacking(windowRecord) != nullptr;
}

namespace {

void SetDeviceTransformFrom(const Record* record) {
    // A window being recorded into a metafile keeps the recording's transform, into hundredths
    // of a millimetre across the metafile's frame, rather than its pixels.
    const WindowDeviceState& s = WindowDevice();
    if (s.metafileMode && RecGetInt(record, A_NUMFEN_NUM) == s.metafileWindow) return;
    PlacementTransform t;
    t.tx = RecGetDouble(record, A_NUMFEN_B);
    t.ty = RecGetDouble(record, A_NUMFEN_D);
    t.m11 = RecGetDouble(record, A_NUMFEN_A);
    t.m22 = RecGetDouble(record, A_NUMFEN_C);
    t.mode = 3;
    SetDeviceTransform(t);
}

// Projects the space on its window and keeps the coefficients in its window-number record;
// makes its backing when it has none and `back` asks for it. The record, null without a window.
Record* ProjectOnWindow(Record* space, bool back) {
    Record* record = SpaceWindowRecord(space);
    if (record == nullptr) return nullptr;
    WindowEntry* window = FindWindowEntry(RecGetInt(record, A_NUMFEN_NUM));
    if (window == nullptr || window->hwnd == 0) return nullptr;
    const SpaceSlot* slot = SlotOfSpace(space);
    if (slot == nullptr) {
        // A space record made without a transformation slot has nothing to project from: it
        // is drawn with the coefficients its record holds, over the whole client area.
        if (back && !HasProjection(record))
            CreateWindowBacking(record, 0, 0, window->width, window->height,
                                GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)));
        return record;
    }
    const WindowGeometry geometry{
        {window->worldBox[0], window->worldBox[1], window->worldBox[2], window->worldBox[3]},
        {window->displayArea[0], window->displayArea[1], window->displayArea[2],
         window->displayArea[3]},
        window->width,
        window->height};
    Projection p;
    // A failed projection stores nothing, so the record and the clip rectangle keep their earlier
    // values.
    if (!ComputeProjection(slot->window, slot->viewport, geometry, &p)) return nullptr;
    window->clipLeft = p.left;
    window->clipTop = p.top;
    window->clipWidth = p.width;
    window->clipHeight = p.height;
    RecSetDouble(record, A_NUMFEN_A, p.a);
    RecSetDouble(record, A_NUMFEN_B, p.b);
    RecSetDouble(record, A_NUMFEN_C, p.c);
    RecSetDouble(record, A_NUMFEN_D, p.d);
    // An existing backing is kept as it is, so a change of extent has to release it first, as
    // FSetSpaceAttribute does.
    if (back && !HasProjection(record))
        CreateWindowBacking(record, p.left, p.top, p.width, p.height, slot->background);
    return record;
}

} // namespace

void BeginWindowDrawing(Record* space) {
    if (const Record* record = ProjectOnWindow(space, true)) SetDeviceTransformFrom(record);
}

// True says that the space had a window without a backing, even if the projection itself then
// failed.
bool ProjectBeforeFirstDrawing(Record* space) {
    Record* record = SpaceWindowRecord(space);
    if (record == nullptr || HasProjection(record)) return false;
    ProjectOnWindow(space, false);
    return true;
}

bool ConvertSpaceCoordinates(const Record* space, double* point, int mode) {
    const Record* record = SpaceWindowRecord(space);
    if (!HasProjection(record)) return false;
    const Backing* backing = GetWindowBacking(record);
    const double a = RecGetDouble(record, A_NUMFEN_A);
    const double b = RecGetDouble(record, A_NUMFEN_B);
    const double c = RecGetDouble(record, A_NUMFEN_C);
    const double d = RecGetDouble(record, A_NUMFEN_D);
    if (mode == kPointToPixel) {
        // Truncation loses the fraction: with a 2, b 0.5 and the backing at 5, x 10.3 gives 26.1
        // and so pixel 26, which converts back to 10.25.
        point[0] = std::trunc(a * point[0] + backing->x + b);
        point[1] = std::trunc(c * point[1] + backing->y + d);
        return true;
    }
    if (mode != kPixelToPoint) return false;
    // A zero comes back as +0.0.
    point[0] = (point[0] - backing->x - b) / a + 0.0;
    point[1] = (point[1] - backing->y - d) / c + 0.0;
    return true;
}

bool IsResizeMode(int mode) {
    return mode == kKeepLeftBottom || mode == kKeepLeftTop || mode == kKeepRightBottom ||
           mode == kKeepRightTop || mode == kKeepCentre;
}

} // namespace vesk
