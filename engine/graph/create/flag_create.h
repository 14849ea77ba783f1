// Flags of flag models on nodes and links, with their poles.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// Flag placements: by the model's offset from the object, or at an explicit point.
inline constexpr int kFlagByOffset = 1092;
inline constexpr int kFlagAtPoint = 1051;

// The flag model of a flag (its common record): the group of its first membership, or the
// default flag model when it has none.
Record* GetFlagModel(Record* flagCommon);

// The object's first bound object of the group's kind whose first membership is the group (for
// the default flag model: one without membership); null when none or without a group.
Record* FindChildOfGroup(Record* common, Record* group);

// Makes a flag of the model on the node or link with its pole (pole mode, placement kFlagByOffset
// or kFlagAtPoint at (x, y)); the list's codes set the pole's settings. Returns the flag's
// common record.
Record* CreateFlagOnObject(Record* model, Record* object, int poleMode, int placement, double x,
                           double y, const AttrList& list);

// The flag's pole (its specific record), or null.
Record* GetFlagPole(Record* flagCommon);

} // namespace vesk
