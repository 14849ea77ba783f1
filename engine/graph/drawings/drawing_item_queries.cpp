// FGetDrawingItemType, FGetDrawingItemPoints, FGetSubsymbols and FGetSymbolBoundingBox.
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Public type codes of the drawable kinds; 0 for kinds without one.
int PublicItemType(const Record* item) {
    // These are the codes callers see, kept apart from the item codes stored in the records.
    switch (RecGetInt(item, A_ITEM_CODE)) {
    case kItemPolyline:
        return 2021;
    case kItemPolymarker:
        return 2022;
    case kItemText:
        return 2074;
    case kItemPolygon:
        return 2023;
    case kItemRectangle:
        return 2032;
    case kItemCircle:
        return 2033;
    case kItemArc:
        return 2025;
    // A closed arc has no fixed code: its own record holds the one to return, and a missing record
    // gives 0.
    case kItemClosedArc: {
        const Record* arc = GetItemRecord(item);
        return arc != nullptr ? RecGetInt(arc, A_ARCCERCLEFERME_SPEC) : 0;
    }
    case kItemSubsymbol:
        return 2034;
    case kItemLabelPort:
        return 2026;
    case kItemLinkPort:
        return 2027;
    case kItemPolePort:
        return 2028;
    default:
        return 0;
    }
}

// Coordinates lie flat as x, y, x, y, so the number of points is half the size of the vector.
struct PointList {
    std::vector<double> xy;
    void Add(double x, double y) { xy.insert(xy.end(), {x, y}); }
};

// Shape points last first, as the chain holds them.
void AddShapePoints(PointList& out, int rel, int xAttr, int yAttr, Record* shape, double x0,
                    double y0) {
    // The offset is the drawing's position: a stored point (5, 3) in a drawing at (100, 50) comes
    // out as (105, 53).
    for (Record* p = RecFirstMember(rel, shape); p != nullptr && p != shape;
         p = RecNextMember(rel, p))
        out.Add(RecGetDouble(p, xAttr) + x0, RecGetDouble(p, yAttr) + y0);
}

// The item's points, absolute except the vectors of arcs.
PointList ItemPoints(Record* item, double x0, double y0) {
    PointList out;
    Record* r = GetItemRecord(item);
    if (r == nullptr) return out;
    // Reads one x, y pair of the item's record and adds the given offset. Passing 0, 0 leaves the
    // stored values as they are.
    const auto pair = [&](int x, int y, double dx, double dy) {
        out.Add(RecGetDouble(r, x) + dx, RecGetDouble(r, y) + dy);
    };
    switch (RecGetInt(item, A_ITEM_CODE)) {
    case kItemPolyline:
        AddShapePoints(out, R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y, r, x0, y0);
        break;
    case kItemPolymarker:
        AddShapePoints(out, R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y, r, x0, y0);
        break;
    case kItemPolygon:
        AddShapePoints(out, R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y, r, x0, y0);
        break;
    case kItemText:
        pair(A_TEXTE_X, A_TEXTE_Y, x0, y0);
        break;
    // Rectangles and circles give two points, both shifted by the drawing's position.
    case kItemRectangle:
        pair(A_RECTANGLE_X1, A_RECTANGLE_Y1, x0, y0);
        pair(A_RECTANGLE_X2, A_RECTANGLE_Y2, x0, y0);
        break;
    case kItemCircle:
        pair(A_CERCLE_X1, A_CERCLE_Y1, x0, y0);
        pair(A_CERCLE_X2, A_CERCLE_Y2, x0, y0);
        break;
    case kItemArc:
        // Only the centre is a position. The two pairs after it are vectors, which shifting would
        // falsify, so they are passed with a zero offset.
        pair(A_ARCCERCLE_XC, A_ARCCERCLE_YC, x0, y0);
        pair(A_ARCCERCLE_X1, A_ARCCERCLE_Y1, 0, 0);
        pair(A_ARCCERCLE_X2, A_ARCCERCLE_Y2, 0, 0);
        break;
    case kItemClosedArc:
        pair(A_ARCCERCLEFERME_XC, A_ARCCERCLEFERME_YC, x0, y0);
        pair(A_ARCCERCLEFERME_X1, A_ARCCERCLEFERME_Y1, 0, 0);
        pair(A_ARCCERCLEFERME_X2, A_ARCCERCLEFERME_Y2, 0, 0);
        break;
    case kItemSubsymbol:
        pair(A_SOUSFIG_XACCRO, A_SOUSFIG_YACCRO, x0, y0);
        break;
    case kItemLabelPort:
        pair(A_PTATT_X, A_PTATT_Y, x0, y0);
        break;
    case kItemLinkPort:
        pair(A_PTCONN_X, A_PTCONN_Y, x0, y0);
        break;
    case kItemPolePort:
        pair(A_PTHAMPE_X, A_PTHAMPE_Y, x0, y0);
        break;
    // An item of unknown code yields no points, the same result as an item without a record.
    default:
        break;
    }
    return out;
}

} // namespace
} // namespace vesk

