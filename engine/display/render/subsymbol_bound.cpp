/*
 * Tells from a symbol's stored box whether its image on the device stays under one unit both ways.
 */
#include "display/render/subsymbol_bound.h"

#include <cmath>

#include "graph/geometry.h"
#include "store/store.h"

namespace vesk {

bool SymbolSmallerThanADeviceUnit(const Record* symbol, const PlacementTransform& toDevice) {
    Box box{RecGetDouble(symbol, A_FIGURINE_XMIN), RecGetDouble(symbol, A_FIGURINE_YMIN),
            RecGetDouble(symbol, A_FIGURINE_XMAX), RecGetDouble(symbol, A_FIGURINE_YMAX)};
    const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || (w == 0 && h == 0))
        return false;
    TransformBox(toDevice, box);
    // Without the absolute values, swapped sides would pass as small: 5 to 2 gives -3, below 1.
    return std::abs(box.xmax - box.xmin) < 1 && std::abs(box.ymax - box.ymin) < 1;
}

} // namespace vesk
