// Link ends: attaching a loose end to a node, changing an end's node, port or offset, and
// reversing a link, with the compaction rules that decide which ends may be joined.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// End codes of FConnectLink and ReattachLinkEnd.
inline constexpr int kOriginEnd = 2045;
inline constexpr int kExtremityEnd = 2044;

// Attaches the end (2045 origin, any other value extremity) to the node at the port number,
// leaving the node the end had; the links bound to the link follow. The node is not null.
void ReattachLinkEnd(Record* link, Record* node, int end, int port);

// Changes the end (F_ORIGIN or F_EXTREMITY) by the entry: FPortNumber, FPoint (an offset from
// the end's node) or FNode (null makes the end loose). Links bound to the link follow first.
// Rerouters at a node the end leaves are deleted.
void ChangeLinkEnd(Record* link, int end, const AttrEntry& entry);

// The error (315, 316, 421, 422) that attaching an end of the link to the node breaks, given
// the node at the link's other end (null when that end is loose); 0 when allowed.
int CheckLinkEndRules(Record* link, Record* node, Record* otherNode);

} // namespace vesk
