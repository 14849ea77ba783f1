// The records of a large net are cold by the time a layout reads them, and each step of a
// layout's walk follows them one after the other. These fetch them a few steps ahead, in
// stages: at step i the caller passes the items i + 1 to i + kLookahead (stage 1 to
// kLookahead); the furthest item's record is fetched first, then what its fields point to,
// then theirs, each stage reading only records the stage before fetched. Fetching never
// changes anything, and a record fetched in vain costs nothing but the fetch.
#pragma once

#include "store/record.h"

namespace vesk::layout {

inline constexpr int kLookahead = 3;

// For reading a listed link's ends: the link, its end nodes, their common records.
void PrefetchLinkEnds(const void* link, int stage);

// For walking a node's outgoing links: the node, its first outgoing link, that link's common
// record and the next link.
void PrefetchOutgoing(const Record* node, int stage);

// For moving a node: the node, its common record and first links, its graphic and the links'
// common records and next links.
void PrefetchForMove(const Record* node, int stage);

} // namespace vesk::layout
