#include "store/relation.h"

namespace vesk {

namespace {

#ifndef NDEBUG
bool IsOwner(int rel, const Record* owner) {
    return owner != nullptr && owner->tag == g_relations[rel].owner_type;
}
bool IsMember(int rel, const Record* member) {
    return member != nullptr && RelationAcceptsMember(rel, member->tag);
}
#endif

void LinkAtFront(const RelationInfo& info, Record* owner, Record* member) {
    Record* first = OwnerLink(owner, info, info.first);
    LinkAt(member, info.next) = first != nullptr ? first : owner;
    SetOwnerLink(owner, info, info.first, member);
    if (info.doubly_linked) {
        if (first != nullptr)
            LinkAt(first, info.prev) = member;
        else
            SetOwnerLink(owner, info, info.last, member);
        LinkAt(member, info.prev) = owner;
    }
    if (info.owner_stored) LinkAt(member, info.owner) = owner;
}

} // namespace

void RecInsertMember(int rel, Record* owner, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    const RelationInfo& info = g_relations[rel];
    assert(LinkAt(member, info.next) == nullptr); // already in a chain of the relation
    // A shared first-member field that is not one chain holds one member at most.
    assert(info.sharing != Sharing::OwnerOne || OwnerLink(owner, info, info.first) == nullptr);
    LinkAtFront(info, owner, member);
}

void RecInsertMemberAfter(int rel, Record* owner, Record* after, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    if (after == nullptr || after == owner) {
        RecInsertMember(rel, owner, member);
        return;
    }
    const RelationInfo& info = g_relations[rel];
    assert(IsMember(rel, after) && LinkAt(after, info.next) != nullptr);
    assert(LinkAt(member, info.next) == nullptr);
    Record* next = LinkAt(after, info.next);
    LinkAt(after, info.next) = member;
    LinkAt(member, info.next) = next;
    if (info.doubly_linked) {
        LinkAt(member, info.prev) = after;
        if (next == owner)
            SetOwnerLink(owner, info, info.last, member);
        else
            LinkAt(next, info.prev) = member;
    }
    if (info.owner_stored) LinkAt(member, info.owner) = owner;
}

void RecRemoveMember(int rel, Record* owner, Record* member) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner) && IsMember(rel, member));
    const RelationInfo& info = g_relations[rel];
    Record* next = LinkAt(member, info.next);
    assert(next != nullptr); // not in a chain
    assert(!info.owner_stored || LinkAt(member, info.owner) == owner);
    Record* prev;
    if (info.doubly_linked) {
        prev = LinkAt(member, info.prev);
        if (next == owner)
            SetOwnerLink(owner, info, info.last, prev);
        else
            LinkAt(next, info.prev) = prev;
        LinkAt(member, info.prev) = nullptr;
    } else if (OwnerLink(owner, info, info.first) == member) {
        prev = owner;
    } else {
        prev = OwnerLink(owner, info, info.first);
        while (LinkAt(prev, info.next) != member) {
            assert(prev != owner); // the member is not in this owner's chain
            prev = LinkAt(prev, info.next);
        }
    }
    if (prev != owner) {
        LinkAt(prev, info.next) = next;
    } else if (next == owner) {
        SetOwnerLink(owner, info, info.first, nullptr);
        if (info.doubly_linked) SetOwnerLink(owner, info, info.last, nullptr);
    } else {
        SetOwnerLink(owner, info, info.first, next);
    }
    LinkAt(member, info.next) = nullptr;
    if (info.owner_stored) LinkAt(member, info.owner) = nullptr;
}

Record* RecWalkToOwner(int rel, const Record* member) {
    assert(IsValidRelation(rel) && IsMember(rel, member));
    const RelationInfo& info = g_relations[rel];
    Record* r = LinkAt(member, info.next);
    while (r != nullptr && r->tag != info.owner_type)
        r = LinkAt(r, info.next);
    return r;
}

Record* RecGetNthMember(int rel, int n, const Record* owner) {
    assert(IsValidRelation(rel) && IsOwner(rel, owner));
    const RelationInfo& info = g_relations[rel];
    if (n < 1) return nullptr;
    if (info.doubly_linked) {
        Record* r = OwnerLink(owner, info, info.last);
        for (int i = 1; r != nullptr && r != owner; ++i) {
            if (i == n) return r;
            r = LinkAt(r, info.prev);
        }
        return nullptr;
    }
    Record* first = OwnerLink(owner, info, info.first);
    if (first == nullptr) return nullptr;
    int count = 0;
    for (Record* r = first; r != owner; r = LinkAt(r, info.next))
        ++count;
    if (n > count) return nullptr;
    Record* r = first;
    for (int i = 1; i < count - n + 1; ++i)
        r = LinkAt(r, info.next);
    return r;
}

} // namespace vesk
