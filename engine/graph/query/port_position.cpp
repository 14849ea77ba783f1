#include "graph/query/port_position.h"

#include <limits>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "store/store.h"

namespace vesk {
namespace {

struct SymbolPointKind {
    int itemCode;
    int rel;
    int xAttr;
    int yAttr;
};

bool SymbolPointKindOf(int kind, SymbolPointKind& out) {
    switch (kind) {
    case kLabelPortKind:
        out = {901, R_ITEM_PTATT, A_PTATT_X, A_PTATT_Y};
        return true;
    case kLinkPortPointKind:
        out = {902, R_ITEM_PTCONN, A_PTCONN_X, A_PTCONN_Y};
        return true;
    case kPolePortKind:
        out = {906, R_ITEM_PTHAMPE, A_PTHAMPE_X, A_PTHAMPE_Y};
        return true;
    case kLinkPointPointKind:
        out = {950, R_ITEM_PTINT, A_PTINT_X, A_PTINT_Y};
        return true;
    case kLinkEndKind:
        out = {951, R_ITEM_PTEXTR, A_PTEXTR_X, A_PTEXTR_Y};
        return true;
    default:
        return false;
    }
}

// The number-th point of the item code in the symbol, counted from the oldest item.
bool FindSymbolPoint(const Record* symbol, const SymbolPointKind& k, int number, Point& out) {
    int seen = 0;
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        if (RecGetInt(item, A_ITEM_CODE) != k.itemCode || ++seen != number) continue;
        Record* point = RecFirstMember(k.rel, item);
        if (point == nullptr || point == item) return false;
        out = {RecGetDouble(point, k.xAttr), RecGetDouble(point, k.yAttr)};
        return true;
    }
    return false;
}

// The point an owed link symbol would hold, read from the link's path as building it would
// trace it, so that a query leaves the symbol owed: a layout that measures every link and then
// moves its nodes would otherwise build each symbol only to rebuild it at the next move.
bool FindOwedLinkSymbolPoint(const Record* graphic, int kind, int number, Point& out) {
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, graphic));
    if (link == nullptr || link->tag != T_ARC || number < 1) return false;
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    // The symbol has two end items once the path has a point, and its link points' items only
    // when the path has two.
    if (kind == kLinkEndKind) return number <= 2 && LinkPathEnd(link, space, number == 2, out);
    const std::vector<Point> p = BuildLinkPolyline(link, space, nullptr, true);
    if (p.size() < 2) return false;
    Record* point = RecGetNthMember(R_ARC_POINTARC, number, link);
    if (point == nullptr) return false;
    out = {RecGetDouble(point, A_POINTARC_X), RecGetDouble(point, A_POINTARC_Y)};
    return true;
}

} // namespace

Point ComputePortPosition(const Record* graphic, int kind, int number) {
    const Point start = kind == kLabelPortKind ? Point{}
                                               : Point{RecGetDouble(graphic, A_OBJGRAPH_NEWX),
                                                       RecGetDouble(graphic, A_OBJGRAPH_NEWY)};
    if (number == 0) return start;
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    if (kind == kLabelPortKind || kind == kLinkPortPointKind || kind == kPolePortKind) {
        if (Record* port = common != nullptr ? FindObjectPort(common, kind, number) : nullptr) {
            Record* pg = FindObjectGraphic(GetObjectCommonRecord(port), space);
            if (pg != nullptr) {
                const Point p{RecGetDouble(pg, A_OBJGRAPH_NEWX), RecGetDouble(pg, A_OBJGRAPH_NEWY)};
                return kind == kLabelPortKind
                           ? InverseTransformPoint(p, GetElementTransform(graphic))
                           : p;
            }
        }
    }
    SymbolPointKind k{};
    Point p;
    const bool owed =
        (kind == kLinkEndKind || kind == kLinkPointPointKind) && IsLinkSymbolPending(graphic);
    Record* symbol = owed ? nullptr : GraphicSymbol(graphic);
    if (owed ? FindOwedLinkSymbolPoint(graphic, kind, number, p)
             : SymbolPointKindOf(kind, k) && symbol != nullptr &&
                   FindSymbolPoint(symbol, k, number, p))
        return kind == kLabelPortKind ? p : TransformPoint(p.x, p.y, GetElementTransform(graphic));
    if (kind == kLinkPointPointKind) {
        constexpr double kUnset = std::numeric_limits<double>::max();
        return {kUnset, kUnset};
    }
    return start;
}

} // namespace vesk
