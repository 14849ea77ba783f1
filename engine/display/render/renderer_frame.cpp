// The frame drawn around a graphic's symbol.
#include "display/render/renderer.h"

namespace vesk {

void DrawFrame(Record* /*graphic*/, const PlacementTransform& /*t*/,
               const FrameSettings& /*frame*/) {}

} // namespace vesk
