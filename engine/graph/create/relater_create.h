// What relaters and rerouters share when they are made.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// A new common record of the type in the current net with the group's display settings and
// the state bits given, with a graphic in every space that shows the net.
Record* CreateLinkageCommon(Record* net, int type, Record* group, int stateBits);

// An entry of a creation list that relaters and rerouters read alike: line and fill effects,
// display settings with their own entries, arrow mode, number, name, selectability. Returns
// false for any other code.
bool ApplyLinkageEntry(Record* common, Record* specific, int arrowAttr, const AttrEntry& e);

} // namespace vesk
