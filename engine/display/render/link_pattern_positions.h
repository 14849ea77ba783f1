// Where the occurrences of a pattern model stand along a link.
#pragma once

#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Positioning modes of pattern models.
inline constexpr int kPatternAtExtremity = 2047;
inline constexpr int kPatternAtOrigin = 2048;
inline constexpr int kPatternSegmentRelativeSpacing = 2067;
inline constexpr int kPatternAbsoluteSpacing = 2068;
inline constexpr int kPatternSegmentAbsoluteSpacing = 2069;
inline constexpr int kPatternRelativeSpacing = 2095;
inline constexpr int kPatternWidthSpacing = 2096;

// What placing a model's patterns reads, its symbol's extent already scaled.
struct PatternModelPlacement {
    int mode = kPatternAbsoluteSpacing;
    bool oriented = true;
    double xmin = 0, xmax = 0;
    double dist = 0, pos = 0;
    int maxCount = 0;
};

struct PatternOccurrence {
    Point at;        // the anchor, in the space
    Point direction; // unit vector the pattern is drawn along
    int flag;        // 3 for one pattern at an end, 7 for patterns spaced along the link
};

// The occurrences along the polyline; flags[i] is 1 when the segment from point i is drawn.
// Positions on hidden segments count for the spacing and the largest number but give nothing.
std::vector<PatternOccurrence> PlacePatternsAlongPolyline(const PatternModelPlacement& model,
                                                          const std::vector<Point>& points,
                                                          const std::vector<int>& flags);

// The scale of the model's patterns in the space: the space's symbol size times every
// FXYScaling and FXScaling value of the model.
double PatternScale(Record* model, Record* space);

// Positions p1 + d·u on the segment p1 -> p2 of length `length`, for d from max(first, half)
// in steps of `spacing` while d + half <= length. `carried` becomes the length left after the
// last position, or grows by the length when none fits. A spacing of 0 places nothing and
// leaves `carried` as it was.
std::vector<Point> PlacePatternsOnSegment(Point p1, Point p2, double length, double first,
                                          double half, double spacing, double& carried);

} // namespace vesk
