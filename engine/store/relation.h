// Owner/member chains: insertion, removal, owner lookup and the n-th member, for every
// relation of the schema. Chains are circular through the owner and run newest first.
#pragma once

#include "store/record.h"

namespace vesk {

void RecInsertMember(int rel, Record* owner, Record* member);
// After `after`; at the front when `after` is null or the owner itself.
void RecInsertMemberAfter(int rel, Record* owner, Record* after, Record* member);
// The member must be in the owner's chain; its link fields of the relation are cleared.
void RecRemoveMember(int rel, Record* owner, Record* member);
// The stored owner field, or the owner found by walking the chain; null when unlinked.
Record* RecGetOwner(int rel, const Record* member);
// The n-th member counting from the oldest, 1-based; null when out of range.
Record* RecGetNthMember(int rel, int n, const Record* owner);

} // namespace vesk
