// Graphics put on screen by hand: status drawn and the box of their symbol as placed, so that
// picking can be tested on graphics the display cycle has not drawn.
#pragma once

#include "graph/geometry.h"
#include "graph/transform.h"
#include "spaces_support.h"

namespace vesk::testing {

inline void PlaceAsDrawn(Record* graphic) {
    const Box b = GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    RecSetDouble(graphic, A_OBJGRAPH_XMIN, b.xmin);
    RecSetDouble(graphic, A_OBJGRAPH_XMAX, b.xmax);
    RecSetDouble(graphic, A_OBJGRAPH_YMIN, b.ymin);
    RecSetDouble(graphic, A_OBJGRAPH_YMAX, b.ymax);
    RecSetInt(graphic, A_OBJGRAPH_STATUT, 0);
}

inline void PlaceSpaceAsDrawn(void* space) {
    Record* s = static_cast<Record*>(space);
    for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, s); g != nullptr && g != s;
         g = RecNextMember(R_ESPACE_OBJGRAPH, g))
        if (RecGetInt(g, A_OBJGRAPH_STATUT) != 0) PlaceAsDrawn(g);
}

} // namespace vesk::testing
