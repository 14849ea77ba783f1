// The graphic's attribute entries, its subsymbol entries and the highlighting effect as
// current attributes, attribute locks, frame settings and placement changes.
#include "display/render/renderer.h"

namespace vesk {

int ApplySubsymbolEffects(Record* /*graphic*/, const Record* /*subsymbolItem*/,
                          PlacementTransform& /*t*/, AttributeLocks& /*locks*/) {
    return 1;
}

void ApplyGraphicEffects(Record* /*graphic*/, PlacementTransform& /*t*/, AttributeLocks& /*locks*/,
                         FrameSettings& /*frame*/) {}

void ApplyHighlightingEffect(bool /*lineLike*/, AttributeLocks& /*locks*/,
                             FrameSettings& /*frame*/) {}

} // namespace vesk
