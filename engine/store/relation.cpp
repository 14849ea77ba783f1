/*
 * Keeps owner/member chains through the field positions in g_relations, so the same routines serve
 * every relation. The last member's next is the owner, which makes next non-null for a linked
 * member; null therefore marks an unlinked one, which insertion asserts and removal restores. A
 * doubly linked relation also keeps prev, where the newest member points at the owner, and the
 * owner's last field, which names the oldest member. Both insertions and the n-th lookup settle
 * owed graphics before they read the chain.
 */
#include "store/relation.h"

namespace vesk {

namespace {

#ifndef NDEBUG
// Called from asserts alone, hence built only when they are on.
bool IsOwner(int rel, const Record* owner) {
    return owner != nullptr && owner->tag == g_relations[rel].owner_type;
}
bool IsMember(int rel, const Record* member) {
    return member != nullptr && RelationAcceptsMember(rel, member->tag);
}
#endif

// With B in front of A, linking C gives owner, C, B, A, owner. In an empty chain the new member is
// both first and last, and its next closes the circle at the owner.
void LinkAtFront(const RelationInfo& info, Record* owner, Record* member) {
    Record* first = OwnerLink(owner, info, info.first);
    SetMemberLink(member, info, info.next, first != nullptr ? first : owner);
    SetOwnerLink(owner, info, info.first, member);
    if (info.doubly_linked) {
        if (first != nullptr)
            SetMemberLink(first, info, info.prev, member);
        else
            SetOwnerLink(owner, info, info.last, member);
        SetMemberLink(member, info, info.prev, owner);
    }
    if (info.owner_stored) SetMemberLink(member, info, info.owner, owner);
}

} // namespace

void RecInsertMember(int rel, Record* owner, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    // Owed graphics take their places first, so that the chain keeps the order of making.
    SettleOwedGraphics(rel, owner);
    const RelationInfo& info = g_relations[rel];
    assert(MemberLink(member, info, info.next) == nullptr); // already in a chain of the relation
    // A shared first-member field that is not one chain holds one member at most.
    assert(info.sharing != Sharing::OwnerOne || OwnerLink(owner, info, info.first) == nullptr);
    LinkAtFront(info, owner, member);
}

void RecInsertMemberAfter(int rel, Record* owner, Record* after, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    SettleOwedGraphics(rel, owner);
    // The chain is circular through the owner, so the place after the owner is the front.
    if (after == nullptr || after == owner) {
        RecInsertMember(rel, owner, member);
        return;
    }
    const RelationInfo& info = g_relations[rel];
    assert(IsMember(rel, after) && MemberLink(after, info, info.next) != nullptr);
    assert(MemberLink(member, info, info.next) == nullptr);
    // Read before the link of `after` is overwritten, or the rest of the chain would be lost.
    Record* next = MemberLink(after, info, info.next);
    SetMemberLink(after, info, info.next, member);
    SetMemberLink(member, info, info.next, next);
    if (info.doubly_linked) {
        SetMemberLink(member, info, info.prev, after);
        // A next that is the owner means `after` was the oldest member, so the new one takes over
        // as last.
        if (next == owner)
            SetOwnerLink(owner, info, info.last, member);
        else
            SetMemberLink(next, info, info.prev, member);
    }
    if (info.owner_stored) SetMemberLink(member, info, info.owner, owner);
}

void RecRemoveMember(int rel, Record* owner, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    const RelationInfo& info = g_relations[rel];
    Record* next = MemberLink(member, info, info.next);
    assert(next != nullptr); // not in a chain
    assert(!info.owner_stored || MemberLink(member, info, info.owner) == owner);
    Record* prev;
    // Finding the predecessor is one read with prev links; a singly linked chain is walked from
    // its first member, at a cost that grows with its length.
    if (info.doubly_linked) {
        prev = MemberLink(member, info, info.prev);
        if (next == owner)
            SetOwnerLink(owner, info, info.last, prev);
        else
            SetMemberLink(next, info, info.prev, prev);
        SetMemberLink(member, info, info.prev, nullptr);
    } else if (OwnerLink(owner, info, info.first) == member) {
        prev = owner;
    } else {
        prev = OwnerLink(owner, info, info.first);
        while (MemberLink(prev, info, info.next) != member) {
            assert(prev != owner); // the member is not in this owner's chain
            prev = MemberLink(prev, info, info.next);
        }
    }
    if (prev != owner) {
        SetMemberLink(prev, info, info.next, next);
    } else if (next == owner) {
        SetOwnerLink(owner, info, info.first, nullptr);
        // For a sole member, prev was the owner, so the step above stored the owner itself in
        // last; an empty chain needs null there.
        if (info.doubly_linked) SetOwnerLink(owner, info, info.last, nullptr);
    } else {
        SetOwnerLink(owner, info, info.first, next);
    }
    // A null next lets the member be inserted again.
    SetMemberLink(member, info, info.next, nullptr);
    if (info.owner_stored) SetMemberLink(member, info, info.owner, nullptr);
}

Record* RecWalkToOwner(int rel, const Record* member) {
    assert(IsValidRelation(rel) && IsMember(rel, member));
    const RelationInfo& info = g_relations[rel];
    Record* r = MemberLink(member, info, info.next);
    // Stops at the first record of the owner's type, which is why the schema build rejects
    // relations that neither store the owner nor have differing owner and member types. An
    // unlinked member gives null.
    while (r != nullptr && r->tag != info.owner_type)
        r = MemberLink(r, info, info.next);
    return r;
}

Record* RecGetNthMember(int rel, int n, const Record* owner) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner));
    SettleOwedGraphics(rel, owner);
    const RelationInfo& info = g_relations[rel];
    if (n < 1) return nullptr;
    // From last along prev is oldest first, so n steps suffice without counting.
    if (info.doubly_linked) {
        Record* r = OwnerLink(owner, info, info.last);
        for (int i = 1; r != nullptr && r != owner; ++i) {
            if (i == n) return r;
            r = MemberLink(r, info, info.prev);
        }
        return nullptr;
    }
    Record* first = OwnerLink(owner, info, info.first);
    if (first == nullptr) return nullptr;
    int count = 0;
    for (Record* r = first; r != owner; r = MemberLink(r, info, info.next))
        ++count;
    if (n > count) return nullptr;
    Record* r = first;
    // The chain runs newest first, so the n-th oldest lies count - n steps from the front: with C,
    // B, A, n = 1 takes two steps to A and n = 3 none.
    for (int i = 1; i < count - n + 1; ++i)
        r = MemberLink(r, info, info.next);
    return r;
}

} // namespace vesk
