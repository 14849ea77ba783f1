// Redrawing everything a space shows, after its backing was made again.
#pragma once

#include "store/record.h"

namespace vesk {

void RedrawSpaceContents(Record* space);

} // namespace vesk
