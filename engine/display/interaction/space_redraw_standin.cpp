// Stand-in until the display cycle draws spaces: the graphics are marked to be drawn again,
// the backing is cleared, and nothing else is drawn yet.
#include "display/devices/window_device.h"
#include "display/interaction/space_redraw.h"
#include "graph/graphic_status.h"

namespace vesk {

void RedrawSpaceContents(Record* space) {
    if (space == nullptr) return;
    MarkSpaceForRedraw(space);
}

} // namespace vesk
