// Plane geometry in space coordinates: boxes, intersections of segments with lines,
// rectangles, polygons, contours and circles, and point-to-segment tests. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

struct Box {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// Result statuses of the intersection routines.
inline constexpr int kGeometryFound = 0;
inline constexpr int kGeometryNone = 1;       // no point, or parallel lines
inline constexpr int kGeometryDegenerate = 2; // a point for a segment, a flat rectangle...
inline constexpr int kGeometryZeroRadius = 3;

// The box carried by the transform: two corners for modes below 3, else the box around the
// four carried corners. Returns 1.
int TransformBox(const PlacementTransform& t, Box& box);
// The box of the graphic's symbol (owner by the symbol relation) carried by the transform; an
// empty box at the origin when the graphic has no symbol.
Box GetSymbolBoxOfGraphic(const Record* graphic, const PlacementTransform& t);

// The box of a circular arc run counter-clockwise from the start vector to the end vector,
// closed through the centre when asked.
Box ArcBoundingBox(Point centre, Point start, Point end, double radius, bool closed);

double DotProduct(Point a, Point b);
double CrossProduct(Point a, Point b);
// A vector whose squared length is below 1e-5 is left as it is.
void NormalizeVector(Point& v);
Point GetSegmentVector(Point start, Point end, bool normalise);
double GetSegmentLength(Point a, Point b);

struct LineCoefficients {
    double a = 0, b = 0, c = 0;
};
// a x + b y + c = 0 through the points; false (and the coefficients untouched) when they
// coincide.
bool GetLineCoefficients(Point p0, Point p1, LineCoefficients& line);
// As GetLineCoefficients, or all zero for coinciding points.
LineCoefficients SegmentLineCoefficients(Point p0, Point p1);

// Status 0 with the point, 1 parallel, 2 when a line has a = b = 0.
int IntersectLines(const LineCoefficients& l1, const LineCoefficients& l2, Point& out);
// False when the lines are parallel (cross product of the directions below 1e-5).
bool IntersectLinesByPoints(Point p0, Point p1, Point q0, Point q1, Point& out);
// Lines given as (x0, x1, y0, y1).
bool IntersectLinesParametric(const std::array<double, 4>& line1,
                              const std::array<double, 4>& line2, Point& out);

double PointToSegmentDistance(Point p, Point a, Point b, double tolerance);

struct SegmentCrossings {
    std::vector<Point> points;
    int status = kGeometryNone;
};
// Crossings of the segment q0-q1 with the edges of the rectangle of corners p0, p1: at most
// two points.
SegmentCrossings IntersectSegmentWithBox(Point p0, Point p1, Point q0, Point q1);
// Crossings with a closed polygon: at most one per edge, near-duplicates dropped.
SegmentCrossings IntersectSegmentWithZone(std::span<const Point> polygon, Point q0, Point q1);
// Crossings with a closed contour, each within both the segment and the edge.
SegmentCrossings IntersectSegmentWithContour(std::span<const Point> contour, Point q0, Point q1);
// Where the segment leaves the circle: status 0 with the point, 1 when it misses, 2 when both
// ends lie inside, 3 for a zero radius or a point segment.
int IntersectSegmentWithCircle(Point centre, double radius, Point p0, Point p1, Point& out);

// 1 when the graphic's box meets the rectangle (touching counts).
int GraphicOverlapsZone(const Record* graphic, double xmin, double xmax, double ymin, double ymax);
// 1 when p lies on the segment a-b within the space's precision: its distance to the line is
// below the precision and it lies between a and b along the segment.
int IsPointNearSegment(const Record* space, Point a, Point b, Point p);

// The foot of the perpendicular from p on the line a-b, and its parameter t along a-b.
Point ProjectPointOnLine(Point a, Point b, Point p, double& t);
// 1 when the point lies on the segment (normalised cross product below 0.01, parameter in
// [0, 1]).
int IsPointOnSegment(Point start, Point end, Point p);
// The first segment (from 1) of the polyline on which the point lies, and its distance from
// the segment's start over the segment's length; -1 and -1.0 when on none.
int FindSegmentAtPoint(double x, double y, std::span<const Point> polyline, double& fraction);

} // namespace vesk
