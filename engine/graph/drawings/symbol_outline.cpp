/*
 * Sets the two outlines a symbol carries: its boundary, a polygon or a circle, and its frame, a
 * shape with a table of points. A symbol holds one of each, so every setter deletes the old record
 * before it creates the new one.
 */
#include "graph/drawings/symbol_outline.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

// A new frame of the shape whose table holds the points; `outline` of them are its outline.
void ReplaceFrame(Record* symbol, int shape, std::span<const Point> points, int outline) {
    if (Record* old = FirstMemberOrNull(R_FIGURINE_CADRE, symbol)) RecDeleteRecord(old);
    Record* frame = RecCreateCADRE(symbol);
    RecSetInt(frame, A_CADRE_FORME, shape);
    double* table = nullptr;
    if (!points.empty()) {
        // The table is handed to the frame below and is not released here. Coordinates alternate:
        // (1, 2) and (3, 4) become 1, 2, 3, 4.
        table = static_cast<double*>(std::malloc(points.size() * 2 * sizeof(double)));
        if (table == nullptr) throw std::bad_alloc();
        for (std::size_t i = 0; i < points.size(); ++i) {
            table[2 * i] = points[i].x;
            table[2 * i + 1] = points[i].y;
        }
    }
    RecSetPointer(frame, A_CADRE_TABPOINTS, table);
    // The count covers the outline only, so it can be smaller than the number of points in the
    // table.
    RecSetInt(frame, A_CADRE_NBPOINTS, outline);
}

} // namespace

Record* ReplaceSymbolBoundary(Record* symbol, bool polygonal) {
    // The two kinds share one slot.
    for (int rel : {R_FIGURINE_CTPG, R_FIGURINE_CTCL})
        if (Record* old = FirstMemberOrNull(rel, symbol)) RecDeleteRecord(old);
    // The new boundary has no geometry yet; the caller must fill it in.
    return polygonal ? RecCreateCTPG(symbol) : RecCreateCTCL(symbol);
}

void SetCircleBoundary(Record* symbol, double cx, double cy, double radius) {
    Record* circle = ReplaceSymbolBoundary(symbol, false);
    RecSetDouble(circle, A_CTCL_X1, cx);
    RecSetDouble(circle, A_CTCL_Y1, cy);
    // The radius is kept as a rim point above the centre, and GetSymbolContourPoint gets it back
    // as the distance between the two.
    RecSetDouble(circle, A_CTCL_X2, cx);
    RecSetDouble(circle, A_CTCL_Y2, cy + radius);
}

void SetPolygonFrame(Record* symbol, std::span<const Point> points) {
    ReplaceFrame(symbol, kFramePolygon, points, static_cast<int>(points.size()));
}

void BuildEllipseFrame(Record* symbol, double cx, double cy, double rx, double ry) {
    Point table[kEllipseFramePoints + 2];
    const double step = 2 * std::numbers::pi / kEllipseFramePoints;
    // The outline starts at (cx + rx, cy), and its first point is not repeated at the end.
    for (int k = 0; k < kEllipseFramePoints; ++k)
        table[k] = {cx + rx * std::cos(k * step), cy + ry * std::sin(k * step)};
    // Centre and radii follow the outline as two extra entries, left out of the count, so a reader
    // finds them just past the counted points.
    table[kEllipseFramePoints] = {cx, cy};
    table[kEllipseFramePoints + 1] = {rx, ry};
    ReplaceFrame(symbol, kFrameEllipse, table, kEllipseFramePoints);
}

} // namespace vesk
