// What a group's settings do to its members.
#pragma once

#include <vector>

#include "graph/graphic_effect.h"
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

// The group record's field of detectability, visibility, highlighting or else priority.
int GroupBehaviourField(int code);

// The group's entry of the code (empty names) set and applied to the members given; links whose
// patterns follow their colour recolour them for a line colour. Returns the entry.
Record* SetGroupEffectOnMembers(Record* group, const std::vector<Record*>& members, int code,
                                int kind, const EffectValue& value);
// The group's detectability, visibility or highlighting takes the value, passed on to the
// members that neither set one themselves nor take one from a filter.
void SetGroupBehaviourOnMembers(Record* group, const std::vector<Record*>& members, int code,
                                int value);
// The group's selectable, movable or resizable bit, passed on to members without an own value.
void SetGroupStateBitOnMembers(Record* group, const std::vector<Record*>& members, int code,
                               int value);

// The group's value of a behaviour code: detectability, visibility, highlighting, priority,
// selectability, mobility or resizing.
int GroupBehaviourValue(Record* group, int code);

// Sets or clears the selectable, movable or resizable bit of the code (value 1 sets it).
void SetStateBit(Record* record, int code, int value);

// The group's pattern model becomes `model` (null: none) on the group and on the member links
// given: the old model's pattern leaves each link and one of the new model is placed.
void ChangePatternModel(Record* group, const std::vector<Record*>& members, Record* model);

// Every graphic of a node, flag or drawing takes the symbol.
void GiveSymbolToGraphics(Record* common, Record* symbol);

} // namespace vesk
