// Stand-in until the renderer draws graphic objects: what a space's graphics look like on the
// device in use, as far as their symbols' items and their labels tell.
#pragma once

#include "store/record.h"

namespace vesk {

// Draws each graphic of the space: its symbol's items with the graphic's placement and the
// current attributes, then its label texts. No clipping, priorities, effects or highlighting.
void DrawSpaceGraphics(Record* space);

} // namespace vesk
