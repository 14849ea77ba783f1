// The polyline, polygon and polymarker tools: each press of the tool's button fixes a point, the
// band follows the pointer from the last one, and a double click ends the item with the fixed
// points (a polymarker may end on its first point).
#include <algorithm>

#include "display/tools/item_gesture.h"
#include "display/tools/tools.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// A press within this many pixels (squared) of the last fixed point adds nothing.
constexpr int kMinimumSpacingSquared = 16;

struct PointListGesture {
    ItemGesture gesture;
    // The fixed points; the band runs through them and on to the pointer.
    int fixed = 0;
};
PointListGesture g_points;

struct PointListKind {
    int bit;
    int shape;
    int minimumPoints; // fewer fixed points make no item of the kind
    std::span<const int> codes;
};

Box Extent(std::span<const Point> points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        box.xmin = std::min(box.xmin, p.x);
        box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.ymax = std::max(box.ymax, p.y);
    }
    return box;
}

void Finish(PointListGesture& s, const PointListKind& kind) {
    std::vector<double> xy;
    for (int i = 0; i < s.fixed; ++i) {
        xy.push_back(s.gesture.feedback[static_cast<std::size_t>(i)].x);
        xy.push_back(s.gesture.feedback[static_cast<std::size_t>(i)].y);
    }
    const std::span<const Point> fixed(s.gesture.feedback.data(),
                                       static_cast<std::size_t>(s.fixed));
    Record* space = s.gesture.anchor.space;
    const Box extent = Extent(fixed);
    s.gesture.End();
    s.fixed = 0;
    FinishDrawingItem(kind.bit, space, extent, kind.codes, [&](void* drawing) {
        FAddDrawingItem(drawing, 1, kind.shape, FPointsArray, static_cast<int>(xy.size() / 2),
                        xy.data(), 0);
    });
}

void Press(PointListGesture& s, const FEventBlock& block, Point p, int bit) {
    ItemGesture& g = s.gesture;
    if (g.phase == ItemGesture::kIdle) {
        g.Start(block, bit);
        g.feedback = {p, p};
        s.fixed = 1;
        return;
    }
    if (g.phase != ItemGesture::kDrawing) return;
    const Point last = g.feedback[static_cast<std::size_t>(s.fixed - 1)];
    int lx = 0, ly = 0;
    FConvertPointToPixel(g.anchor.space, last.x, last.y, &lx, &ly);
    const int dx = block.pixelX - lx, dy = block.pixelY - ly;
    if (dx * dx + dy * dy <= kMinimumSpacingSquared) return;
    g.feedback.back() = p;
    g.feedback.push_back(p);
    ++s.fixed;
}

void Move(PointListGesture& s, const FEventBlock& block, Point p) {
    ItemGesture& g = s.gesture;
    if (g.phase == ItemGesture::kIdle) return;
    const Point first = g.feedback.front();
    if (g.phase == ItemGesture::kStarted && (p.x == first.x || p.y == first.y)) return;
    if (!g.anchor.InSpace(block)) return;
    g.feedback.back() = p;
    g.phase = ItemGesture::kDrawing;
}

bool Finishes(const PointListGesture& s, const PointListKind& kind) {
    if (s.gesture.phase == ItemGesture::kIdle || s.fixed < kind.minimumPoints) return false;
    // A single marker needs no move; a line or an area needs one drawn.
    return s.gesture.phase == ItemGesture::kDrawing ||
           (kind.bit == kDrawPolymarkerBit && s.fixed == 1);
}

int RunPointListTool(FEventBlock* block, void* datum, const PointListKind& kind) {
    if (block == nullptr) return 0;
    PointListGesture& s = g_points;
    // A new installation drops what the previous one left.
    if (auto* reset = static_cast<int*>(datum); reset != nullptr && *reset == 1) {
        s.gesture.End();
        s.fixed = 0;
        *reset = 0;
    }
    if (!s.gesture.Begin(*block, kind.bit, false)) {
        if (s.gesture.phase == ItemGesture::kIdle) s.fixed = 0;
        return 0;
    }
    const Point p = EventPoint(*block);
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED:
        Press(s, *block, p, kind.bit);
        break;
    case F_EVENT_MOUSE_MOVED:
        Move(s, *block, p);
        break;
    case F_EVENT_DOUBLE_CLICKED:
        if (Finishes(s, kind)) return Finish(s, kind), 0;
        break;
    default:
        break;
    }
    s.gesture.Show();
    return 0;
}

const PointListKind kPolyline{kDrawPolylineBit, FPolyline, 2, kLineItemCodes};
const PointListKind kPolygon{kDrawPolygonBit, FPolygon, 3, kFilledItemCodes};
const PointListKind kPolymarker{kDrawPolymarkerBit, FPolymarker, 1, kMarkerItemCodes};

} // namespace

int DrawPolylineTool(FEventBlock* block, void* datum) {
    return RunPointListTool(block, datum, kPolyline);
}

int DrawPolygonTool(FEventBlock* block, void* datum) {
    return RunPointListTool(block, datum, kPolygon);
}

int DrawPolymarkerTool(FEventBlock* block, void* datum) {
    return RunPointListTool(block, datum, kPolymarker);
}

} // namespace vesk
