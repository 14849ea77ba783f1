// The repulsion between the nodes of the general layout in its integer arithmetic: a node at
// (xj, yj) pushes the node at (x, y) by (dx * 16384) / (dx² + dy²) along x and likewise along y,
// with dx = x - xj, dy = y - yj and the quotients truncated, and not at all when the two share
// an x or a y.
#pragma once

#include <cstdint>
#include <span>

namespace vesk::layout {

// Adds to (ix, iy) the pushes on the node at (x, y) of the nodes at (xs[j], ys[j]), whole
// numbers held exactly. Several pairs at a time where the processor has vectors of four.
void AddPushes(std::int64_t x, std::int64_t y, std::span<const double> xs,
               std::span<const double> ys, std::int64_t* ix, std::int64_t* iy);

// The same one pair at a time in integers, where there are no such vectors.
void AddPushesInIntegers(std::int64_t x, std::int64_t y, std::span<const double> xs,
                         std::span<const double> ys, std::int64_t* ix, std::int64_t* iy);

} // namespace vesk::layout
