// The view tools: panning by dragging, zooming into a box or around a click, zooming out.
#include "display/tools/tools.h"

namespace vesk {

int PanViewTool(FEventBlock*, void*) {
    return 0;
}
int ZoomInTool(FEventBlock*, void*) {
    return 0;
}
int ZoomOutTool(FEventBlock*, void*) {
    return 0;
}

} // namespace vesk
