/*
 * Moves the end p of a segment to where it crosses the boundary of a graphic's symbol. The
 * symbol's polygon or circle is carried to the graphic's place by the element's transform, sized
 * by the contour coefficient, and handed to the matching intersection routine. The caller gets a
 * point back, and the flag tells a crossing from the kinds of miss.
 */
#include "graph/drawings/symbol_contour.h"

#include <cmath>
#include <vector>

#include "graph/geometry.h"
#include "graph/graphic_symbol.h"
#include "store/store.h"

namespace vesk {
namespace {

// Beyond this many points a polygonal boundary is cut short.
constexpr int kMaxContourPoints = 256;

} // namespace

Point GetSymbolContourPoint(const Record* graphic, Point p, Point q, int& flag) {
    flag = kContourCrossed;
    Record* symbol = GraphicSymbol(graphic);
    if (symbol == nullptr) return p;
    // The two kinds share one slot: the record's type tells which the symbol has.
    Record* boundary = RecFirstMember(R_FIGURINE_CTPG, symbol);
    Record* polygon = boundary != nullptr && boundary->tag == T_CTPG ? boundary : nullptr;
    Record* circle = boundary != nullptr && boundary->tag == T_CTCL ? boundary : nullptr;
    if (polygon == nullptr && circle == nullptr) return p;

    // The boundary grows or shrinks about the element's position, not the origin.
    PlacementTransform t = GetElementTransform(graphic);
    const double k = RecGetDouble(graphic, A_OBJGRAPH_COEFCONTOUR);
    t.m11 *= k;
    t.m12 *= k;
    t.m21 *= k;
    t.m22 *= k;
    if (t.mode < 3) t.mode = 3;

    Point out = p;
    if (circle != nullptr) {
        const Point c =
            TransformPoint(RecGetDouble(circle, A_CTCL_X1), RecGetDouble(circle, A_CTCL_Y1), t);
        const Point rim =
            TransformPoint(RecGetDouble(circle, A_CTCL_X2), RecGetDouble(circle, A_CTCL_Y2), t);
        // Centre and rim point are both transformed, so their distance is the scaled radius: a rim
        // 5 away from the centre, on an element without scale or rotation, gives 10 for a
        // coefficient of 2.
        flag = IntersectSegmentWithCircle(c, GetSegmentLength(c, rim), p, q, out);
    } else {
        std::vector<Point> points;
        for (Record* pt = RecFirstMember(R_CTPG_PTCT, polygon);
             pt != nullptr && pt != polygon && points.size() < kMaxContourPoints;
             pt = RecNextMember(R_CTPG_PTCT, pt))
            points.push_back(
                TransformPoint(RecGetDouble(pt, A_PTCT_X), RecGetDouble(pt, A_PTCT_Y), t));
        const SegmentCrossings crossings = IntersectSegmentWithContour(points, p, q);
        flag = crossings.status;
        if (flag == kContourCrossed && !crossings.points.empty()) out = crossings.points.front();
    }
    // An intersection that found no crossing may still have written to out, so p is returned for
    // every other flag.
    return flag == kContourCrossed ? out : p;
}

} // namespace vesk
