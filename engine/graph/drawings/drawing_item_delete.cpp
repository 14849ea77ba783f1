// FDeleteDrawingItem: removing one item group from a drawing's symbol.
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
#include "store/record_attribute.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kItemDeleted = 1034;

// The removed items wait in a symbol of their own for the display pass, which erases them.
void KeepRemovedItemsForErasing(Record* common, const std::vector<Record*>& group, Record* symbol) {
    // The new symbol is given an empty name and serves only to carry the removed items.
    Record* removed = RecCreateFIGURINE();
    RecSetString(removed, A_FIGURINE_NOM, u"");
    for (Record* item : group) {
        // Each item leaves the old symbol before it joins the new one, so it never belongs to two
        // item chains. The vector keeps the walk independent of the chain being changed.
        RecRemoveMember(R_FIGURINE_ITEM, symbol, item);
        RecInsertMember(R_FIGURINE_ITEM, removed, item);
    }
    // Called once all the items have moved, as the old look is drawn from them.
    EraseWithOldLook(common, removed);
}

} // namespace
} // namespace vesk

using namespace vesk;

// Checks the item number on the symbol as shown, and only then asks for a symbol it may edit, so a
// wrong number changes nothing.
extern "C" VESK_API void FDeleteDrawingItem(void* drawing, int index) {
    RunExport(u"FDeleteDrawingItem", [&](CallFrame& f) {
        f.Enter();
        f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING);
        if (f.Rejected()) return;
        f.Journal({JournalObject(drawing), JournalInt(index)});
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        Record* shown = GetDrawingSymbol(d);
        if (shown == nullptr) return;
        // The caller's index counts drawable items, while the position is a place in the symbol's
        // whole item list.
        const int position = FindDrawableItemPosition(shown, index);
        if (!f.Check(FindItemAtPosition(shown, position) != nullptr, FERR_DRAWING_ITEM_NUMBER))
            return;
        if (ItemGroupAt(shown, FindItemAtPosition(shown, position)).empty()) {
            f.Report(FERR_DRAWING_ITEM_NUMBER);
            return;
        }
        // The symbol to edit may be another record than the one shown. The group is therefore
        // looked up again by position, as item pointers taken from the shown symbol might not
        // belong to this one.
        Record* symbol = DrawingSymbolForEdit(d);
        const std::vector<Record*> group =
            ItemGroupAt(symbol, FindItemAtPosition(symbol, position));
        Record* common = GetObjectCommonRecord(d);
        KeepRemovedItemsForErasing(common, group, symbol);
        EndDrawingSymbolEdit(symbol);
        // The bounds are computed after the removal so that the items taken out no longer count.
        ComputeSymbolBounds(FindObjectGraphic(common, GetDefaultSpace()), symbol);
        // The event carries the list position, not the index the caller passed.
        f.PostEvent(GetObjectNetForEvents(d), kItemDeleted,
                    {EventMarker(), EventObject(d), EventInt(position)});
    });
}
