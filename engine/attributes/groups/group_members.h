// What a group's settings do to its members.
#pragma once

#include <vector>

#include "store/record.h"

namespace vesk {

// The common records of the group's members that are not being deleted, oldest first (every
// object of the kind for a default group).
std::vector<Record*> LiveGroupMembers(Record* group);

// Every graphic of the member takes the symbol now in force on its master graphic; a drawing
// without any gets a new empty symbol.
void GiveMemberSymbolInForce(Record* common);

// Passes a behaviour value (detectability, visibility, highlighting, priority) on to the member.
void PropagateBehaviour(Record* common, int code, int value);

// The group's value of a behaviour code: detectability, visibility, highlighting, priority,
// selectability, mobility or resizing.
int GroupBehaviourValue(Record* group, int code);

// Sets or clears the selectable, movable or resizable bit of the code (value 1 sets it).
void SetStateBit(Record* record, int code, int value);

// Every graphic of a node, flag or drawing takes the symbol.
void GiveSymbolToGraphics(Record* common, Record* symbol);

} // namespace vesk
