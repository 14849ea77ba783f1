// FMoveDrawingItem and FDuplicateDrawingItem: one item group of a drawing's symbol shifted in
// place, or copied into the same or another drawing.
#include <vector>

#include "display/render/graphic_object.h"
#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/item_groups.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kItemDuplicated = 1035;
constexpr int kItemMoved = 1038;

// The list position of drawable item n of the drawing's symbol; 0, with error 603 when checking,
// when the number names no item group.
int ItemGroupPosition(CallFrame& f, Record* drawing, int n) {
    Record* symbol = GetDrawingSymbol(drawing);
    const int position = FindDrawableItemPosition(symbol, n);
    if (symbol != nullptr && !ItemGroupAt(symbol, FindItemAtPosition(symbol, position)).empty())
        return position;
    f.Check(false, FERR_DRAWING_ITEM_NUMBER);
    return 0;
}

// The old picture of the group stays on screen in the other spaces until the display pass
// erases it through obsolete copies of the drawing's graphics drawn with a copy of the group.
void KeepOldPictureForErasing(Record* common, const std::vector<Record*>& group) {
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) != GetDefaultSpace() &&
            RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete)
            graphics.push_back(g);
    });
    if (!graphics.empty()) {
        Record* old = RecCreateFIGURINE();
        RecSetString(old, A_FIGURINE_NOM, u"");
        for (Record* item : group)
            BuildDrawingItems(item, old);
        for (Record* g : graphics) {
            if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
                RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
            Record* copy =
                CreateGraphicObject(g, RecGetOwner(R_ESPACE_OBJGRAPH, g), kGraphicCopyFull);
            RecSetInt(copy, A_OBJGRAPH_NUM, RecGetInt(g, A_OBJGRAPH_NUM));
            RecSetInt(g, A_OBJGRAPH_NUM, 0);
            RecInsertMember(R_FIGURINE_OBJGRAPH, old, copy);
            RecSetInt(copy, A_OBJGRAPH_STATUT, kGraphicObsolete);
            RecRemoveMember(R_OBJAPP_OBJGRAPH, common, copy);
        }
    }
    MarkDrawingGraphicsModified(common);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FMoveDrawingItem(void* drawing, int index, double dx, double dy) {
    // Journalled and reported under the name the journal has always used for this move.
    RunExport(u"FDeplaceElementHabillage", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({dx, dy})) return;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
        f.Journal(
            {JournalObject(drawing), JournalInt(index), JournalDouble(dx), JournalDouble(dy)});
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        const int position = ItemGroupPosition(f, d, index);
        if (position == 0) return;
        Record* symbol = DrawingSymbolForEdit(d);
        const std::vector<Record*> group =
            ItemGroupAt(symbol, FindItemAtPosition(symbol, position));
        Record* common = GetObjectCommonRecord(d);
        KeepOldPictureForErasing(common, group);
        ShiftItem(group.back(), dx, dy);
        ComputeSymbolBounds(FindObjectGraphic(common, GetDefaultSpace()), symbol);
        EndDrawingSymbolEdit(symbol);
        f.PostEvent(GetObjectNetForEvents(d), kItemMoved,
                    {EventObject(d), EventInt(index), EventDouble(dx), EventDouble(dy)});
    });
}

extern "C" VESK_API void FDuplicateDrawingItem(void* source, int index, void* target,
                                               int targetIndex, double dx, double dy) {
    RunExport(u"FDuplicateDrawingItem", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_HABILLAGE, source, FERR_NO_SUCH_DRAWING);
        f.CheckRecord(T_HABILLAGE, target, FERR_NO_SUCH_DRAWING);
        if (f.Rejected()) return;
        f.Journal({JournalObject(source), JournalInt(index), JournalObject(target),
                   JournalInt(targetIndex), JournalDouble(dx), JournalDouble(dy)});
        for (void* h : {source, target})
            if (!IsRecordOfType(T_HABILLAGE, h) || IsObjectAbsent(h)) return;
        Record* s = static_cast<Record*>(source);
        Record* t = static_cast<Record*>(target);
        const int position = ItemGroupPosition(f, s, index);
        if (position == 0) return;
        // The target's symbol first: when both are one drawing the source is read from it.
        Record* symbol = DrawingSymbolForEdit(t);
        if (symbol == nullptr) return;
        const int at = FindDrawableItemPosition(symbol, targetIndex);
        Record* common = GetObjectCommonRecord(t);
        CopyItemGroup(FindItemAtPosition(GetDrawingSymbol(s), position), common, symbol, at, dx,
                      dy);
        MarkDrawingGraphicsModified(common);
        f.PostEvent(GetObjectNetForEvents(t), kItemDuplicated,
                    {EventMarker(), EventObject(s), EventInt(position), EventObject(t),
                     EventInt(at), EventDouble(dx), EventDouble(dy)});
    });
}
