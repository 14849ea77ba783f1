// The picker's pieces: hitting a symbol's items as they are drawn, a graphic's labels and its
// selection handles.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The item hit and, when it lies inside a subsymbol, the subsymbol item of the graphic's own
// symbol that holds it.
struct ItemHit {
    const Record* item = nullptr;
    const Record* subsymbolItem = nullptr;
};

// Walks the symbol's items in drawing order with the placement; the last shape hit wins, a
// point item hit ends the walk at once. Distances are tested with the tolerance. deviceUnit is
// the size of a device unit in the placement's units: subsymbols smaller than that are not
// drawn, so not hit, and the walk is bounded as drawing is.
ItemHit HitTestSymbolItems(Point p, const Record* symbol, const PlacementTransform& t,
                           double tolerance, double deviceUnit);

// Whether the direction of p from the centre lies in the arc swept counter-clockwise from the
// start to the end point; for a closed chord arc, p must also lie beyond the chord.
bool IsPointInArcSector(Point centre, Point start, Point end, Point p, bool chord);

// The first label of the graphic, on screen and detectable, whose text box holds the point.
Record* FindLabelAtPoint(Point p, const Record* graphic);

// The code of the selection handle of a node, flag or drawing graphic at the point (12, 32, 34,
// 14), 0 when none.
int HitTestSelectionHandles(const Record* graphic, Point p, double tolerance);

} // namespace vesk
