// The tree layout of the object model: nodes on a grid of levels (rank from
// the root) and slots, siblings ordered by the angle at which their links
// leave the parent in the current drawing.
#pragma once

#include "commands/layout/tree_walks.h"

namespace vesk::objectmodel::commands {

struct TreeLayoutOptions {
    int side = kSideRight; // kSideLeft, kSideRight or kMainLine
    int direction = kLeftRight;
    double bendRatio = -1.0;
    double xSpacing = 10.0;
    double ySpacing = 10.0;
};

// Lays the nodes and links out from the root; link ends and ports are
// measured in the space. Every working value is removed at the end and the
// links reversed for the layout are reversed back.
void LayOutTree(void* root, void* space, const Objects& nodes, const Objects& links,
                const TreeLayoutOptions& options);

} // namespace vesk::objectmodel::commands
