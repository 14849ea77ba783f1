// Stand-in for FSetDrawingItemAttribute until its owner's version lands: gives each graphic value
// of the list to the attribute items of the item's group and marks the drawing for redrawing.
#include <cstdarg>

#include "attributes/entries/item_attributes.h"
#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/item_groups.h"
#include "graph/drawings/symbol_items.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

using namespace vesk;

// The variable arguments are decoded before the export body runs, because they belong to this
// call's frame; the body then works on the decoded list only. Integer and real values sit in
// separate members, so each case must read the one that fits its attribute.
extern "C" VESK_API void FSetDrawingItemAttribute(void* drawing, int number, ...) {
    va_list args;
    va_start(args, number);
    const AttrList list = DecodeAttrListArgs(args);
    va_end(args);
    RunExport(u"FSetDrawingItemAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
        if (!IsRecordOfType(T_HABILLAGE, drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        Record* symbol = DrawingSymbolForEdit(d);
        // Item numbers start at 1; a lower number gives position 0, which leads to an empty group
        // and the item-number error.
        const int position = number >= 1 ? FindDrawableItemPosition(symbol, number) : 0;
        const std::vector<Record*> group =
            symbol != nullptr && position > 0
                ? ItemGroupAt(symbol, FindItemAtPosition(symbol, position))
                : std::vector<Record*>{};
        // The group is tested again whatever Check answers, so the code below always has at least
        // one item.
        if (!f.Check(!group.empty(), FERR_DRAWING_ITEM_NUMBER) || group.empty()) return;
        for (const AttrEntry& e : list.entries) {
            // Each code of the list maps to the kind of attribute item that holds it, and group
            // items of other kinds are passed over.
            const int kind = GetAttributeItemCode(e.code);
            // The search does not stop at the first match: if several items of the group have the
            // kind, all take the value. A code given twice ends with its later value.
            for (Record* item : group) {
                if (RecGetInt(item, A_ITEM_CODE) != kind) continue;
                Record* r = GetItemRecord(item);
                if (r == nullptr) continue;
                switch (kind) {
                case kItemLineColor:
                    RecSetInt(r, A_PLCOLOR_N, e.values[0].i);
                    break;
                case kItemLineType:
                    RecSetInt(r, A_PLTYPE_N, e.values[0].i);
                    break;
                case kItemLineWidth:
                    RecSetDouble(r, A_PLWIDTH_R, e.values[0].d);
                    break;
                case kItemMarkerColor:
                    RecSetInt(r, A_PMCOLOR_N, e.values[0].i);
                    break;
                case kItemMarkerType:
                    RecSetInt(r, A_PMTYPE_N, e.values[0].i);
                    break;
                case kItemMarkerSize:
                    RecSetDouble(r, A_PMSIZE_R, e.values[0].d);
                    break;
                case kItemFillColor:
                    RecSetInt(r, A_PGFILLCOLOR_N, e.values[0].i);
                    break;
                case kItemFillStyle:
                    RecSetInt(r, A_PGINTSTYLE_N, e.values[0].i);
                    break;
                case kItemHatchIndex:
                    RecSetInt(r, A_PGHATCHIND_N, e.values[0].i);
                    break;
                // A kind without a case keeps its value, and no error is raised.
                default:
                    break;
                }
            }
        }
        // The edit is closed once, after the whole list is applied, and only then are the
        // drawing's graphics marked, so several attributes cost one marking.
        EndDrawingSymbolEdit(symbol);
        MarkDrawingGraphicsModified(GetObjectCommonRecord(d));
    });
}
