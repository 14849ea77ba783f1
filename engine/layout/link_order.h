// The order in which the tree layouts take their links: grouped by origin node, and around
// each origin by the angle at which a link leaves it, so that children come out in the order
// they already show along the sibling axis.
#pragma once

#include <vector>

#include "layout/link_tree.h"
#include "vesk/types.h"

namespace vesk::layout {

// The direction vector of a growth direction 0 to 3.
struct Direction {
    double x;
    double y;
};
Direction GrowthVector(int direction);

// Grows with the counter-clockwise angle from a to b over (-2, 2].
double PseudoAngle(Direction a, Direction b);

// Reorders the list's cells for the growth direction; the links in their new order with their
// ends, read on the way.
std::vector<ListedLink> OrderLinks(FObjectList* links, int direction);

} // namespace vesk::layout
