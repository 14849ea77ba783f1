// Where the numbered points of an object's graphic lie in its space: ports, link points and
// link ends.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Point kinds.
inline constexpr int kLabelPortKind = 2026;
inline constexpr int kLinkPortPointKind = 2027;
inline constexpr int kPolePortKind = 2028;
inline constexpr int kLinkPointPointKind = 2030;
inline constexpr int kLinkEndKind = 3000; // number 1 the origin, 2 the extremity

// The position of the number-th point of the kind of the graphic: a port record of that kind
// and number wins, else the symbol's point, else the graphic's position ((0, 0) for label
// ports, which stay in the element's own coordinates). A link point that the symbol lacks
// gives the unset value (the largest finite double) in x and y.
Point ComputePortPosition(const Record* graphic, int kind, int number);

} // namespace vesk
