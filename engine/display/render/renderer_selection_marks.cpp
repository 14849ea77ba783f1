// The selection marks of a graphic: a box with corner handles, or handles at its points.
#include <array>

#include "display/devices/device_dispatch.h"
#include "display/render/renderer.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kBoxHandles = 9999;
constexpr int kPointHandles = 9998;
constexpr int kItemLinkPointMark = 950;
constexpr int kItemLinkEndMark = 951;

// The first item of the code that was added to the symbol; null when none.
const Record* FirstAddedItem(Record* symbol, int code) {
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item))
        if (RecGetInt(item, A_ITEM_CODE) == code) return GetItemRecord(item);
    return nullptr;
}

// A link's point handles, newest item first; the list is bounded by the link's point count.
void DrawLinkHandles(Record* graphic, Record* symbol) {
    const int n = RecGetInt(graphic, A_OBJGRAPH_NBPOINTS);
    if (n < 2) return;
    // Few links have more points than this; the rest take a second batch each.
    std::array<Point, 64> points;
    int count = 0;
    for (Record* item = RecFirstMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecNextMember(R_FIGURINE_ITEM, item)) {
        const int code = RecGetInt(item, A_ITEM_CODE);
        const Record* r = GetItemRecord(item);
        if (r == nullptr) continue;
        if (code == kItemLinkPointMark)
            points[count++] = {RecGetDouble(r, A_PTINT_X), RecGetDouble(r, A_PTINT_Y)};
        else if (code == kItemLinkEndMark)
            points[count++] = {RecGetDouble(r, A_PTEXTR_X), RecGetDouble(r, A_PTEXTR_Y)};
        if (count == static_cast<int>(points.size())) {
            DrawSelectionHandles(kPointHandles, count, points.data());
            count = 0;
        }
    }
    if (count > 0) DrawSelectionHandles(kPointHandles, count, points.data());
}

} // namespace

void DrawSelectionMarks(Record* graphic) {
    if (graphic == nullptr) return;
    Record* symbol = GraphicSymbol(graphic);
    switch (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH)) {
    case T_NOEUD:
    case T_DRAPEAU:
    case T_HABILLAGE: {
        const Point corners[2] = {
            {RecGetDouble(graphic, A_OBJGRAPH_XMIN), RecGetDouble(graphic, A_OBJGRAPH_YMAX)},
            {RecGetDouble(graphic, A_OBJGRAPH_XMAX), RecGetDouble(graphic, A_OBJGRAPH_YMIN)}};
        DrawSelectionHandles(kBoxHandles, 2, corners);
        return;
    }
    case T_ARC:
        if (symbol != nullptr) DrawLinkHandles(graphic, symbol);
        return;
    case T_INDIC: {
        // The handles sit on the arc's exact ends, centre included.
        const Record* arc = symbol != nullptr ? FirstAddedItem(symbol, kItemArc) : nullptr;
        if (arc == nullptr) return;
        const double cx = RecGetDouble(arc, A_ARCCERCLE_XC), cy = RecGetDouble(arc, A_ARCCERCLE_YC);
        const Point ends[2] = {
            {RecGetDouble(arc, A_ARCCERCLE_X1) + cx, RecGetDouble(arc, A_ARCCERCLE_Y1) + cy},
            {RecGetDouble(arc, A_ARCCERCLE_X2) + cx, RecGetDouble(arc, A_ARCCERCLE_Y2) + cy}};
        DrawSelectionHandles(kPointHandles, 2, ends);
        return;
    }
    case T_HAMPE:
    case T_TRAITUNION: {
        const Record* line = symbol != nullptr ? FirstAddedItem(symbol, kItemPolyline) : nullptr;
        if (line == nullptr) return;
        auto* l = const_cast<Record*>(line);
        Point ends[2];
        int count = 0;
        for (Record* p = RecLastMember(R_POLYLINE_PTPL, l); p != nullptr && p != l && count < 2;
             p = RecPrevMember(R_POLYLINE_PTPL, p))
            ends[count++] = {RecGetDouble(p, A_PTPL_X), RecGetDouble(p, A_PTPL_Y)};
        if (count == 2) DrawSelectionHandles(kPointHandles, 2, ends);
        return;
    }
    default:
        return;
    }
}

} // namespace vesk
