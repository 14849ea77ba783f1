// The selection tools: by click, by click or zone, and zone tracking.
#include "display/tools/tools.h"

namespace vesk {

int SelectByClickTool(FEventBlock*, void*) {
    return 0;
}
int SelectByClickOrZoneTool(FEventBlock*, void*) {
    return 0;
}
int TrackZoneTool(FEventBlock*, void*) {
    return 0;
}

} // namespace vesk
