// Membership of objects in subnets: what every operation that puts an object into a subnet, or
// asks whether it is one, goes through.
#pragma once

#include "store/call_frame.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// Makes the net the current one for the life of the scope: representative links are made in
// the subnet's net.
class CurrentNetScope {
  public:
    explicit CurrentNetScope(Record* net) : previous_(GetCurrentNet()) { SetCurrentNet(net); }
    ~CurrentNetScope() { SetCurrentNet(previous_); }
    CurrentNetScope(const CurrentNetScope&) = delete;
    CurrentNetScope& operator=(const CurrentNetScope&) = delete;

  private:
    Record* previous_;
};

// 1 when the object (its common record) is a member of the subnet; walks the object's
// memberships, which are few, never the subnet's.
int IsObjectInSubnet(const Record* common, const Record* subnet);
// The same for an object's specific record; false for none.
bool IsInSubnet(const Record* subnet, Record* object);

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

// Representative links for the link between the node (null for a loose end) and the compaction
// node, then between the node and each enclosing compaction node (of a subnet holding the
// previous one) while the node lies outside that one's subnet; with checkFirst that test
// applies to the first one too. nodeIsOrigin gives their direction. Each new link is put in
// front of `out`, which is returned.
ResultCell* RepresentTowards(Record* link, Record* node, Record* compactionNode, bool nodeIsOrigin,
                             bool checkFirst, ResultCell* out);

// 0 when the object (any record of it) cannot be shown in the subnet: it is a member of another
// subnet that is folded, a node folded into a compaction node or a compaction link, or a link
// that a representative link stands for; else 1.
int IsShowableInSubnet(const Record* subnet, Record* object);

// The subnet's compaction node when it is folded and the node is not being deleted, else null.
Record* GetSubnetCompactionNode(const Record* subnet);

// Calls fn(subnet) for each subnet that holds the object, in membership order; the list is
// taken first, so fn may change memberships.
template <class Fn> void ForEachSubnetOf(Record* common, Fn fn);

} // namespace vesk

#include "graph/subnets/subnet_membership_inl.h"
