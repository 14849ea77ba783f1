// The band masks of the vector image being drawn: the bands of the image that the space's
// world window shows.
#include <algorithm>

#include "display/devices/transform_slots.h"
#include "display/render/renderer.h"
#include "files/dxf/zoom_band_mask.h"
#include "store/store.h"

namespace vesk {
namespace {
// Works out which bands of a vector image lie in its space's window and keeps the result as two
// masks, one for each axis, shared by all callers through these variables. The masks stay in force
// until they are set again, so whoever draws an image has to zero them afterwards.
std::int32_t g_bandX = 0, g_bandY = 0;
} // namespace

void SetItemBandMasks(std::int32_t x, std::int32_t y) {
    g_bandX = x, g_bandY = y;
}
std::int32_t ItemBandMaskX() {
    return g_bandX;
}
std::int32_t ItemBandMaskY() {
    return g_bandY;
}

bool SetVectorImageBandMasks(Record* image, const PlacementTransform& t) {
    // Cleared before any test, so that each early return leaves both masks at 0.
    SetItemBandMasks(0, 0);
    const Record* symbol = image != nullptr ? RecGetOwner(R_FIGURINE_FONDPLAN, image) : nullptr;
    const Record* space = image != nullptr ? RecGetOwner(R_ESPACE_FONDPLAN, image) : nullptr;
    double window[4];
    if (symbol == nullptr || space == nullptr ||
        !GetTransformWindow(RecGetInt(space, A_ESPACE_NUMTRANS), window))
        return false;
    const Point a = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMIN),
                                   RecGetDouble(symbol, A_FIGURINE_YMIN), t);
    const Point b = TransformPoint(RecGetDouble(symbol, A_FIGURINE_XMAX),
                                   RecGetDouble(symbol, A_FIGURINE_YMAX), t);
    // A mirroring t can swap the two corners, so the bounds are put in order again.
    const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    const double vx1 = std::max(x1, window[0]), vx2 = std::min(x2, window[1]);
    const double vy1 = std::max(y1, window[2]), vy2 = std::min(y2, window[3]);
    // Mere contact counts as unseen: a box from 0 to 10 and a window from 10 to 20 give vx1 = vx2
    // = 10.
    if (!(vx2 > vx1) || !(vy2 > vy1)) return false;
    SetItemBandMasks(GetZoomBandMask(vx1, vx2, x1, x2), GetZoomBandMask(vy1, vy2, y1, y2));
    return true;
}

} // namespace vesk
