#include "graph/graphic_symbol.h"

#include "display/render/link_graphics.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "store/type_list.h"
#include "vesk/codes.h"

namespace vesk {

bool IsLinkSymbolPending(const Record* graphic) {
    return graphic != nullptr && RecGetOwner(R_FIGURINE_OBJGRAPH, graphic) == nullptr &&
           RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC &&
           RecGetInt(graphic, A_OBJGRAPH_STATUT) != kGraphicObsolete &&
           RecGetOwner(R_OBJAPP_OBJGRAPH, graphic) != nullptr;
}

void OweLinkShape(Record* graphic) {
    if (IsLinkShapeOwed(graphic)) return; // the index has heard already
    RecSetInt(graphic, A_OBJGRAPH_NBPOINTS, kOwedLinkShape);
    NoteRecordWritten(graphic);
}

void SettleGraphicShape(const Record* graphic) {
    if (!IsLinkShapeOwed(graphic)) return;
    auto* g = const_cast<Record*>(graphic);
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, g));
    if (link == nullptr || link->tag != T_ARC) {
        RecSetInt(g, A_OBJGRAPH_NBPOINTS, 0);
        return;
    }
    DeferLinkSymbol(link, g);
}

Record* GraphicSymbol(const Record* graphic) {
    if (graphic == nullptr) return nullptr;
    if (Record* symbol = RecGetOwner(R_FIGURINE_OBJGRAPH, graphic)) return symbol;
    if (!IsLinkSymbolPending(graphic)) return nullptr;
    auto* g = const_cast<Record*>(graphic);
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, g));
    if (link == nullptr || link->tag != T_ARC) return nullptr;
    BuildLinkSymbol(link, RecGetOwner(R_NOEUD_ARC_ORIG, link), RecGetOwner(R_NOEUD_ARC_EXT, link),
                    g);
    return RecGetOwner(R_FIGURINE_OBJGRAPH, g);
}

namespace {

// Whether the link's symbol reads its space's scale, clipping at node symbols apart: arrows
// (sized by zoom and precision), patterns and ports (by symbol size), and points taken from a
// followed link or a trunk.
bool LinkSymbolHangsOnScale(const Record* graphic) {
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    Record* link = GetObjectSpecificRecord(common);
    if (link == nullptr || link->tag != T_ARC) return true;
    const int arrows = RecGetInt(link, A_ARC_TYPEFLECHE);
    return arrows == F_ORIGIN || arrows == F_EXTREMITY || arrows == F_ENDPOINTS ||
           FirstMemberOrNull(R_ARC_MOTIF, link) != nullptr || RecGetInt(link, A_ARC_PORIG) != 0 ||
           RecGetInt(link, A_ARC_PEXT) != 0 || RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr ||
           RecGetOwner(R_TRONCON_ARC, link) != nullptr;
}

} // namespace

bool ScaleShapesEveryOwedSymbol() {
    return DefaultInt(FSymbolClipping) == 1;
}

bool ScaleShapesOwedSymbol(const Record* graphic, bool every) {
    return IsLinkSymbolPending(graphic) && (every || LinkSymbolHangsOnScale(graphic));
}

namespace {

// Builds the owed symbols of the space: every one, or those its scale shapes.
void BuildOwedIn(Record* space, bool every) {
    const bool hung = every || ScaleShapesEveryOwedSymbol();
    ForEachMember(R_ESPACE_OBJGRAPH, space, [hung](Record* g) {
        if (ScaleShapesOwedSymbol(g, hung)) GraphicSymbol(g);
    });
}

} // namespace

void BuildOwedLinkSymbols(Record* space) {
    if (space == nullptr) {
        // Defaults are set before the store exists too, when there is nothing to build. A
        // default's change (clipping, arrow scaling) may reshape any symbol.
        if (!IsEngineOpen() || g_types[T_ESPACE].head == nullptr) return;
        for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != RecTypeHead(T_ESPACE);
             s = RecNextOfType(T_ESPACE, s))
            BuildOwedIn(s, true);
        return;
    }
    // A symbol that the space's scale does not shape comes out the same whenever it is built:
    // it stays owed, so that a fit before the first display builds none of them.
    BuildOwedIn(space, false);
}

namespace {
// The store calls back before a space's scale changes.
[[maybe_unused]] const bool g_installed = (g_scaleChanging = &BuildOwedLinkSymbols, true);
} // namespace

Record* BuiltGraphicSymbol(const Record* graphic) {
    return graphic != nullptr ? RecGetOwner(R_FIGURINE_OBJGRAPH, graphic) : nullptr;
}

} // namespace vesk
