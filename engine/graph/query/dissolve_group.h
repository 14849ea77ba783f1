// Withdrawing what a group gave its members, so that the group can go.
#pragma once

#include "store/record.h"

namespace vesk {

// Takes the group's effects off every graphic they reach, gives its members the symbol the
// remaining groups give them and, for a link group, takes away the patterns of its pattern
// model. The memberships themselves stay; they go with the group.
void DissolveGroupMembers(Record* group);

} // namespace vesk
