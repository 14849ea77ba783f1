#include "commands/layout/tree_walks.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vesk::objectmodel::commands {
namespace {

int g_levelCount = 1;

// The constants of the angle measure, as the stored layouts were made with.
constexpr double kHalfPi = 1.57079632675;
constexpr double kPi = 3.1415926535;
constexpr double kThreeHalvesPi = 4.71238898025;
constexpr double kTwoPi = 6.283185307;

int Rank(void* node) {
    return IntItem(node, kRank).value_or(0);
}

// The point after the link's end at the node: its nearest intermediate point,
// else its other end.
Point NextPointAlong(void* space, void* link, bool fromOrigin, Point fallback) {
    const int count = FGetNumberOfLinkPoints(link);
    if (count > 0) {
        double p[2] = {fallback.x, fallback.y};
        if (FGetLinkPointXY(space, link, fromOrigin ? 1 : count, p) != 0) return {p[0], p[1]};
    }
    return LinkEndPoint(space, link, fromOrigin ? F_EXTREMITY : F_ORIGIN, fallback);
}

} // namespace

int CountIncidentLinks(void* node) {
    return static_cast<int>(TakeObjects(FGetIncidentLinks(node, kOutgoing)).size() +
                            TakeObjects(FGetIncidentLinks(node, kIncoming)).size());
}

int RankNodesFromRoot(void* root) {
    SetIntItem(root, kRank, 1);
    int level = 1;
    Objects current{root};
    Objects next;
    for (;;) {
        for (void* node : current) {
            for (void* link : TakeObjects(FGetIncidentLinks(node, kBothWays))) {
                if (HasItem(link, kMark) || !HasItem(link, kInList)) continue;
                SetIntItem(link, kMark, 1);
                void* other = OtherEnd(link, node);
                if (other == nullptr || !HasItem(other, kInList) || HasItem(other, kRank)) continue;
                SetIntItem(other, kRank, level + 1);
                next.push_back(other);
            }
        }
        if (next.empty()) break;
        ++level;
        current.swap(next);
        next.clear();
    }
    g_levelCount = level;
    return level;
}

int LastLevelCount() {
    return g_levelCount;
}

void OrientLinksByRank(const Objects& links) {
    for (void* link : links) {
        const auto [origin, extremity] = LinkEnds(link);
        if (origin == nullptr || extremity == nullptr || origin == extremity) continue;
        const auto ro = IntItem(origin, kRank);
        const auto re = IntItem(extremity, kRank);
        if (!ro || !re || *ro <= *re) continue;
        SetIntItem(link, kReverse, 1);
        FReverseLink(link);
    }
}

void OrientTreeFromRoot(void* root, const Objects& nodes, const Objects& links) {
    DeleteItems(nodes, {kMark, kRank});
    DeleteItems(links, {kMark});
    SetIntItems(nodes, kInList, 1);
    SetIntItems(links, kInList, 1);
    RankNodesFromRoot(root);
    OrientLinksByRank(links);
    DeleteItems(nodes, {kMark, kRank, kInList});
    DeleteItems(links, {kMark, kInList});
}

void ReverseBack(const Objects& links) {
    for (void* link : links) {
        if (!HasItem(link, kReverse)) continue;
        FReverseLink(link);
        DeleteItem(link, kReverse);
    }
}

void MarkMainLine(void* root, const Objects& nodes) {
    // Depth first, without recursion: a node's "DEPTH" is the deepest rank below it.
    struct Frame {
        void* node;
        Objects children;
        std::size_t next = 0;
        int depth;
    };
    int maxDepth = 0;
    const auto children = [](void* node) {
        Objects out;
        const int rank = Rank(node);
        for (void* link : TakeObjects(FGetIncidentLinks(node, kOutgoing))) {
            if (!HasItem(link, kInList)) continue;
            void* child = OtherEnd(link, node);
            if (child != nullptr && Rank(child) > rank) out.push_back(child);
        }
        return out;
    };
    std::vector<Frame> stack;
    if (HasItem(root, kRank)) stack.push_back({root, children(root), 0, Rank(root)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            void* child = top.children[top.next++];
            // A node reached again by another path answers what it found before.
            if (const auto known = IntItem(child, kDepth)) {
                top.depth = std::max(top.depth, *known);
                continue;
            }
            stack.push_back({child, children(child), 0, Rank(child)});
            continue;
        }
        const int depth = top.depth;
        SetIntItem(top.node, kDepth, depth);
        maxDepth = std::max(maxDepth, depth);
        stack.pop_back();
        if (!stack.empty()) stack.back().depth = std::max(stack.back().depth, depth);
    }
    // The path: at each node the first child in list order that reaches the deepest level.
    std::unordered_set<void*> seen;
    for (void* node = root; node != nullptr && seen.insert(node).second;) {
        SetIntItem(node, kMain, 1);
        void* follow = nullptr;
        const int rank = Rank(node);
        for (void* link : TakeObjects(FGetIncidentLinks(node, kOutgoing))) {
            if (!HasItem(link, kInList)) continue;
            void* child = OtherEnd(link, node);
            if (child != nullptr && IntItem(child, kDepth) == maxDepth && Rank(child) > rank) {
                follow = child;
                break;
            }
        }
        node = follow;
    }
    DeleteItems(nodes, {kDepth});
}

