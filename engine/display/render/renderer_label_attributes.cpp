// The label text attributes of a property.
#include "display/render/renderer.h"

namespace vesk {

void ApplyPropertyLabelAttributes(Record* /*property*/, const PlacementTransform& /*t*/,
                                  Record* /*space*/) {}

} // namespace vesk
