// The frame drawn around a graphic's symbol.
#include <array>

#include "display/devices/device_dispatch.h"
#include "display/render/renderer.h"
#include "graph/graphic_symbol.h"
#include "store/store.h"

namespace vesk {
namespace {

// Draws a polygon around a graphic's symbol on the window device, from the symbol's own frame
// table or else from its enlarged box. Points stay in symbol coordinates and t places them.
// Attributes are set here and not restored, so a caller that still needs its own must save them
// first.
constexpr double kFrameMargin = 1.15;

int Or(std::int32_t value, int fallback) {
    return value != kUnsetInt ? value : fallback;
}

} // namespace

void DrawFrame(Record* graphic, const PlacementTransform& t, const FrameSettings& frame) {
    const Record* symbol = graphic != nullptr ? GraphicSymbol(graphic) : nullptr;
    if (symbol == nullptr) return;
    std::array<Point, 4> box;
    const Point* points = nullptr;
    int count = 0;
    auto* s = const_cast<Record*>(symbol);
    // Null and the symbol itself both mean that it has no frame of its own.
    if (Record* cadre = RecFirstMember(R_FIGURINE_CADRE, s); cadre != nullptr && cadre != s) {
        // The table holds (x, y) pairs of doubles, laid out as points.
        points = static_cast<const Point*>(RecGetPointer(cadre, A_CADRE_TABPOINTS));
        count = points != nullptr ? RecGetInt(cadre, A_CADRE_NBPOINTS) : 0;
    } else {
        const int kind = RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH);
        if (kind != T_NOEUD && kind != T_DRAPEAU && kind != T_HABILLAGE) return;
        // Bounds are multiplied, so the box grows from the symbol's origin: -20 to 20 becomes -23
        // to 23.
        const double x1 = RecGetDouble(symbol, A_FIGURINE_XMIN) * kFrameMargin;
        const double x2 = RecGetDouble(symbol, A_FIGURINE_XMAX) * kFrameMargin;
        const double y1 = RecGetDouble(symbol, A_FIGURINE_YMIN) * kFrameMargin;
        const double y2 = RecGetDouble(symbol, A_FIGURINE_YMAX) * kFrameMargin;
        // Corners follow one another round the box, as a polygon needs.
        box = {Point{x1, y2}, Point{x2, y2}, Point{x2, y1}, Point{x1, y1}};
        points = box.data();
        count = 4;
    }
    // An empty or absent table ends here, before any attribute is changed.
    if (count <= 0) return;
    const GraphicAttributes& d = DefaultGraphicAttributes();
    SetFillColor(Or(frame.fillColor, d.fillColor));
    SetLineColor(Or(frame.lineColor, d.lineColor));
    SetLineStyle(Or(frame.lineStyle, d.lineStyle));
    SetFillStyle(Or(frame.fillStyle, d.fillStyle));
    SetHatchIndex(Or(frame.hatchIndex, d.hatchIndex));
    SetLineWidth(frame.lineWidth != kUnsetDouble ? frame.lineWidth : d.lineWidth);
    DrawWindowPolygon(points, count, t);
}

} // namespace vesk
