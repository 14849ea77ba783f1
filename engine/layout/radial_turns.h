// The turn about the centre each node of the radial layout takes, for a link tree whose
// fan-out reaches nothing but the tree itself.
#pragma once

#include <vector>

#include "layout/link_tree.h"

namespace vesk::layout {

// Per tree node (indexed as tree.nodes, levels assigned): the root's children a k/n-th of a
// whole turn, and each deeper child swung by its place in the fan from the outward direction
// at its parent; a swing turns every node below the child so that its ring meets the child's
// ray. Nodes outside the root's tree keep 0.
std::vector<double> RadialTurns(const LinkTree& tree, int root, const std::vector<int>& order,
                                double fan);

} // namespace vesk::layout
