// The attribute lists of the compaction exports: one list whose codes before the divider
// FLinkAttributes describe the compaction node and whose codes after it describe its links.
#pragma once

#include <utility>

#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// A new node of the net at (x, y) with the default node group's settings, without graphics:
// what every compaction node starts as.
Record* CreateCompactionNodeRecords(Record* net, double x, double y);

// The codes a compaction node's list knows, with their values; any other code has none.
const AttrDecodeRules& CompactionNodeListRules();

// The entries before the first divider, and those after it.
std::pair<AttrList, AttrList> SplitAtLinkAttributes(const AttrList& list);

// The compaction node's part: its display states, number, name and state bits, then its
// graphics (with the listed symbol, else the default node group's), the default node group's
// effects and the graphic effects of the list.
void ApplyCompactionNodePart(Record* node, const AttrList& nodePart);

// The codes a list that describes links only knows.
const AttrDecodeRules& CompactionLinkListRules();

// The links' part on each link of the list: event 33 for each, the attributes, the listed
// pattern models (410 for one that is not) and the symbols built again; then the attribute
// events of the node's part (when a node is given) and of each link. Frees the list of links.
void ApplyCompactionLinkPart(CallFrame& f, ResultCell* links, const AttrList& linkPart,
                             Record* node = nullptr, const AttrList* nodePart = nullptr);

// The node's links as a list: those arriving at it, then those leaving it.
ResultCell* ListNodeLinks(Record* node);

} // namespace vesk
