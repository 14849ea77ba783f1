/*
 * Draws a space's graphics on the device in member order, each symbol before its own labels, so
 * that the labels land on top of it; a null space draws nothing.
 */
#include "display/interaction/space_graphics_standin.h"

#include "display/devices/device_dispatch.h"
#include "display/render/symbol_drawing.h"
#include "graph/graphic_status_chain.h"
#include "graph/transform.h"
#include "store/store.h"

namespace vesk {

void DrawSpaceGraphics(Record* space) {
    if (space == nullptr) return;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [](Record* g) {
        DrawSymbolItems(g, RecGetOwner(R_FIGURINE_OBJGRAPH, g), GetElementTransform(g), 0);
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g,
                      [](Record* label) { DrawLabelText(label, IdentityTransform()); });
    });
}

} // namespace vesk
