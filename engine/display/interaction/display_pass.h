// The frame of one display pass on a space, and the spaces an export's pass goes over.
#pragma once

#include <functional>

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

bool SpaceHasWindow(const Record* space);

// Begins drawing the space, lets `fill` fill the erase list and the draw queue, then clears
// the space (full redraw) or runs the erase pass, draws the queue and ends the drawing. A
// space without a window is skipped.
void RunDisplayPass(Record* space, int mode, const std::function<void()>& fill);

// Every space but the default one, oldest first.
void ForEachDisplaySpace(const std::function<void(Record*)>& fn);

// The pass of a subnet's display over the space, or every space showing it.
void DisplaySubnetInSpaces(Record* subnet, Record* space, ResultCell* elements, int mode,
                           int compaction);

} // namespace vesk
