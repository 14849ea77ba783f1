// Sets of objects and drawing-item positions that the creation, group, duplication and
// compaction operations share.
#pragma once

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// The record's place among the live records of its type, by creation: 1 for the oldest; 0 for
// null, a pointer that is no live record, or a record not on its type's list.
int GetObjectIndexInType(const void* record);

// During a duplication, the specific record of the copy of the object; null for null or when
// the object was not copied.
Record* GetDuplicateOf(Record* object);

// A new result list of the common records of the group's members, oldest first; for a
// predefined group, of every object in the store of the group's member kind. Null when none.
ResultCell* GetGroupMembers(Record* group);
// The same restricted to the current net; null without a current net or when none.
ResultCell* GetGroupMembersInCurrentNet(Record* group);

// Whether the element (a common record) is drawn as itself: visible, not folded into a
// compaction or a compacted subnet, and for what hangs on another element, that element too.
int IsElementDisplayable(Record* common);

// The compaction node of the first subnet holding the object (a node or link, or its common
// record) whose compaction node is not being deleted; null when none.
Record* FindSubnetCompactionNode(Record* object);

// The position (from 1, all items counted) just after the (n - 1)-th drawable item of the
// drawing or symbol; one more than the item count when there are fewer or when n < 1.
int FindDrawableItemPosition(Record* symbol, int n);

} // namespace vesk
