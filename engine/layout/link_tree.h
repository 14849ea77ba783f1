// The link tree of the tree and radial layouts: one tree node per engine node met at an end
// of a listed link, each hung under the origin of the first listed link that reached it.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "layout/record_index.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk::layout {

inline constexpr int kNone = -1;

struct TreeNode {
    Record* node = nullptr;
    int parent = kNone;      // the tree parent
    int firstOrigin = kNone; // the origin met most recently
    int originCount = 0;
    int firstChild = kNone; // children: the most recently added first
    int lastChild = kNone;
    int childCount = 0;
    int leftSibling = kNone;
    int rightSibling = kNone;
    int leftNeighbour = kNone;
    int level = 0;
    double x = 0;
    double y = 0;
    double prelim = 0;
    double modifier = 0;
};

struct LinkTree {
    std::vector<TreeNode> nodes; // in the order they were met
    RecordIndex index;           // engine node to its place in nodes
    // Every (origin, extremity) pair once, in the order met.
    std::vector<std::pair<int, int>> originLinks;
};

// A listed link with its live end nodes (null for a missing end; both null for anything but a
// link), read once.
struct ListedLink {
    void* link = nullptr;
    Record* origin = nullptr;
    Record* extremity = nullptr;
};

// Builds the tree from the list, in list order; links missing an end are skipped.
LinkTree BuildLinkTree(const std::vector<void*>& links);
// The same from links whose ends are read already.
LinkTree BuildLinkTree(std::span<const ListedLink> links);

// The only tree node without origins, or kNone.
int FindTreeRoot(const LinkTree& tree);

// Levels from the root along the children; false when some node reaches the cycle limit.
bool AssignTreeLevels(LinkTree& tree, int root);

// The greatest level under the root (levels assigned).
int MaximumDepth(const LinkTree& tree, int root);

// The tree nodes under the root, the root first, each before its children (children in list
// order). Nodes below maxLevel are left out.
std::vector<int> PreOrder(const LinkTree& tree, int root, int maxLevel);

} // namespace vesk::layout
