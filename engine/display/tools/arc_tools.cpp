// The arc, pie and chord tools: three presses of the tool's button give the centre, the start
// and the end of a circular arc run counter-clockwise; the band runs from the start through the
// centre to the pointer.
#include <cmath>

#include "display/tools/item_gesture.h"
#include "display/tools/tools.h"
#include "graph/geometry.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The arc tool's item kind, added without the closure value that the pie and chord pass.
constexpr int kOpenArc = 1105;
constexpr int kChordClosure = 2036;

// The feedback points change roles during the gesture. Until the start is pressed, P0 is the
// centre and P1 and P2 follow the pointer; afterwards P0 is the start, P1 the centre and P2 the
// pointer.
struct ArcGesture {
    ItemGesture gesture; // feedback P0, P1, P2
    double radius = 0;   // 0 until the start is pressed
};
// Shared by the three tools and kept between events, since each event arrives in a call of its
// own.
ArcGesture g_arc;

bool Same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

void Finish(const ArcGesture& s, int bit, Point end) {
    // Start and end are passed on as offsets from the centre. The end need not lie on the circle:
    // its offset goes unscaled, beside the radius set by the start press. Centre (10, 10) and
    // start (13, 14) give the offset (3, 4) and radius 5.
    const Point centre = s.gesture.feedback[1];
    const Point start{s.gesture.feedback[0].x - centre.x, s.gesture.feedback[0].y - centre.y};
    const Point toEnd{end.x - centre.x, end.y - centre.y};
    const double r = s.radius;
    // Only a pie's outline passes through its centre.
    const Box extent = ArcBoundingBox(centre, start, toEnd, r, bit == kDrawPieBit);
    FinishDrawingItem(bit, s.gesture.anchor.space, extent,
                      bit == kDrawArcBit ? std::span<const int>(kLineItemCodes)
                                         : std::span<const int>(kArcClosedItemCodes),
                      [&](void* drawing) {
                          if (bit == kDrawArcBit)
                              FAddDrawingItem(drawing, 1, kOpenArc, centre.x, centre.y, start.x,
                                              start.y, toEnd.x, toEnd.y, r, 0);
                          else
                              FAddDrawingItem(drawing, 1, FClosedCircleArc, centre.x, centre.y,
                                              start.x, start.y, toEnd.x, toEnd.y, r,
                                              bit == kDrawPieBit ? F_PIE : kChordClosure, 0);
                      });
}

void Press(ArcGesture& s, const FEventBlock& block, Point p, int bit) {
    ItemGesture& g = s.gesture;
    switch (g.phase) {
    case ItemGesture::kIdle:
        g.Start(block, bit);
        g.feedback = {p, p, p};
        s.radius = 0;
        return;
    // A second press counts only after a move has brought the gesture to the drawing phase.
    case ItemGesture::kStarted:
        return;
    case ItemGesture::kDrawing:
        break;
    }
    // A zero radius means the start is still awaited. A press on the centre is refused, so the
    // radius set below cannot be zero and be mistaken for that state.
    if (s.radius == 0) {
        if (Same(p, g.feedback[0])) return;
        g.feedback[1] = g.feedback[0];
        g.feedback[0] = p;
        s.radius = std::hypot(p.x - g.feedback[1].x, p.y - g.feedback[1].y);
        return;
    }
    // An end on the centre would give no direction, so the gesture goes on waiting.
    if (Same(p, g.feedback[1])) return;
    // The copy keeps the points and radius for Finish, as the shared gesture is ended first.
    const ArcGesture finished = s;
    g.End();
    Finish(finished, bit, p);
}

void Move(ArcGesture& s, const FEventBlock& block, Point p) {
    ItemGesture& g = s.gesture;
    if (g.phase == ItemGesture::kIdle) return;
    // Until the pointer leaves the centre the gesture stays in its started phase.
    if (g.phase == ItemGesture::kStarted && Same(p, g.feedback[0])) return;
    if (!g.anchor.InSpace(block)) return;
    g.feedback[2] = p;
    // With no start yet the middle point follows the pointer too, so the band is a single segment
    // from the centre.
    if (s.radius == 0) g.feedback[1] = p;
    g.phase = ItemGesture::kDrawing;
}

int RunArcTool(FEventBlock* block, int bit) {
    if (block == nullptr) return 0;
    ArcGesture& s = g_arc;
    if (!s.gesture.Begin(*block, bit, false)) return 0;
    const Point p = EventPoint(*block);
    if (block->kind == F_EVENT_BUTTON_PRESSED)
        Press(s, *block, p, bit);
    else if (block->kind == F_EVENT_MOUSE_MOVED)
        Move(s, *block, p);
    // Reached after each accepted event, including the press that finished the item.
    s.gesture.Show();
    return 0;
}

} // namespace

int DrawArcTool(FEventBlock* block, void* /*datum*/) {
    return RunArcTool(block, kDrawArcBit);
}

int DrawPieTool(FEventBlock* block, void* /*datum*/) {
    return RunArcTool(block, kDrawPieBit);
}

int DrawChordTool(FEventBlock* block, void* /*datum*/) {
    return RunArcTool(block, kDrawChordBit);
}

} // namespace vesk
