/*
 * Joins stretches of a segment into a sorted list without overlaps; the union of two lists is
 * their concatenation merged again.
 */
#include "graph/drawings/intervals.h"

#include <algorithm>
#include <utility>

namespace vesk {

IntervalList MergeIntervals(IntervalList intervals) {
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(intervals.size() / 2);
    for (std::size_t i = 0; i + 1 < intervals.size(); i += 2)
        pairs.emplace_back(intervals[i], intervals[i + 1]);
    std::ranges::sort(pairs, {}, &std::pair<double, double>::first);
    IntervalList out;
    for (const auto& [start, end] : pairs) {
        // With (0, 4), (4, 6) and (9, 10) the result is 0, 6, 9, 10; the maximum keeps the longer
        // end when an interval lies inside the last one.
        if (!out.empty() && start <= out.back()) {
            out.back() = std::max(out.back(), end);
            continue;
        }
        out.insert(out.end(), {start, end});
    }
    return out;
}

IntervalList MergeIntervalLists(const IntervalList& a, const IntervalList& b) {
    IntervalList both = a;
    both.insert(both.end(), b.begin(), b.end());
    return MergeIntervals(std::move(both));
}

} // namespace vesk
