// Shapes as the spatial components see them: a point, or a polyline of one or more paths.
// Geometry comes in as WKB or as a GeoPackage geometry blob, both read with every count and
// length checked against the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vesk::gis {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Envelope {
    double xmin = 0, ymin = 0, xmax = -1, ymax = -1; // empty until a point is included

    bool IsEmpty() const { return xmin > xmax || ymin > ymax; }
    void Include(Point p);
    // Grows the envelope by dx and dy on every side.
    void Expand(double dx, double dy);
    bool Intersects(const Envelope& other) const;
    bool Contains(Point p) const;
};

// Type codes as the platform reports them: a path is one part of a polyline, a line segment one
// of its segments.
enum class GeometryType { Null = 0, Point = 1, Polyline = 3, Path = 6, LineSegment = 13 };

struct Segment {
    Point from;
    Point to;
};

class Geometry {
  public:
    Geometry() = default; // the null shape
    static Geometry MakePoint(Point p);
    static Geometry MakePolyline();
    // Reads standard WKB or a GeoPackage blob (header, envelope, then WKB). Points, line strings
    // and multi line strings, with or without Z and M (which are dropped). Throws Error.
    static Geometry FromWkb(std::span<const std::uint8_t> bytes);
    // Little-endian WKB: a point, a line string (one path) or a multi line string.
    std::vector<std::uint8_t> ToWkb() const;

    GeometryType Type() const { return type_; }
    bool IsNull() const { return type_ == GeometryType::Null; }

    // A polyline: appends a point to the last path, or starts a path.
    void AppendPoint(Point p);
    void StartPath();

    // Every point of every path in order; a point geometry has one.
    std::size_t PointCount() const { return points_.size(); }
    Point PointAt(std::size_t i) const { return points_.at(i); }
    std::size_t PathCount() const { return path_starts_.size(); }
    // Segments run within paths, never from one path's end to the next path's start.
    std::size_t SegmentCount() const;
    Segment SegmentAt(std::size_t i) const;
    Envelope Bounds() const;

    bool operator==(const Geometry&) const = default;

  private:
    GeometryType type_ = GeometryType::Null;
    std::vector<Point> points_;
    std::vector<std::size_t> path_starts_;
};

} // namespace vesk::gis
