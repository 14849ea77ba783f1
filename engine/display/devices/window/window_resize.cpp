// A space adapting to its window's new client size.
#include <algorithm>

#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/space_redraw.h"
#include "graph/graphic_status_chain.h"
#include "platform/win/window.h"
#include "store/store.h"

namespace vesk {
namespace {

// The mode is the first value of an entry with this code. An entry with the code below carries no
// mode and only asks for the adaptation.
constexpr int kResizeMode = 1124;
constexpr int kResizeAdapt = 1125;

struct Box {
    double x1, x2, y1, y2;
};

// The box scaled by (rx, ry) keeping the corner or the centre that the mode names.
Box Scaled(Box b, int mode, double rx, double ry) {
    const double w = (b.x2 - b.x1) * rx, h = (b.y2 - b.y1) * ry;
    // Modes 32 and 34 hold the left side, 32 and 12 the bottom; other modes except 2094 hold the
    // right and top. With x from 0 to 10 and rx 1.5, mode 32 gives 0 to 15, mode 12 gives -5 to 10
    // and mode 2094 gives -2.5 to 12.5.
    const bool keepLeft = mode == 32 || mode == 34;
    const bool keepBottom = mode == 32 || mode == 12;
    if (mode == 2094) {
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        return {cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2};
    }
    if (keepLeft)
        b.x2 = b.x1 + w;
    else
        b.x1 = b.x2 - w;
    if (keepBottom)
        b.y2 = b.y1 + h;
    else
        b.y1 = b.y2 - h;
    return b;
}

} // namespace

void ResizeDeviceWindow(Record* space, const AttrList& list) {
    int mode = 0;
    bool asked = false;
    for (const AttrEntry& e : list.entries) {
        if (e.code == kResizeMode && e.count > 0) mode = e.values[0].i, asked = true;
        if (e.code == kResizeAdapt) asked = true;
    }
    Record* numfen = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    WindowEntry* w = numfen != nullptr ? FindWindowEntry(RecGetInt(numfen, A_NUMFEN_NUM)) : nullptr;
    if (!asked || w == nullptr || w->hwnd == 0) return;
    win::Rect client;
    if (!win::GetClientRect(w->hwnd, &client)) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    // Leaving before the entry is touched keeps the last usable size, so the next resize computes
    // its ratios from that and not from a collapsed window.
    if (width < 3 || height < 3) return;
    // The old size has to be read before it is overwritten, since the ratios below divide by it.
    const int oldWidth = w->width, oldHeight = w->height;
    w->width = width;
    w->height = height;
    if (w->adopted)
        ReleaseAdoptedWindowBacking(numfen);
    else
        ReleaseWindowBacking(numfen);

    const int slot = RecGetInt(space, A_ESPACE_NUMTRANS);
    double world[4];
    // Without a mode the world window and extent stay as they are and only the redraw follows. The
    // size checks also keep the divisions from meeting zero.
    if (mode != 0 && oldWidth > 0 && oldHeight > 0 && GetTransformWindow(slot, world)) {
        const double rx = double(width) / oldWidth, ry = double(height) / oldHeight;
        const Box now = Scaled({world[0], world[1], world[2], world[3]}, mode, rx, ry);
        SetTransformWindow(slot, now.x1, now.x2, now.y1, now.y2);
        Box extent{RecGetDouble(space, A_ESPACE_XMIN), RecGetDouble(space, A_ESPACE_XMAX),
                   RecGetDouble(space, A_ESPACE_YMIN), RecGetDouble(space, A_ESPACE_YMAX)};
        // With this setting at 1 the extent grows about its own corner or centre by the same
        // ratios, so it may differ from the world window.
        if (RecGetInt(space, A_ESPACE_ZOOME) == 1) {
            extent = Scaled(extent, mode, rx, ry);
        } else {
            // The sides that moved take the world window's new values.
            const bool keepLeft = mode == 32 || mode == 34, keepBottom = mode == 32 || mode == 12;
            if (mode == 2094 || !keepLeft) extent.x1 = now.x1;
            if (mode == 2094 || keepLeft) extent.x2 = now.x2;
            if (mode == 2094 || !keepBottom) extent.y1 = now.y1;
            if (mode == 2094 || keepBottom) extent.y2 = now.y2;
        }
        RecSetDouble(space, A_ESPACE_XMIN, extent.x1);
        RecSetDouble(space, A_ESPACE_XMAX, extent.x2);
        RecSetDouble(space, A_ESPACE_YMIN, extent.y1);
        RecSetDouble(space, A_ESPACE_YMAX, extent.y2);
        const double ew = extent.x2 - extent.x1, eh = extent.y2 - extent.y1;
        // An extent of 200 by 100 gives a dimension of 200 and a precision of 1.
        RecSetDouble(space, A_ESPACE_DIMENSION, std::max(ew, eh));
        RecSetDouble(space, A_ESPACE_PRECISION, 0.01 * std::min(ew, eh));
    }
    BeginWindowDrawing(space);
    RedrawSpaceContents(space);
    FlushRefreshRectangle(numfen);
}

} // namespace vesk
