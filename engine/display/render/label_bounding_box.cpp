#include "display/render/label_bounding_box.h"

#include <cmath>

#include "display/text_extent.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {

std::array<Point, 4> ComputeLabelBoundingBox(const Record* label) {
    auto* l = const_cast<Record*>(label);
    Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, l);
    Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, l);
    Record* space = graphic != nullptr ? RecGetOwner(R_ESPACE_OBJGRAPH, graphic) : nullptr;
    // The engine's default text, as the label is drawn from, under the property's and its own.
    TextAttributes a = DefaultTextAttributes();
    // A link's label runs along the link unless an entry turns it.
    if (graphic != nullptr && RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC)
        a.angle = std::atan2(RecGetDouble(l, A_TEXTEGRAPH_YORIENT),
                             RecGetDouble(l, A_TEXTEGRAPH_XORIENT));
    // In list order, the property's entries and then the label's own.
    const auto applyAll = [&](int rel, Record* owner, int type, int vi, int vf) {
        if (owner == nullptr) return;
        ForEachMember(rel, owner, [&](Record* e) {
            SetTextAttributeByCode(a, RecGetInt(e, type), RecGetInt(e, vi), RecGetDouble(e, vf));
        });
    };
    applyAll(R_VARAPP_EFFTEXTE, property, A_EFFTEXTE_TYPEEFF, A_EFFTEXTE_VALINT,
             A_EFFTEXTE_VALFLOAT);
    applyAll(R_TEXTEGRAPH_EFFTEXTEGRAPH, l, A_EFFTEXTEGRAPH_TYPEEFF, A_EFFTEXTEGRAPH_VALINT,
             A_EFFTEXTEGRAPH_VALFLOAT);
    if (a.precision != 0 && space != nullptr) a.size *= RecGetDouble(space, A_ESPACE_TAILLETEXTE);
    const char16_t* text = RecGetString(l, A_TEXTEGRAPH_VALTEXTE);
    // Measured at the size it is drawn at in its space, so that the box is the drawn text's.
    const auto corners = GetTextExtent(text != nullptr ? text : u"", a, space);
    const PlacementTransform t =
        graphic != nullptr ? GetElementTransform(graphic) : IdentityTransform();
    const Point at =
        TransformPoint(RecGetDouble(l, A_TEXTEGRAPH_X), RecGetDouble(l, A_TEXTEGRAPH_Y), t);
    std::array<Point, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = {at.x + corners[i].x, at.y + corners[i].y};
    return out;
}

} // namespace vesk
