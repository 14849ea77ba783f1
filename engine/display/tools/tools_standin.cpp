// Tools built elsewhere, present as procedures that ignore every event so that the
// installation table links; each body is replaced by its tool.
#include "display/tools/tools.h"

namespace vesk {

int CreateNodeTool(FEventBlock*, void*) {
    return 0;
}
int CreateDrawingTool(FEventBlock*, void*) {
    return 0;
}
int CreateFlagTool(FEventBlock*, void*) {
    return 0;
}
int CreateNodeFlagTool(FEventBlock*, void*) {
    return 0;
}
int CreateLinkFlagTool(FEventBlock*, void*) {
    return 0;
}
int CreateRerouterTool(FEventBlock*, void*) {
    return 0;
}
int DrawPolylineTool(FEventBlock*, void*) {
    return 0;
}
int DrawPolygonTool(FEventBlock*, void*) {
    return 0;
}
int DrawPolymarkerTool(FEventBlock*, void*) {
    return 0;
}
int DrawCircleTool(FEventBlock*, void*) {
    return 0;
}
int DrawRectangleTool(FEventBlock*, void*) {
    return 0;
}
int DrawLineTool(FEventBlock*, void*) {
    return 0;
}
int DrawArcTool(FEventBlock*, void*) {
    return 0;
}
int DrawPieTool(FEventBlock*, void*) {
    return 0;
}
int DrawChordTool(FEventBlock*, void*) {
    return 0;
}

} // namespace vesk
