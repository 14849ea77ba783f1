// Redrawing everything a space shows, after its backing was made again.
#pragma once

#include "store/record.h"

namespace vesk {

void RedrawSpaceContents(Record* space);

// What a space without a window would show at its next display, drawn on the selected device
// with every status left as it was.
void DrawSpacePicture(Record* space);

} // namespace vesk
