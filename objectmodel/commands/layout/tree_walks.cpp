/*
 * Ranks nodes breadth first from a root, turns links so that they run down the ranks, and measures
 * the angle at which a link leaves a node. Ranking, orienting and undoing pass their results on as
 * items set on the nodes and links, so old marks and ranks must be gone before a ranking starts.
 * OrientTreeFromRoot runs these steps in the order they need, and ReverseBack later undoes the
 * turns it recorded.
 */
#include "commands/layout/tree_walks.h"

#include <cmath>

namespace vesk::objectmodel::commands {
namespace {

int g_levelCount = 1;

// The constants of the angle measure, as the stored layouts were made with.
constexpr double kHalfPi = 1.57079632675;
constexpr double kPi = 3.1415926535;
constexpr double kThreeHalvesPi = 4.71238898025;
constexpr double kTwoPi = 6.283185307;

} // namespace

int CountIncidentLinks(void* node) {
    return static_cast<int>(TakeObjects(FGetIncidentLinks(node, kOutgoing)).size() +
                            TakeObjects(FGetIncidentLinks(node, kIncoming)).size());
}

// Works through one level at a time, so a node reached by two ways keeps the smaller rank. A root
// with two children and one grandchild gives 1, 2, 2 and 3 and returns 3; a root alone returns 1.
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
        // Equal ranks stay as they are; a link from rank 3 to rank 2 is turned to run from 2 to 3.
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
    // The reverse item is left out here because ReverseBack finds the turned links by it.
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

double LinkAngle(void* space, void* link, Point at, bool fromOrigin, int direction) {
    // A link that ends on the node's centre has no direction of its own: it measures as (1, 0).
    const Point end = LinkEndPoint(space, link, fromOrigin ? F_ORIGIN : F_EXTREMITY, at);
    return DirectionAngle(end.x - at.x, end.y - at.y, direction);
}

double DirectionAngle(double dx, double dy, int direction) {
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = length > 0.00001 ? dx / length : 1.0;
    const double uy = length > 0.00001 ? dy / length : 0.0;
    // Each direction has its jump in the angle at another place. For kLeftRight (1, 0) gives pi,
    // (0, 1) gives pi/2 and (0, -1) gives 3 pi/2, with the jump between 0 and 2 pi at (-1, 0).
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

} // namespace vesk::objectmodel::commands
