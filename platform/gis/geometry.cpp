/*
 * Provides bounding boxes and point or polyline shapes. A Geometry keeps the points of all its
 * paths in one list, and path_starts_ holds the index at which each path begins; a path ends where
 * the next one starts or at the end of the list. Segments are worked out from these indexes on
 * request.
 */
#include "platform/gis/geometry.h"
#include "platform/gis/value.h"

#include <algorithm>

namespace vesk::gis {

void Envelope::Include(Point p) {
    // The first point replaces the empty state, whose coordinates must not take part in min and
    // max.
    if (IsEmpty()) {
        xmin = xmax = p.x;
        ymin = ymax = p.y;
        return;
    }
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
}

void Envelope::Expand(double dx, double dy) {
    if (IsEmpty()) return;
    xmin -= dx;
    xmax += dx;
    ymin -= dy;
    ymax += dy;
}

// Edges count as meeting: boxes spanning 0 to 1 and 1 to 2 in x intersect if their y ranges do.
bool Envelope::Intersects(const Envelope& o) const {
    return !IsEmpty() && !o.IsEmpty() && xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax &&
           o.ymin <= ymax;
}

bool Envelope::Contains(Point p) const {
    return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
}

Geometry Geometry::MakePoint(Point p) {
    Geometry g;
    g.type_ = GeometryType::Point;
    g.points_.push_back(p);
    g.path_starts_.push_back(0);
    return g;
}

Geometry Geometry::MakePolyline() {
    Geometry g;
    g.type_ = GeometryType::Polyline;
    return g;
}

void Geometry::StartPath() {
    if (type_ != GeometryType::Polyline) throw Error("geometry: only a polyline has paths");
    path_starts_.push_back(points_.size());
}

void Geometry::AppendPoint(Point p) {
    if (type_ != GeometryType::Polyline)
        throw Error("geometry: points are appended to a polyline only");
    // Points appended without a StartPath open the first path themselves.
    if (path_starts_.empty()) path_starts_.push_back(0);
    points_.push_back(p);
}

std::size_t Geometry::SegmentCount() const {
    if (type_ != GeometryType::Polyline) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < path_starts_.size(); ++i) {
        std::size_t end = i + 1 < path_starts_.size() ? path_starts_[i + 1] : points_.size();
        // A path started without points has end equal to its start; subtracting 1 there would wrap
        // the unsigned count.
        if (end > path_starts_[i]) n += end - path_starts_[i] - 1;
    }
    return n;
}

Segment Geometry::SegmentAt(std::size_t index) const {
    std::size_t left = index;
    for (std::size_t i = 0; i < path_starts_.size() && type_ == GeometryType::Polyline; ++i) {
        std::size_t end = i + 1 < path_starts_.size() ? path_starts_[i + 1] : points_.size();
        std::size_t count = end > path_starts_[i] ? end - path_starts_[i] - 1 : 0;
        // With paths of 3 and 2 points the starts are 0 and 3. Index 2 passes the first path's 2
        // segments, leaving 0, and yields points 3 and 4, so no segment joins two paths.
        if (left < count)
            return {points_[path_starts_[i] + left], points_[path_starts_[i] + left + 1]};
        left -= count;
    }
    throw Error("geometry: segment " + std::to_string(index) + " does not exist");
}

Envelope Geometry::Bounds() const {
    Envelope e;
    for (Point p : points_)
        e.Include(p);
    return e;
}

} // namespace vesk::gis
