#include "layout/link_tree.h"

#include <algorithm>

#include "layout/layout_common.h"

namespace vesk::layout {

namespace {

int FindOrAdd(LinkTree& tree, Record* node) {
    auto [it, added] = tree.index.try_emplace(node, static_cast<int>(tree.nodes.size()));
    if (added) tree.nodes.push_back(TreeNode{.node = node});
    return it->second;
}

} // namespace

LinkTree BuildLinkTree(const std::vector<void*>& links) {
    LinkTree tree;
    std::unordered_set<std::uint64_t> originPairs;
    for (void* link : links) {
        Record* o = nullptr;
        Record* e = nullptr;
        LinkEnds(link, &o, &e);
        if (o == nullptr || e == nullptr) continue;
        const int oi = FindOrAdd(tree, o);
        const int ei = FindOrAdd(tree, e);
        const std::uint64_t pair =
            (static_cast<std::uint64_t>(oi) << 32) | static_cast<unsigned>(ei);
        if (originPairs.insert(pair).second) {
            tree.originLinks.emplace_back(oi, ei);
            tree.nodes[ei].firstOrigin = oi;
            ++tree.nodes[ei].originCount;
        }
        TreeNode& en = tree.nodes[ei];
        if (en.level == -1) continue;
        TreeNode& on = tree.nodes[oi];
        en.parent = oi;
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
    return tree;
}

int FindTreeRoot(const LinkTree& tree) {
    int root = kNone;
    for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i) {
        if (tree.nodes[i].originCount != 0) continue;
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
    std::vector<int> stack{root};
    std::vector<int> children;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        out.push_back(i);
        if (tree.nodes[i].level >= maxLevel) continue;
        children.clear();
        for (int c = tree.nodes[i].firstChild; c != kNone; c = tree.nodes[c].rightSibling)
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

} // namespace vesk::layout
