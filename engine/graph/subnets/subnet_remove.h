// Taking objects out of subnets with what cannot stay without them, and unfolding a folded
// subnet.
#pragma once

#include "graph/subnets/subnet_insert.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// Takes one member out: its graphics leave the spaces that showed it only through the subnet;
// in a folded subnet it is shown again and, for a node, its links get the representative links
// they now need. Returns those links.
ResultCell* RemoveObjectFromSubnetRecords(Record* subnet, Record* common);

// The object (its specific record) and its dependants, by its kind; FBoundNodes,
// FBoundDrawings and FConnectedNodes are read from the options. Returns the representative
// links made for the nodes taken out.
ResultCell* RemoveObjectAndDependantsFromSubnet(Record* subnet, Record* object,
                                                const SubnetInsertOptions& options);
ResultCell* RemoveNodeDependentsFromSubnet(Record* subnet, Record* node);
void RemoveLinkDependentsFromSubnet(Record* subnet, Record* link);
void RemoveFlagAndPoleFromSubnet(Record* subnet, Record* flagCommon);
void RemoveDrawingAndPortsFromSubnet(Record* subnet, Record* drawingCommon);

// Unfolds the folded subnet: its compaction node goes, its members are shown again and links
// that lead into other folded subnets get representative links. Returns those links.
ResultCell* ExpandSubnetCompactionNode(Record* subnet);

} // namespace vesk
