// Folding part of a net into one object that stands for it: nodes into a compaction node, a
// chain into a compaction link. Folded objects keep their records; only their graphics are
// hidden, and the folding relations record what stands for what.
#pragma once

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// Hides (0) or shows (1) the object's graphics and, recursively, what hangs on it: the flags
// and ports bound to it, the nodes bound to a link, relaters, a link's patterns, rerouters and
// sublinks, a flag's pole. Hiding takes displayed, modified and refreshed graphics to hidden and
// new ones to hidden off screen; showing undoes that, and only for an element drawn as itself
// (otherwise nothing is shown, dependants included).
void SetObjectGraphicsVisible(Record* common, int visible);

// A node folded into a compaction node or a compaction link.
bool IsCompactedNode(const Record* node);
// A node that other nodes are folded into.
bool IsCompactionNode(Record* node);
// 1 when a node of the list (of node records) is a compaction node, else 0.
int IsAnyNodeCompacted(const ResultCell* nodes);
// What stands for the node or link: its compaction node or compaction link, a link's
// representative, or the compaction node its two ends share; null when nothing does.
Record* GetCompactingObject(Record* object);

// A new link from `from` to `to` in the current net standing for `link`, which is hidden
// behind it while the new link is shown.
Record* CreateRepresentativeLink(Record* from, Record* to, Record* link);

// Hides the links of the nodes folded into the compaction node and gives each link that
// leaves the fold towards an unfolded node a representative link in its direction; a link
// towards a node folded elsewhere (or in a folded subnet) is already represented, and that
// representative, a link of the same node, is represented in turn.
void CompactNodeLinks(Record* compactionNode);

// Dissolves the compaction node: its nodes are given back (shown, or to the compaction object
// that holds the compaction node), their links shown or represented again, and the compaction
// node is deleted (through the deletion notification when events are on). Returns the links
// it made; the caller frees the list.
ResultCell* ExpandCompactionNode(Record* compactionNode);

// Gives the links that cross the border of the subnet folded into the compaction node
// representative links between the compaction node and the node outside, made in the subnet's
// net; links into the subnet, or to folded nodes, get none.
void FoldSubnetLinks(Record* compactionNode);

} // namespace vesk
