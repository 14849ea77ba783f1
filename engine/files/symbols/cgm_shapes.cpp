/*
 * Fits a circle through three points and samples ellipses and their arcs as point lists for the
 * CGM code. Angles are in radians, and Turn brings them into one turn wherever a counter-clockwise
 * sweep has to be compared. The functions share no state, and the two samplers take only lengths
 * from the axis ends.
 */
#include "files/symbols/cgm_shapes.h"

#include <cmath>
#include <numbers>

namespace vesk {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An angle in [0, 2pi).
double Turn(double angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// The parameter t of the ellipse point in direction theta: tan t = (a/b) tan theta, in theta's
// quadrant.
double EllipseParameter(double a, double b, CgmPoint v) {
    const double theta = std::atan2(v.y, v.x);
    // With a = 2 and b = 1, direction (1, 1) gives atan2(1.414, 0.707), about 63.4 degrees; the
    // ellipse point there, (0.894, 0.894), does lie in that direction.
    return Turn(std::atan2(a * std::sin(theta), b * std::cos(theta)));
}

} // namespace

bool CgmArcThrough(CgmPoint p1, CgmPoint p2, CgmPoint p3, CgmArc& arc) {
    const double d = 2.0 * (p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y));
    // Points in line or coinciding make d zero; arc then stays untouched.
    if (d == 0.0) return false;
    const double s1 = p1.x * p1.x + p1.y * p1.y;
    const double s2 = p2.x * p2.x + p2.y * p2.y;
    const double s3 = p3.x * p3.x + p3.y * p3.y;
    const CgmPoint c{(s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / d,
                     (s1 * (p3.x - p2.x) + s2 * (p1.x - p3.x) + s3 * (p2.x - p1.x)) / d};
    const CgmPoint v1{p1.x - c.x, p1.y - c.y};
    const CgmPoint v2{p2.x - c.x, p2.y - c.y};
    const CgmPoint v3{p3.x - c.x, p3.y - c.y};
    const double a1 = std::atan2(v1.y, v1.x);
    // Turns are measured counter-clockwise from p1: (1,0), (0,1), (-1,0) give 90 and 180 degrees,
    // so p1 starts; in reverse order they give 270 and 180, so p3 starts.
    const bool forward = Turn(std::atan2(v2.y, v2.x) - a1) <= Turn(std::atan2(v3.y, v3.x) - a1);
    arc = {c, forward ? v1 : v3, forward ? v3 : v1, std::hypot(v1.x, v1.y)};
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(arc.radius);
}

std::vector<CgmPoint> CgmEllipse(CgmPoint c, CgmPoint d1, CgmPoint d2) {
    const double a = std::hypot(d1.x - c.x, d1.y - c.y);
    const double b = std::hypot(d2.x - c.x, d2.y - c.y);
    std::vector<CgmPoint> points;
    for (int i = 0; i < 64; ++i) {
        const double t = kTwoPi * i / 64.0;
        points.push_back({c.x + a * std::cos(t), c.y + b * std::sin(t)});
    }
    return points;
}

std::vector<CgmPoint> CgmEllipticArc(CgmPoint c, CgmPoint d1, CgmPoint d2, CgmPoint v1,
                                     CgmPoint v2) {
    const double a = std::hypot(d1.x - c.x, d1.y - c.y);
    const double b = std::hypot(d2.x - c.x, d2.y - c.y);
    const double start = EllipseParameter(a, b, v1);
    double end = EllipseParameter(a, b, v2);
    // From 270 to 90 degrees the end becomes 450, giving 64 steps of 2.8125 degrees; equal
    // directions leave a zero sweep.
    if (end < start) end += kTwoPi;
    const double step = (end - start) / 64.0;
    std::vector<CgmPoint> points;
    for (int i = 0; i <= 64; ++i) {
        const double t = start + i * step;
        points.push_back({c.x + a * std::cos(t), c.y + b * std::sin(t)});
    }
    return points;
}

} // namespace vesk
