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
// The owner found by walking the member's chain of a relation that does not store it.
Record* RecWalkToOwner(int rel, const Record* member);
// The stored owner field, or the owner found by walking the chain; null when unlinked.
// Inline: most owners are one field away and asked for on every operation.
inline Record* RecGetOwner(int rel, const Record* member) {
    assert(IsValidRelation(rel));
    if (member == nullptr) return nullptr;
    assert(RelationAcceptsMember(rel, member->tag));
    const RelationInfo& info = g_relations[rel];
    if (info.owner_stored) return MemberLink(member, info, info.owner);
    return RecWalkToOwner(rel, member);
}
// The n-th member counting from the oldest, 1-based; null when out of range.
Record* RecGetNthMember(int rel, int n, const Record* owner);

} // namespace vesk
