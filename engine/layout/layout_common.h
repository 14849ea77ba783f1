// What every automatic layout shares: the target rectangle, its margins, and the few engine
// calls a layout makes on nodes and links. Layouts compute every position first and then
// move each node once through the public move.
#pragma once

#include <cmath>
#include <vector>

#include "graph/move/move_objects.h"
#include "graph/query/link_filter.h"
#include "store/record.h"
#include "store/small_vector.h"
#include "vesk/types.h"

namespace vesk::layout {

// A layout's target area, in the layouts' order (xmin, xmax, ymin, ymax).
struct LayoutRect {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;

    // Finite too: an infinite side would place nodes at positions no integer holds.
    bool IsValid() const {
        return xmin < xmax && ymin < ymax && std::isfinite(xmax - xmin) &&
               std::isfinite(ymax - ymin);
    }
    double Width() const { return xmax - xmin; }
    double Height() const { return ymax - ymin; }
};

// The rectangle less 5% of its width on the left and right and of its height at the bottom
// and top.
struct ShrunkRect {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
};
ShrunkRect ShrinkByMargins(const LayoutRect& r);

// The values of a list's cells in order; none for anything that is not a live list.
std::vector<void*> ListValues(const FObjectList* list);

// The layouts read what the public queries would give them straight from the records. Those
// queries clear the error code on entry while argument checking is on; so does this, once for
// each query read in its place, so that callers see the same code.
void StandInForQuery();

// The live end nodes of a link (null for a missing end); both null for anything but a link.
// Reads what FGetNodesConnectedToLink gives.
void LinkEnds(void* link, Record** origin, Record** extremity);
// The same for a record known to be a link.
void LinkEndsOf(const Record* link, Record** origin, Record** extremity);
// The end node as those give it: null unless its common record is there and not being deleted.
Record* LiveEnd(Record* node);

// Calls fn(link) for the links FGetIncidentLinks lists at the node (a live node) for one end:
// the relation R_NOEUD_ARC_ORIG for the links leaving it, R_NOEUD_ARC_EXT for those ending at
// it. Read from the node's chain without making a list.
template <class Fn> void ForEachIncidentLink(Record* node, int rel, Fn&& fn) {
    StandInForQuery();
    SmallVector<Record*, 4> links;
    for (Record* l = RecFirstMember(rel, node); l != nullptr && l != node;
         l = RecNextMember(rel, l))
        if (PassesLinkFilter(l)) links.push_back(l);
    // The query prepends as it walks the chain: its list runs the chain backwards.
    for (auto l = links.rbegin(); l != links.rend(); ++l)
        fn(*l);
}

// A node's position; false (0, 0) for anything that is not a live node.
bool NodePosition(const void* node, double* x, double* y);

// Held for a layout's whole move phase: each link is rebuilt once at its end, not once per
// end node moved and per bend added.
using MoveBatch = DeferredRebuilds;

// Absolute move of the node with its dependants, its links' points dropped.
void MoveNodeTo(void* node, double x, double y);

// Inserts one link point at the position (1: first; 0: after the last).
void AddBend(void* link, int position, double x, double y);

} // namespace vesk::layout