double LinkAngle(void* space, void* node, void* link, int direction) {
    const Point at = NodePosition(node);
    const auto [origin, extremity] = LinkEnds(link);
    (void)extremity;
    const bool fromOrigin = origin == node;
    const Point end = LinkEndPoint(space, link, fromOrigin ? F_ORIGIN : F_EXTREMITY, at);
    double dx = end.x - at.x;
    double dy = end.y - at.y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.00001) {
        // Links end on the node's centre here: the way the link leaves is its first segment.
        const Point next = NextPointAlong(space, link, fromOrigin, at);
        dx = next.x - at.x;
        dy = next.y - at.y;
        length = std::sqrt(dx * dx + dy * dy);
    }
    const double ux = length > 0.00001 ? dx / length : 1.0;
    const double uy = length > 0.00001 ? dy / length : 0.0;
    switch (direction) {
    case kTopBottom: {
        const double a = std::asin(uy);
        return ux < 0 ? kHalfPi - a : a + kThreeHalvesPi;
    }
    case kBottomTop: {
        const double a = std::asin(uy);
        return ux < 0 ? kPi - a : a;
    }
    case kLeftRight: {
        const double a = std::acos(ux);
        return uy < 0 ? a + kPi : kPi - a;
    }
    case kRightLeft: {
        const double a = std::acos(ux);
        return uy > 0 ? kTwoPi - a : a;
    }
    default:
        return dy;
    }
}

Objects OrderChildLinks(void* space, void* node, int direction, int side) {
    const int rank = Rank(node);
    const bool onMainLine = HasItem(node, kMain);
    Objects collected;
    double mainAngle = 0.0;
    for (void* link : TakeObjects(FGetIncidentLinks(node, kOutgoing))) {
        if (HasItem(link, kMark) || !HasItem(link, kInList)) continue;
        void* other = OtherEnd(link, node);
        if (other == nullptr || HasItem(other, kMark)) continue;
        const auto otherRank = IntItem(other, kRank);
        if (!otherRank || *otherRank < rank) continue;
        collected.push_back(link);
        if (onMainLine && HasItem(other, kMain))
            mainAngle = LinkAngle(space, node, link, direction);
    }
    struct Angled {
        void* link;
        double angle;
    };
    std::vector<Angled> kept;
    for (void* link : collected) {
        const double angle = LinkAngle(space, node, link, direction);
        if (mainAngle != 0.0 &&
            ((side == kSideLeft && angle > mainAngle) || (side == kSideRight && angle < mainAngle)))
            continue;
        SetDoubleItem(link, kAngle, angle);
        SetIntItem(link, kMark, 1);
        kept.push_back({link, angle});
    }
    // Equal angles keep their collection order.
    std::stable_sort(kept.begin(), kept.end(), [side](const Angled& a, const Angled& b) {
        return side == kSideLeft ? a.angle > b.angle : a.angle < b.angle;
    });
    Objects out;
    out.reserve(kept.size());
    for (const Angled& a : kept)
        out.push_back(a.link);
    return out;
}

Objects DistinctChildren(void* node, const Objects& orderedLinks) {
    Objects out;
    std::unordered_set<void*> answered;
    for (void* link : orderedLinks) {
        void* child = OtherEnd(link, node);
        if (child != nullptr && answered.insert(child).second) out.push_back(child);
    }
    return out;
}

} // namespace vesk::objectmodel::commands
