/*
 * Finds where pattern pictures cover a segment of a link and leaves those stretches out of the
 * link's line. Each occurrence on the segment becomes an interval of distances from p1, the
 * intervals of the patterns are merged, and the polyline being built is ended and restarted at
 * each one. The sorted order matters, because points are appended from p1 towards p2.
 */
#include "graph/drawings/pattern_gaps.h"

#include <cmath>

#include "display/render/link_pattern_positions.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/symbol_shapes.h"
#include "store/store.h"

namespace vesk {

IntervalList PatternIntervalsOnSegment(Point p1, Point p2, Record* pattern, Record* space) {
    IntervalList out;
    Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, pattern);
    Record* modelSymbol = model == nullptr ? nullptr : RecGetOwner(R_FIGURINE_TYPEMOTIF, model);
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(pattern), space);
    Record* symbol = graphic == nullptr ? nullptr : GraphicSymbol(graphic);
    if (modelSymbol == nullptr || symbol == nullptr) return out;
    // The same factor scales the box and the anchors, so that both are in the units of p1 and p2.
    const double f = PatternScale(model, space);
    const double a = RecGetDouble(modelSymbol, A_FIGURINE_XMIN) * f;
    const double b = RecGetDouble(modelSymbol, A_FIGURINE_XMAX) * f;
    const Point along{p2.x - p1.x, p2.y - p1.y};
    for (Record* item = RecFirstMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecNextMember(R_FIGURINE_ITEM, item)) {
        Record* sub = GetItemRecord(item);
        if (sub == nullptr || sub->tag != T_SOUSFIG) continue;
        const Point at{RecGetDouble(sub, A_SOUSFIG_XACCRO) * f,
                       RecGetDouble(sub, A_SOUSFIG_YACCRO) * f};
        if (IsPointOnSegment(p1, p2, at) == 0) continue;
        const double d = std::hypot(at.x - p1.x, at.y - p1.y);
        // The picture runs from XMIN to XMAX along the occurrence's own direction, which a
        // pattern that is not oriented turns against the segment.
        const bool reversed = RecGetDouble(sub, A_SOUSFIG_RO) * along.x +
                                  RecGetDouble(sub, A_SOUSFIG_TETA) * along.y <
                              0;
        // For d = 50, a = -4 and b = 6 the picture covers 46 to 56, or 44 to 54 when reversed.
        if (reversed)
            out.insert(out.end(), {d - b, d - a});
        else
            out.insert(out.end(), {d + a, d + b});
    }
    return out;
}

void CutPolylineAtPatternGaps(std::span<Record* const> patterns, Record* space, Point p1, Point p2,
                              Record*& line) {
    IntervalList gaps;
    for (Record* pattern : patterns)
        gaps = MergeIntervalLists(
            gaps, MergeIntervals(PatternIntervalsOnSegment(p1, p2, pattern, space)));
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // The length test also keeps the division below from dividing by zero.
    if (gaps.empty() || length == 0 || line == nullptr) return;
    const Point u{(p2.x - p1.x) / length, (p2.y - p1.y) / length};
    Record* symbol = RecGetOwner(R_FIGURINE_ITEM, RecGetOwner(R_ITEM_POLYLINE, line));
    for (std::size_t i = 0; i + 1 < gaps.size(); i += 2) {
        // On a segment from (0, 0) to (100, 0) with the gap 46 to 56, the old polyline ends at x =
        // 46 and the new one starts at x = 56.
        AppendShapePoint(line, p1.x + gaps[i] * u.x, p1.y + gaps[i] * u.y);
        ItemPlace place{.symbol = symbol};
        line = AddShapeItem(place, kItemPolyline);
        AppendShapePoint(line, p1.x + gaps[i + 1] * u.x, p1.y + gaps[i + 1] * u.y);
    }
}

} // namespace vesk
