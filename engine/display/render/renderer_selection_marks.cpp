// The selection marks of a graphic.
#include "display/render/renderer.h"

namespace vesk {

void DrawSelectionMarks(Record* /*graphic*/) {}

} // namespace vesk
