// The turn about the centre each node of the radial layout takes, for a link tree whose
// fan-out reaches nothing but the tree itself.
#pragma once

#include <vector>

#include "layout/link_tree.h"

namespace vesk::layout {

// Per place in `order` (the tree's pre-order from its root, levels assigned): the root's
// children a k/n-th of a whole turn, and each deeper child swung by its place in the fan from
// the outward direction at its parent; a swing turns every node below the child so that its
// ring meets the child's ray.
std::vector<double> RadialTurns(const LinkTree& tree, const std::vector<int>& order, double fan);

} // namespace vesk::layout
