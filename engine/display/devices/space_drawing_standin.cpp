// STAND-IN until the renderer exists: each graphic of the space draws its symbol's shape and
// text items with the current attributes (attribute items, sub-symbols and ports are not
// drawn), then its label texts. No clipping, priorities, effects or highlighting.
#include "display/devices/space_drawing.h"

#include "display/devices/device_dispatch.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {

void DrawSymbolItems(Record* symbol, const PlacementTransform& t) {
    if (symbol == nullptr) return;
    for (int n = 1;; ++n) {
        const Record* item = FindDrawableItem(symbol, n);
        if (item == nullptr) return;
        switch (RecGetInt(item, A_ITEM_CODE)) {
        case kItemPolyline:
            DrawPolyline(item, t);
            break;
        case kItemPolymarker:
            DrawMarkers(item, t);
            break;
        case kItemPolygon:
            DrawPolygon(item, t);
            break;
        case kItemText:
            DrawTextItem(item, t);
            break;
        case kItemRectangle:
            DrawRectangle(item, t);
            break;
        case kItemCircle:
            DrawCircle(item, t);
            break;
        case kItemArc:
            DrawOpenArc(item, t);
            break;
        case kItemClosedArc:
            DrawClosedArc(item, t);
            break;
        default:
            break;
        }
    }
}

void ComputeSpaceProjection(Record* space) {
    if (space == nullptr) return;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [](Record* g) {
        DrawSymbolItems(RecGetOwner(R_FIGURINE_OBJGRAPH, g), GetElementTransform(g));
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g,
                      [](Record* label) { DrawLabelText(label, IdentityTransform()); });
    });
}

} // namespace vesk
