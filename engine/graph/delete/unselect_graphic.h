// Taking a graphic's selection mark away without breaking what is on screen.
#pragma once

#include "store/record.h"

namespace vesk {

// A mark never drawn goes at once; a drawn one is left to be erased while the graphic is on
// screen. Event 258 goes to a space other than the default one, with the element and the space.
void UnselectGraphic(Record* graphic, Record* element);

} // namespace vesk
