// Interval lists along a segment: (start, end) pairs of distances from its first point, in one
// flat vector.
#pragma once

#include <vector>

namespace vesk {

using IntervalList = std::vector<double>;

// The intervals sorted by start, those that overlap or touch merged into one.
IntervalList MergeIntervals(IntervalList intervals);
// The union of two merged lists, in increasing order, touching intervals joined.
IntervalList MergeIntervalLists(const IntervalList& a, const IntervalList& b);

} // namespace vesk
