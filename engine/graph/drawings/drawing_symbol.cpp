/*
 * Finds the symbol a drawing is shown with and, when others use that symbol too, gives the drawing
 * its own copy, so that an edit changes this drawing alone. An edit obtains its symbol from
 * DrawingSymbolForEdit and finishes with EndDrawingSymbolEdit, while the drawing's displayed
 * graphics are marked modified. Apart from that sequence, EraseWithOldLook leaves obsolete copies
 * of graphics with the former symbol.
 */
#include "graph/drawings/drawing_symbol.h"

#include <vector>

#include "display/render/graphic_object.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"
#include "store/store.h"

namespace vesk {
namespace {

bool IsSharedWith(Record* symbol, const Record* common) {
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    // A name counts when looking it up leads back to this very symbol; another symbol of the same
    // name does not make this one shared.
    if (name != nullptr && name[0] != 0 && FindSymbolByName(name) == symbol) return true;
    // Subsymbols, groups, pattern models and effect entries draw with it too.
    for (int rel : {R_FIGURINE_SOUSFIG, R_FIGURINE_CLASSE, R_FIGURINE_TYPEMOTIF, R_FIGURINE_EFFVAR,
                    R_FIGURINE_EFFDIR})
        if (FirstMemberOrNull(rel, symbol) != nullptr) return true;
    bool other = false;
    ForEachMember(R_FIGURINE_OBJGRAPH, symbol, [&](Record* g) {
        if (RecGetOwner(R_OBJAPP_OBJGRAPH, g) != common) other = true;
    });
    return other;
}

} // namespace

Record* GetDrawingSymbol(Record* drawing) {
    Record* common = GetObjectCommonRecord(drawing);
    if (common == nullptr) return nullptr;
    Record* graphic = FindObjectGraphic(common, GetDefaultSpace());
    // With no graphic in the default space, the first one in any space decides.
    if (graphic == nullptr) graphic = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, common);
    return graphic == nullptr ? nullptr : GraphicSymbol(graphic);
}

Record* DrawingSymbolForEdit(Record* drawing) {
    Record* symbol = GetDrawingSymbol(drawing);
    Record* common = GetObjectCommonRecord(drawing);
    if (symbol == nullptr || !IsSharedWith(symbol, common)) return symbol;
    Record* own = CopySymbol(symbol);
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        // Graphics drawn with some other symbol keep it.
        if (GraphicSymbol(g) == symbol) graphics.push_back(g);
    });
    for (Record* g : graphics) {
        RecRemoveMember(R_FIGURINE_OBJGRAPH, symbol, g);
        RecInsertMember(R_FIGURINE_OBJGRAPH, own, g);
    }
    return own;
}

void MarkDrawingGraphicsModified(Record* common) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* g) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    });
}

void EraseWithOldLook(Record* common, Record* oldLook) {
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) != GetDefaultSpace()) graphics.push_back(g);
    });
    // The graphics were collected first because a new copy also joins the object's relation, until
    // it is removed below. The copy takes over the graphic's number and the original is left with
    // 0.
    for (Record* g : graphics) {
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
        Record* copy = CreateGraphicObject(g, RecGetOwner(R_ESPACE_OBJGRAPH, g), kGraphicCopyFull);
        RecSetInt(copy, A_OBJGRAPH_NUM, RecGetInt(g, A_OBJGRAPH_NUM));
        RecSetInt(g, A_OBJGRAPH_NUM, 0);
        RecInsertMember(R_FIGURINE_OBJGRAPH, oldLook, copy);
        RecSetInt(copy, A_OBJGRAPH_STATUT, kGraphicObsolete);
        RecRemoveMember(R_OBJAPP_OBJGRAPH, common, copy);
    }
    // With no copy made, nothing uses the old symbol, so it is deleted and the caller must not
    // touch it again.
    if (graphics.empty()) RecDeleteFIGURINE(oldLook);
}

// Without a name the symbol no longer counts as shared by name, so that test causes no copy at the
// next edit.
void EndDrawingSymbolEdit(Record* symbol) {
    RecSetString(symbol, A_FIGURINE_NOM, u"");
}

} // namespace vesk
