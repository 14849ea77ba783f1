// Drawing on a backing through the memory context kept prepared between calls.
#pragma once

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"

namespace vesk {

// Prepares the memory context for drawing of that kind on the backing with kept pens and
// brushes, selecting only what differs from the previous held call; false for kinds that
// select their own (text, or nothing) and when the backing cannot be selected, which then go
// the usual way.
bool PrepareHeldContext(const Backing& backing, int kind, DrawingContext& c);

} // namespace vesk
