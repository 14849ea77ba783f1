// The graph walks the layout commands share. They keep their state as
// working values on the engine objects; walks cross only links and nodes
// that carry "IN_LIST" and skip links that miss an end or loop on one node.
#pragma once

#include "commands/layout/engine_items.h"

namespace vesk::objectmodel::commands {

// Layout directions and sides of the tree layout.
enum TreeDirection { kTopBottom = 1, kBottomTop = 2, kLeftRight = 3, kRightLeft = 4 };
enum TreeSide { kSideLeft = 1, kSideRight = 2, kMainLine = 3 };

// Outgoing plus incoming links; a loop counts twice.
int CountIncidentLinks(void* node);

// Breadth-first "RANK" from the root (1), marking the links crossed; the
// largest rank given.
int RankNodesFromRoot(void* root);
// The largest rank the last ranking gave.
int LastLevelCount();

// Reverses every ranked link that runs from a higher to a lower rank and
// writes "REVERSE" on it.
void OrientLinksByRank(const Objects& links);

// Orients the links away from the root, leaving "REVERSE" on the reversed ones.
void OrientTreeFromRoot(void* root, const Objects& nodes, const Objects& links);

// Reverses back every link of the list that carries "REVERSE" and deletes it.
void ReverseBack(const Objects& links);

// The angle of the way (dx, dy) for the direction; a way shorter than
// 0.00001 measures as (1, 0).
double DirectionAngle(double dx, double dy, int direction);

// The angle at which the link leaves its node, at `at`: the way from `at` to
// its origin end or its extremity end in the space, measured for the
// direction so that siblings sort across it.
double LinkAngle(void* space, void* link, Point at, bool fromOrigin, int direction);

} // namespace vesk::objectmodel::commands
