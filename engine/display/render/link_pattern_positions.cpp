/*
 * Works out where pattern symbols stand along a link's polyline and which way each is drawn. The
 * two end modes give a single occurrence, found by summing segment lengths inwards from that end.
 * The other modes go segment by segment: each picks a first position, a step and perhaps a limit,
 * and PlacePatternsOnSegment does the stepping. The length left over in `carried` passes from one
 * segment to the next, so the segments must be handled in path order.
 */
#include "display/render/link_pattern_positions.h"

#include <algorithm>
#include <cmath>

#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

double PatternScale(Record* model, Record* space) {
    double k = space == nullptr ? 1.0 : RecGetDouble(space, A_ESPACE_TAILLEFIG);
    for (Record* e = RecFirstMember(R_TYPEMOTIF_EFFTYPEMOTIF, model); e != nullptr && e != model;
         e = RecNextMember(R_TYPEMOTIF_EFFTYPEMOTIF, e)) {
        const int code = RecGetInt(e, A_EFFTYPEMOTIF_TYPEEFF);
        if (code == FXYScaling || code == FXScaling) k *= RecGetDouble(e, A_EFFTYPEMOTIF_VALFLOAT);
    }
    return k;
}

std::vector<Point> PlacePatternsOnSegment(Point p1, Point p2, double length, double first,
                                          double half, double spacing, double& carried) {
    std::vector<Point> out;
    if (spacing == 0) return out;
    // The anchor keeps half a pattern from both ends of the segment, so that no pattern overhangs
    // a corner. With length 10, half 1, first 0 and spacing 3, the positions are 1, 4 and 7, and
    // `carried` becomes 3.
    double d = std::max(first, half);
    // A negative spacing would never reach the segment's end.
    if (spacing < 0 || length <= 0 || d + half > length) {
        carried += length;
        return out;
    }
    const Point u{(p2.x - p1.x) / length, (p2.y - p1.y) / length};
    double last = d;
    for (; d + half <= length; d += spacing) {
        out.push_back({p1.x + d * u.x, p1.y + d * u.y});
        last = d;
    }
    carried = length - last;
    return out;
}

namespace {

double Length(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Point UnitVector(Point a, Point b) {
    const double l = Length(a, b);
    return l == 0 ? Point{1, 0} : Point{(b.x - a.x) / l, (b.y - a.y) / l};
}

// A pattern that is not oriented is never drawn upside down.
bool TurnsAround(const PatternModelPlacement& model, Point u) {
    return !model.oriented && u.x < 0;
}

// The smallest multiple of the step that is at least the bound.
double FirstMultiple(double step, double bound) {
    return step > 0 ? std::ceil(bound / step) * step : bound;
}

PatternOccurrence AtOrigin(const PatternModelPlacement& model, const std::vector<Point>& p) {
    std::size_t i = 0;
    for (double sum = 0; i + 2 < p.size(); ++i) {
        sum += Length(p[i], p[i + 1]);
        if (sum >= model.xmin) break;
    }
    // The loop leaves i at most at size - 2, so p[i + 1] exists; the caller has already turned
    // away paths of fewer than two points.
    Point u = UnitVector(p[i], p[i + 1]);
    double back = model.xmin;
    if (TurnsAround(model, u)) {
        u = {-u.x, -u.y};
        // Turned round, the pattern meets p[i] with its xmax edge instead of its xmin edge. With
        // an extent of -2 to 5 on a segment heading left from (0, 0), the anchor is (-5, 0) and
        // the pattern covers x from -7 to 0.
        back = model.xmax;
    }
    return {{p[i].x - back * u.x, p[i].y - back * u.y}, u, 3};
}

// The pattern lies along the segment where the lengths summed back from the end reach its front,
// and is measured from the link's end, so that a short last segment does not push it away.
PatternOccurrence AtExtremity(const PatternModelPlacement& model, const std::vector<Point>& p) {
    std::size_t i = p.size() - 1;
    for (double sum = 0; i > 1; --i) {
        // With xmax 5, a last segment of 2 and one of 10 before it, the sums are 2 and then 12, so
        // the direction comes from the segment of 10.
        sum += Length(p[i - 1], p[i]);
        if (sum >= model.xmax) break;
    }
    Point u = UnitVector(p[i - 1], p[i]);
    double back = model.xmax;
    if (TurnsAround(model, u)) {
        u = {-u.x, -u.y};
        back = model.xmin;
    }
    const Point end = p.back();
    return {{end.x - back * u.x, end.y - back * u.y}, u, 3};
}

} // namespace

std::vector<PatternOccurrence> PlacePatternsAlongPolyline(const PatternModelPlacement& model,
                                                          const std::vector<Point>& points,
                                                          const std::vector<int>& flags) {
    std::vector<PatternOccurrence> out;
    if (points.size() < 2) return out;
    if (model.mode == kPatternAtOrigin) return {AtOrigin(model, points)};
    if (model.mode == kPatternAtExtremity) return {AtExtremity(model, points)};

    const double w = model.xmax - model.xmin;
    const double h = w / 2;
    double dist = model.dist, pos = model.pos;
    if (model.mode == kPatternWidthSpacing) {
        dist *= w;
        pos *= w;
    }
    double total = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        total += Length(points[i], points[i + 1]);
    const double relative = dist * total;

    double carried = 0;
    int placed = 0;
    bool firstSegment = true;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i], b = points[i + 1];
        const double l = Length(a, b);
        // Skipped before `carried` or firstSegment changes, so the next segment is treated as if
        // this one were absent, although its length is in `total`.
        if (l < 0.01 * w) continue;
        double spacing = dist + w;
        double first = 0;
        int limit = -1; // no limit
        switch (model.mode) {
        case kPatternSegmentRelativeSpacing:
            spacing = dist * l;
            first = FirstMultiple(spacing, h);
            limit = model.maxCount;
            break;
        case kPatternSegmentAbsoluteSpacing:
            first = pos + h;
            break;
        case kPatternRelativeSpacing:
            spacing = relative;
            // With dist 0.25, width 4 and segments of 40 and 60, the step is 25. The first segment
            // takes 25 and carries 15, the second starts at 10 and also takes 35, which gives 25,
            // 50 and 75 along the path.
            first = firstSegment ? FirstMultiple(relative, h) : relative - carried;
            limit = std::max(0, model.maxCount - placed);
            break;
        default: // absolute spacing, pattern width spacing
            first = firstSegment ? pos + h : spacing - carried;
            break;
        }
        firstSegment = false;
        std::vector<Point> at = PlacePatternsOnSegment(a, b, l, first, h, spacing, carried);
        // The limit holds per segment for the segment relative mode and for the whole link in the
        // relative mode, where `placed` has been taken off it.
        if (limit >= 0 && at.size() > static_cast<std::size_t>(limit))
            at.resize(static_cast<std::size_t>(limit));
        placed += static_cast<int>(at.size());
        // Tested only after `placed` and `carried` are updated, because hidden segments still use
        // up positions. A segment beyond the end of `flags` counts as hidden.
        if (i >= flags.size() || flags[i] != 1) continue;
        Point u = UnitVector(a, b);
        if (TurnsAround(model, u)) u = {-u.x, -u.y};
        for (const Point& q : at)
            out.push_back({q, u, 7});
    }
    return out;
}

} // namespace vesk
