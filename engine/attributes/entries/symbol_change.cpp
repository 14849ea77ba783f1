// The three symbol-change operations every symbol change of a node, flag or drawing goes
// through: the old picture stays to be erased, the graphic that changes takes the new symbol,
// and what hangs on it follows.
#include "display/render/graphic_object.h"
#include "graph/context_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "store/store.h"

namespace vesk {
namespace {

// Returns the graphic that now carries the symbol; null when nothing changes.
Record* GiveSymbol(Record* graphic, Record* symbol) {
    Record* old = GraphicSymbol(graphic);
    const int status = GetGraphicStatus(graphic);
    if (old == symbol || status == kGraphicObsolete) return nullptr;
    Record* current = graphic;
    if (status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicHidden) {
        // A full copy changes; the old one keeps its symbol until it is erased with it.
        current =
            CreateGraphicObject(graphic, RecGetOwner(R_ESPACE_OBJGRAPH, graphic), kGraphicCopyFull);
        RecSetInt(current, A_OBJGRAPH_STATUT,
                  status == kGraphicHidden ? kGraphicHiddenOffScreen : kGraphicRefreshed);
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicObsolete);
    } else if (old != nullptr) {
        RecRemoveMember(R_FIGURINE_OBJGRAPH, old, graphic);
    }
    if (symbol != nullptr) RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, current);
    return current;
}

} // namespace

void SetNodeGraphicSymbol(Record* graphic, Record* symbol) {
    if (Record* current = GiveSymbol(graphic, symbol)) {
        RebuildNodeDependants(current);
        UpdateGraphicLabels(current);
    }
}

void SetFlagGraphicSymbol(Record* graphic, Record* symbol) {
    if (Record* current = GiveSymbol(graphic, symbol)) {
        UpdateGraphicLabels(current);
        RebuildFlagDependants(current);
    }
}

void SetDrawingGraphicSymbol(Record* graphic, Record* symbol) {
    Record* current = GiveSymbol(graphic, symbol);
    if (current == nullptr) return;
    UpdateGraphicLabels(current);
    Record* drawing = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, current));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, current);
    if (drawing == nullptr || drawing->tag != T_HABILLAGE || space == nullptr) return;
    for (int rel : {R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2})
        ForEachMember(rel, drawing, [&](Record* r) { RebuildRelaterGraphic(r, space); });
}

} // namespace vesk
