// The angles at which a tree's child links leave their nodes, for sorting
// siblings.
#pragma once

#include "commands/layout/tree_graph.h"

namespace vesk::objectmodel::commands {

// A link without a port at its node, drawn unclipped, ends where the node is
// shown: that case needs one position query per node, where the full measure
// asks the link's end. Any other link gets the full measure.
class LinkAngles {
  public:
    LinkAngles(void* space, std::size_t nodes, int direction);

    // The angle of the link at the node, one of its ends.
    double Of(TreeGraph& g, int link, int node);

  private:
    bool Shown(const TreeGraph& g, int node, Point& out);

    void* space_;
    int direction_;
    bool unclipped_;
    std::vector<Point> shown_;
    std::vector<char> shownKnown_; // 0: not asked, 1: known, 2: not shown
};

} // namespace vesk::objectmodel::commands
