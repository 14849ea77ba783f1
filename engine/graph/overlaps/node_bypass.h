// Routing links around the symbols of the nodes on their way, and what the node-replacing and
// node-bypassing operations share.
#pragma once

#include <span>

#include "graph/geometry.h"
#include "store/record.h"

namespace vesk {

// Diversion modes: the nodes shown as themselves, or every node, folded or hidden ones too.
inline constexpr int kBypassDisplayedNodes = 2090;
inline constexpr int kBypassAllNodes = 2091;

// Most detours put on one link before the routing gives up.
inline constexpr int kMaxDetours = 12;

// The symbol box of a node graphic, and its centre.
struct Obstacle {
    Point centre;
    Box box;
};

// 1 when the link's common record belongs to a trunk group, else 0.
int IsInTrunkGroup(Record* link);

// Appends detour points to the link so that its path from `start` to `end` passes around the
// obstacles widened by (dx, dy), the nearest crossed box first. 0 when done, 1 when it gave up
// (a link with both end nodes is then made straight).
int RouteLinkAroundObstacles(Record* link, Point start, Point end, int mode,
                             std::span<const Obstacle> obstacles, double dx, double dy, int depth);

// A link without an extremity node: puts the point standing for its loose extremity (point 1,
// or point 2 when the origin is loose too) back at the end, after the detour points.
void MoveLooseEndPointLast(Record* link);

} // namespace vesk
