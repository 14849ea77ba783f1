// Stand-in for the projection of a space onto its window until the spaces bring it: keeps the
// record's coefficients as they are, makes the backing over the whole client area and sets
// the device transform from the coefficients.
#include "display/devices/transform_slots.h"
#include "display/devices/window_device.h"
#include "display/devices/window_table.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {

void BeginWindowDrawing(Record* space) {
    Record* numfen = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    const WindowEntry* w =
        numfen != nullptr ? FindWindowEntry(RecGetInt(numfen, A_NUMFEN_NUM)) : nullptr;
    if (w == nullptr) return;
    if (GetWindowBacking(numfen) == nullptr)
        CreateWindowBacking(numfen, 0, 0, w->width, w->height,
                            GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)));
    PlacementTransform t;
    t.tx = RecGetDouble(numfen, A_NUMFEN_B);
    t.ty = RecGetDouble(numfen, A_NUMFEN_D);
    t.m11 = RecGetDouble(numfen, A_NUMFEN_A);
    t.m22 = RecGetDouble(numfen, A_NUMFEN_C);
    t.mode = 3;
    SetDeviceTransform(t);
}

} // namespace vesk
