/*
 * Gives the layouts their access to the graph: it unpacks object lists, reads link ends and node
 * positions, and writes back moved nodes and bends. Reads that take untyped pointers check them
 * first and answer with null, false or an empty vector. Link ends pass through LiveEnd, so a node
 * being deleted shows up as null.
 */
#include "layout/layout_common.h"

#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/relation.h"
#include "vesk/vesk.h"

namespace vesk::layout {

ShrunkRect ShrinkByMargins(const LayoutRect& r) {
    const double w = r.Width();
    const double h = r.Height();
    // Takes 5% off each side: 0 to 200 becomes 10 to 190.
    return {r.xmin + 0.05 * w, r.xmax - 0.05 * w, r.ymin + 0.05 * h, r.ymax - 0.05 * h};
}

std::vector<void*> ListValues(const FObjectList* list) {
    std::vector<void*> out;
    if (!IsObjectList(list)) return out;
    // The count only sizes the reservation; the chain of cells decides what is returned.
    out.reserve(static_cast<std::size_t>(list->count > 0 ? list->count : 0));
    for (const ResultCell* c = FirstCell(list); c != nullptr; c = c->next)
        out.push_back(c->value);
    return out;
}

// Clears the error code, but only while argument checking is on.
void StandInForQuery() {
    if (GetArgumentChecking() != 0) FErrorCode = 0;
}

void LinkEnds(void* link, Record** origin, Record** extremity) {
    *origin = nullptr;
    *extremity = nullptr;
    if (IsRecordOfType(T_ARC, link))
        LinkEndsOf(static_cast<const Record*>(link), origin, extremity);
}

void LinkEndsOf(const Record* link, Record** origin, Record** extremity) {
    StandInForQuery();
    *origin = LiveEnd(RecGetOwner(R_NOEUD_ARC_ORIG, link));
    *extremity = LiveEnd(RecGetOwner(R_NOEUD_ARC_EXT, link));
}

Record* LiveEnd(Record* node) {
    const Record* common = GetObjectCommonRecord(node);
    return common != nullptr && !IsBeingDeleted(common) ? node : nullptr;
}

// On failure the position is (0, 0), so callers must test the result.
bool NodePosition(const void* node, double* x, double* y) {
    *x = 0;
    *y = 0;
    if (!IsRecordOfType(T_NOEUD, node)) return false;
    const Record* common = GetObjectCommonRecord(static_cast<const Record*>(node));
    if (common == nullptr || IsBeingDeleted(common)) return false;
    *x = RecGetDouble(common, A_OBJAPP_X);
    *y = RecGetDouble(common, A_OBJAPP_Y);
    return true;
}

void MoveNodeTo(void* node, double x, double y) {
    MoveNodeAbsolute(node, x, y, kDeleteLinkPoints);
}

void AddBend(void* link, int position, double x, double y) {
    AddOneLinkPoint(link, position, x, y);
}

} // namespace vesk::layout
