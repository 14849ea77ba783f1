#include "graph/subsymbol_placement.h"

#include "store/store.h"

namespace vesk {

PlacementTransform SubsymbolPlacement(const Record* sub) {
    PlacementTransform p;
    p.tx = RecGetDouble(sub, A_SOUSFIG_XACCRO);
    p.ty = RecGetDouble(sub, A_SOUSFIG_YACCRO);
    const double ro = RecGetDouble(sub, A_SOUSFIG_RO), teta = RecGetDouble(sub, A_SOUSFIG_TETA);
    p.m11 = ro, p.m12 = -teta, p.m21 = teta, p.m22 = ro;
    p.mode = kTransformTranslation | kTransformLinear;
    return p;
}

} // namespace vesk
