/*
 * Links records into and out of their type's circular list, newest first, keeping the creation
 * serials of type_order.cpp in step. A doubly linked type has its back link in the record, a
 * singly linked one in the slab's side words, so removal finds both neighbours without a walk.
 */
#include "store/type_list.h"

#include "store/registry.h"
#include "store/type_order.h"

namespace vesk {

void RecAddToTypeList(int type, Record* r) {
    assert(IsValidType(type) && g_types[type].list != ListForm::None && r != nullptr);
    const TypeInfo& info = g_types[type];
    assert(LinkAt(r, info.list_next) == nullptr); // already in the list
    r->tag = type;
    // Must come before r is linked: when serials run out this renumbers the list by walking it,
    // counting down from the number of serials held, which does not include r yet.
    TypeOrderAddNewest(type, r);
    Record* head = info.head;
    Record* first = LinkAt(head, info.list_next);
    // An empty list (never used, or emptied back to the head) has the head as old first.
    if (first == nullptr) first = head;
    LinkAt(r, info.list_next) = first;
    LinkAt(head, info.list_next) = r;
    if (info.list == ListForm::Double) {
        LinkAt(first, info.list_prev) = r;
        LinkAt(r, info.list_prev) = head;
    } else {
        // The head is a static record outside the slabs and has no side words to write.
        if (first != head) RecSideWords(first)[kSidePrevious] = EncodeLink(r);
        RecSideWords(r)[kSidePrevious] = EncodeLink(head);
    }
}

void RecUnlinkAndFree(int type, Record* r) {
    assert(IsValidType(type) && g_types[type].list != ListForm::None && r != nullptr);
    assert(r->tag == type);
    const TypeInfo& info = g_types[type];
    Record* next = LinkAt(r, info.list_next);
    assert(next != nullptr); // not in the list
    Record* prev;
    if (info.list == ListForm::Double) {
        prev = LinkAt(r, info.list_prev);
        LinkAt(next, info.list_prev) = prev;
    } else {
        prev = DecodeLink(RecSideWords(r)[kSidePrevious]);
        if (next != info.head) RecSideWords(next)[kSidePrevious] = EncodeLink(prev);
    }
    LinkAt(prev, info.list_next) = next;
    TypeOrderRemove(type, r);
    RecFree(r);
}

Record* RecFirstOfType(int type) {
    assert(IsValidType(type) && g_types[type].list != ListForm::None);
    Record* head = g_types[type].head;
    Record* first = LinkAt(head, g_types[type].list_next);
    // A list never used gives null here already; an emptied one links the head to itself.
    return first == head ? nullptr : first;
}

} // namespace vesk
