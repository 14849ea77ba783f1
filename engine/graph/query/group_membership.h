// Group membership: which groups an object belongs to, which of them rules its look, and what
// joining a group gives the object.
#pragma once

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// 1 when the object (a specific record) is a member of the group: a predefined group holds
// every object of its kind without membership records.
int IsObjectInGroup(Record* object, Record* group);

// A new result list of the groups of the object's memberships, oldest membership first.
ResultCell* ListObjectGroups(Record* common);

// The group whose settings the object shows: the default group of its kind unless a group it
// belongs to has a strictly higher priority; among equal groups the most recently joined one.
// Null for kinds without a default group (ports, patterns).
Record* GetDominantGroup(Record* common);

// The default group of the kind of a common record, or null.
Record* GetDefaultGroupOfKind(int type);

// Makes the object a member and gives it what the group carries: symbol, the group's settings
// where it rules and the object sets none itself, effects, arrow and pattern, flags. Nothing
// when it is a member already.
void InsertObjectInGroupRecords(Record* object, Record* group);

// Passes the dominant group's detectability, visibility, highlighting, priority and state bits
// to the object wherever it sets none itself.
void ApplyDominantGroupSettings(Record* common);

} // namespace vesk