using namespace vesk;

// Returns 0 both for a refused call and for an index that names no item; unlike
// FGetDrawingItemPoints, it reports no error for such an index.
extern "C" VESK_API int FGetDrawingItemType(void* drawing, int index) {
    return RunExport<int>(u"FGetDrawingItemType", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return 0;
        if (!IsRecordOfType(T_HABILLAGE, drawing)) return 0;
        const Record* item =
            FindDrawableItem(GetDrawingSymbol(static_cast<Record*>(drawing)), index);
        return item != nullptr ? PublicItemType(item) : 0;
    });
}

extern "C" VESK_API void FGetDrawingItemPoints(void* drawing, int index, int* count,
                                               double** points) {
    // The outputs are cleared before any check, so a refused call leaves a count of 0 and a null
    // array.
    if (count != nullptr) *count = 0;
    if (points != nullptr) *points = nullptr;
    RunExport(u"FGetDrawingItemPoints", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
        if (!IsRecordOfType(T_HABILLAGE, drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        Record* item = FindDrawableItem(GetDrawingSymbol(d), index);
        if (!f.Check(item != nullptr, FERR_DRAWING_ITEM_NUMBER) || item == nullptr) return;
        // This comes after the item check, so a wrong number is reported even when the caller
        // passed no place for the results.
        if (count == nullptr || points == nullptr) return;
        Record* common = GetObjectCommonRecord(d);
        const PointList list =
            ItemPoints(item, RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y));
        // With no points the outputs keep their cleared values and no empty block is allocated.
        if (list.xy.empty()) return;
        // The block comes from malloc and is handed to the caller through points; nothing here
        // frees it. Six numbers, as for an arc, are returned as a count of 3.
        auto* array = static_cast<double*>(std::malloc(list.xy.size() * sizeof(double)));
        // Thrown before either output is written, so they still hold 0 and null.
        if (array == nullptr) throw std::bad_alloc();
        std::copy(list.xy.begin(), list.xy.end(), array);
        *points = array;
        *count = static_cast<int>(list.xy.size() / 2);
    });
}

extern "C" VESK_API FObjectList* FGetSubsymbols(const FChar* name) {
    return RunExport<FObjectList*>(u"FGetSubsymbols", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        Record* symbol = LoadSymbol(name);
        // The default symbol stands for a name that was not found, so its own subsymbols are not
        // listed.
        if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return nullptr;
        std::vector<void*> names;
        // The set compares names by content and keeps its own copies, while the vector holds
        // pointers to the strings. A name used by several subsymbols is listed once, where the
        // walk first meets it.
        std::unordered_set<std::u16string> seen;
        // The chain is walked from its last member back to its first, which fixes the order of the
        // names.
        for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol);
             item != nullptr && item != symbol; item = RecPrevMember(R_FIGURINE_ITEM, item)) {
            if (RecGetInt(item, A_ITEM_CODE) != kItemSubsymbol) continue;
            Record* sub = GetItemRecord(item);
            if (sub == nullptr) continue;
            const char16_t* own = RecGetString(sub, A_SOUSFIG_NOM);
            const char16_t* text = own != nullptr ? own : u"";
            if (seen.insert(text).second) names.push_back(const_cast<char16_t*>(text));
        }
        ResultCell* chain = nullptr;
        // Prepending reverses the order, so the names are fed in from the back: for A, B the chain
        // is first B, then A, B.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            chain = PrependResult(*it, chain);
        return WrapResultList(chain);
    });
}

extern "C" VESK_API void FGetSymbolBoundingBox(const FChar* name, double* xmin, double* ymin,
                                               double* xmax, double* ymax) {
    RunExport(u"FGetSymbolBoundingBox", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const Box box = GetSymbolBounds(name);
        // Each output is optional and is written only when its pointer is given. If the call is
        // refused on entry, the caller's values stay untouched.
        if (xmin != nullptr) *xmin = box.xmin;
        if (ymin != nullptr) *ymin = box.ymin;
        if (xmax != nullptr) *xmax = box.xmax;
        if (ymax != nullptr) *ymax = box.ymax;
    });
}
