// Tools built elsewhere, present as procedures that ignore every event so that the
// installation table links; each body is replaced by its tool.
#include "display/tools/tools.h"

namespace vesk {

int MoveSelectionTool(FEventBlock*, void*) {
    return 0;
}
int DragSelectionTool(FEventBlock*, void*) {
    return 0;
}
int ResizeObjectTool(FEventBlock*, void*) {
    return 0;
}
int MoveLabelTool(FEventBlock*, void*) {
    return 0;
}
int EditLinkPointsTool(FEventBlock*, void*) {
    return 0;
}
int DrawLinkTool(FEventBlock*, void*) {
    return 0;
}
int DrawStraightLinkTool(FEventBlock*, void*) {
    return 0;
}

} // namespace vesk
