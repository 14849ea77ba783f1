// The point geometry of CGM arcs and ellipses, in file coordinates.
#pragma once

#include <vector>

namespace vesk {

struct CgmPoint {
    double x;
    double y;
};

// Degrees to radians as stored symbol files expect: 3.1416/180, not pi/180.
inline constexpr double kCgmRadiansPerDegree = 3.1416 / 180.0;

// The circle through three points, the start and end vectors taken so that the arc runs
// counter-clockwise from start to end through the middle point. False when the points lie on
// one line.
struct CgmArc {
    CgmPoint centre, start, end;
    double radius;
};
bool CgmArcThrough(CgmPoint p1, CgmPoint p2, CgmPoint p3, CgmArc& arc);

// The 64 points of the axis-aligned ellipse of centre c through the conjugate ends d1, d2.
std::vector<CgmPoint> CgmEllipse(CgmPoint c, CgmPoint d1, CgmPoint d2);
// The 65 points of its arc from direction v1 counter-clockwise to direction v2.
std::vector<CgmPoint> CgmEllipticArc(CgmPoint c, CgmPoint d1, CgmPoint d2, CgmPoint v1,
                                     CgmPoint v2);

} // namespace vesk
