// The circle, rectangle and line tools: a press of the tool's button anchors the item, dragging
// with the button held shows its outline, and the release makes it (a release without a drag
// makes nothing). The circle is the largest one centred in the dragged box.
#include <algorithm>

#include "display/tools/item_gesture.h"
#include "display/tools/tools.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

struct DragItemGesture {
    ItemGesture gesture;
    Point pressed;
};
// The box tools share one gesture; the line tool has its own.
DragItemGesture g_box;
DragItemGesture g_line;

Box BoxBetween(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Finish(int bit, Record* space, Point pressed, Point released, Point lineEnd) {
    if (bit == kDrawLineBit) {
        const double xy[] = {pressed.x, pressed.y, lineEnd.x, lineEnd.y};
        return FinishDrawingItem(
            bit, space, BoxBetween(pressed, lineEnd), kLineItemCodes,
            [&](void* drawing) { FAddDrawingItem(drawing, 1, FPolyline, FPointsArray, 2, xy, 0); });
    }
    const Box box = BoxBetween(pressed, released);
    FinishDrawingItem(bit, space, box, kFilledItemCodes, [&](void* drawing) {
        if (bit == kDrawRectangleBit) {
            FAddDrawingItem(drawing, 1, FRectangle, box.xmin, box.ymin, box.xmax, box.ymax, 0);
        } else {
            const double radius = std::min(box.xmax - box.xmin, box.ymax - box.ymin) / 2;
            FAddDrawingItem(drawing, 1, FCircle, (box.xmin + box.xmax) / 2,
                            (box.ymin + box.ymax) / 2, radius, 0);
        }
    });
}

int RunDragItemTool(FEventBlock* block, DragItemGesture& s, int bit) {
    if (block == nullptr) return 0;
    ItemGesture& g = s.gesture;
    if (!g.Begin(*block, bit, true)) return 0;
    const Point p = EventPoint(*block);
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED:
        g.Start(*block, bit);
        s.pressed = p;
        g.feedback.assign(bit == kDrawLineBit ? 2 : 5, p);
        break;
    case F_EVENT_MOUSE_MOVED:
        if (g.phase == ItemGesture::kIdle || !g.anchor.InSpace(*block)) break;
        if (g.phase == ItemGesture::kStarted && (p.x == s.pressed.x || p.y == s.pressed.y)) break;
        if (bit == kDrawLineBit)
            g.feedback[1] = p;
        else
            g.feedback = BoxOutline(s.pressed, p);
        g.phase = ItemGesture::kDrawing;
        break;
    case F_EVENT_BUTTON_RELEASED: {
        const bool dragged = g.phase == ItemGesture::kDrawing;
        const Point lineEnd = g.feedback.size() > 1 ? g.feedback[1] : p;
        Record* space = g.anchor.space;
        g.End();
        if (dragged) Finish(bit, space, s.pressed, p, lineEnd);
        return 0;
    }
    default:
        break;
    }
    g.Show();
    return 0;
}

} // namespace

int DrawCircleTool(FEventBlock* block, void* /*datum*/) {
    return RunDragItemTool(block, g_box, kDrawCircleBit);
}

int DrawRectangleTool(FEventBlock* block, void* /*datum*/) {
    return RunDragItemTool(block, g_box, kDrawRectangleBit);
}

int DrawLineTool(FEventBlock* block, void* /*datum*/) {
    return RunDragItemTool(block, g_line, kDrawLineBit);
}

} // namespace vesk
