// Gaps in a link's line under the patterns of discontinuous pattern models.
#pragma once

#include <span>

#include "graph/drawings/intervals.h"
#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The stretches of the segment p1 -> p2 that the pattern's occurrences in the space cover, as
// distances from p1, one interval per occurrence lying on the segment.
IntervalList PatternIntervalsOnSegment(Point p1, Point p2, Record* pattern, Record* space);

// Ends the link polyline being built at the start of each gap that the patterns leave on the
// segment p1 -> p2, and starts a new polyline item after it; `line` is then the current
// polyline, to which the builder appends p2.
void CutPolylineAtPatternGaps(std::span<Record* const> patterns, Record* space, Point p1, Point p2,
                              Record*& line);

} // namespace vesk
