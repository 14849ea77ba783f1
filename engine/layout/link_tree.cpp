/*
 * Turns a list of links into a tree held in one vector and joined by indices, then finds its root,
 * numbers its levels and lists its nodes. Each link with two ends first notes its origin pair if
 * new, then hangs the extremity if it has no parent yet. While building, level -1 marks a node
 * already hung. AssignTreeLevels replaces those marks under the root, so it has to run before
 * MaximumDepth and PreOrder, which read the levels.
 */
#include "layout/link_tree.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "layout/layout_common.h"
#include "layout/prefetch.h"

namespace vesk::layout {

namespace {

int FindOrAdd(LinkTree& tree, Record* node) {
    auto [i, added] = tree.index.TryEmplace(node, static_cast<int>(tree.nodes.size()));
    if (added) tree.nodes.push_back(TreeNode{.node = node});
    return i;
}

// The (origin, extremity) pairs met so far. A node's first origin is on the node itself; only
// the pairs of nodes with two origins or more go to a hash set, so that a tree needs none.
class OriginPairs {
  public:
    // Whether the pair is new, noting it.
    bool Add(const LinkTree& tree, int origin, int extremity) {
        const TreeNode& e = tree.nodes[static_cast<std::size_t>(extremity)];
        if (e.originCount == 0) return true;
        // The first pair was kept only on the node, so it enters the set here, before AddLink
        // overwrites firstOrigin. With origins 3, 5, 3 for node 7, the second call stores (3, 7)
        // and (5, 7), and the third finds (3, 7) and returns false.
        if (e.originCount == 1) {
            if (e.firstOrigin == origin) return false;
            shared_.insert(Key(e.firstOrigin, extremity));
        }
        return shared_.insert(Key(origin, extremity)).second;
    }

  private:
    static std::uint64_t Key(int origin, int extremity) {
        return (static_cast<std::uint64_t>(origin) << 32) | static_cast<unsigned>(extremity);
    }
    std::unordered_set<std::uint64_t> shared_;
};

// Hangs the extremity under the origin unless it hangs somewhere already.
void AddLink(LinkTree& tree, OriginPairs& originPairs, Record* o, Record* e) {
    const int oi = FindOrAdd(tree, o);
    const int ei = FindOrAdd(tree, e);
    if (originPairs.Add(tree, oi, ei)) {
        tree.originLinks.emplace_back(oi, ei);
        tree.nodes[ei].firstOrigin = oi;
        ++tree.nodes[ei].originCount;
    }
    // References are taken only after both FindOrAdd calls, since a push_back there may move the
    // nodes.
    TreeNode& en = tree.nodes[ei];
    if (en.level == -1) return;
    TreeNode& on = tree.nodes[oi];
    en.parent = oi;
    // New children go in at the front: links A to B, then A to C, leave C as firstChild and B as
    // lastChild.
    en.rightSibling = on.firstChild;
    en.leftSibling = kNone;
    if (on.firstChild != kNone)
        tree.nodes[on.firstChild].leftSibling = ei;
    else
        on.lastChild = ei;
    on.firstChild = ei;
    ++on.childCount;
    en.level = -1;
}

} // namespace

LinkTree BuildLinkTree(const std::vector<void*>& links) {
    LinkTree tree;
    tree.nodes.reserve(links.size() + 1);
    OriginPairs originPairs;
    FetchedLinks ahead;
    for (std::size_t k = 0; k < links.size(); ++k) {
        FetchAhead(k, links.size(), [&](std::size_t i, int level) {
            PrefetchLinkEnds(links[i], ahead.At(links[i], i, level), level);
        });
        Record* o = nullptr;
        Record* e = nullptr;
        LinkEnds(links[k], &o, &e);
        if (o != nullptr && e != nullptr) AddLink(tree, originPairs, o, e);
    }
    return tree;
}

LinkTree BuildLinkTree(std::span<const ListedLink> links) {
    LinkTree tree;
    tree.nodes.reserve(links.size() + 1);
    OriginPairs originPairs;
    for (const ListedLink& l : links)
        if (l.origin != nullptr && l.extremity != nullptr)
            AddLink(tree, originPairs, l.origin, l.extremity);
    return tree;
}

int FindTreeRoot(const LinkTree& tree) {
    int root = kNone;
    for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i) {
        if (tree.nodes[i].originCount != 0) continue;
        // A second node without origins leaves the root ambiguous, so the answer is kNone, as for
        // an empty tree.
        if (root != kNone) return kNone;
        root = i;
    }
    return root;
}

bool AssignTreeLevels(LinkTree& tree, int root) {
    const int limit = static_cast<int>(tree.nodes.size()) + 1;
    tree.nodes[root].level = 0;
    std::vector<int> stack{root};
    bool cycle = false;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int level = tree.nodes[i].level;
        if (level >= limit) {
            cycle = true;
            continue;
        }
        for (int c = tree.nodes[i].firstChild; c != kNone; c = tree.nodes[c].rightSibling) {
            tree.nodes[c].level = std::max(tree.nodes[c].level, level + 1);
            stack.push_back(c);
        }
    }
    return !cycle;
}

int MaximumDepth(const LinkTree& tree, int root) {
    int depth = 0;
    for (int i : PreOrder(tree, root, static_cast<int>(tree.nodes.size()) + 1))
        depth = std::max(depth, tree.nodes[i].level);
    return depth;
}

std::vector<int> PreOrder(const LinkTree& tree, int root, int maxLevel) {
    std::vector<int> out;
    out.reserve(tree.nodes.size());
    std::vector<int> stack{root};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        out.push_back(i);
        // A node at maxLevel is still listed itself; only its children are skipped.
        if (tree.nodes[i].level >= maxLevel) continue;
        // Pushing from the last child backwards leaves the first child on top of the stack, so its
        // whole subtree is listed before its next sibling.
        for (int c = tree.nodes[i].lastChild; c != kNone; c = tree.nodes[c].leftSibling)
            stack.push_back(c);
    }
    return out;
}

} // namespace vesk::layout
