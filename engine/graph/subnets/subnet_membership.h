// Membership of objects in subnets: what every operation that puts an object into a subnet, or
// asks whether it is one, goes through.
#pragma once

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// 1 when the object (its common record) is a member of the subnet; walks the object's
// memberships, which are few, never the subnet's.
int IsObjectInSubnet(const Record* common, const Record* subnet);

// Makes the object a member of the subnet and, when the subnet is folded into its compaction
// node, folds the object: hides it and, for a node, gives its links that cross the subnet's
// border representative links. Returns the new representative links (the caller frees the
// list).
ResultCell* AddObjectToSubnet(Record* subnet, Record* common);

// Gives the object a graphic in every space that shows the subnet where it has none.
void BuildObjectGraphicsInSubnetSpaces(Record* subnet, Record* common);

// A link from `origin` to `extremity` standing for `link` in a folded subnet; the link it stands
// for is hidden behind it.
Record* CreateSubnetRepresentativeLink(Record* link, Record* origin, Record* extremity);

// The subnet's compaction node when it is folded and the node is not being deleted, else null.
Record* GetSubnetCompactionNode(const Record* subnet);

// Calls fn(subnet) for each subnet that holds the object, in membership order; the list is
// taken first, so fn may change memberships.
template <class Fn> void ForEachSubnetOf(Record* common, Fn fn);

} // namespace vesk

#include "graph/subnets/subnet_membership_inl.h"
