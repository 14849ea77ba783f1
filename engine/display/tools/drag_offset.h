// The offset of a drag from its pressed point, as the move and label tools take it.
#pragma once

#include <cmath>

#include "display/tools/tool_conventions.h"

namespace vesk {

// The event's point on the grid less the pressed point; with Shift only the larger of the two
// differences counts, so that the drag keeps to one axis.
inline Point DragOffset(const FEventBlock& block, Point pressed) {
    const Point p = SnapToGrid(Point{block.x, block.y});
    Point offset{p.x - pressed.x, p.y - pressed.y};
    if ((block.state & kShiftHeld) != 0) {
        if (std::abs(offset.x) >= std::abs(offset.y))
            offset.y = 0;
        else
            offset.x = 0;
    }
    return offset;
}

} // namespace vesk
