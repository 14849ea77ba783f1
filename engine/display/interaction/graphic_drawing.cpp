#include "display/interaction/graphic_drawing.h"

#include "display/devices/device_dispatch.h"
#include "display/render/symbol_drawing.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {

void DrawGraphicObject(Record* space, Record* graphic) {
    (void)space;
    RecSetInt(graphic, A_OBJGRAPH_NUM, BeginDeviceObject(graphic));
    const PlacementTransform t = GetElementTransform(graphic);
    DrawSymbolItems(RecGetOwner(R_FIGURINE_OBJGRAPH, graphic), t, 0);
    ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* label) {
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        if (status == kLabelDisplayed || status == kLabelNew)
            DrawGraphicLabel(graphic, label, IdentityTransform());
    });
    RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    EndDeviceObject(graphic);
}

void DrawGraphicLabel(Record* graphic, Record* label, const PlacementTransform& t) {
    (void)graphic;
    DrawLabelText(label, t);
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
}

} // namespace vesk
