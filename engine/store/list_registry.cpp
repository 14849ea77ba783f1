/*
 * Keeps the addresses of live list headers in one set, which creation fills, deletion empties and
 * the validity check searches.
 */
#include "store/list_registry.h"

#include "store/result_list.h"

#include <unordered_set>

namespace vesk {
namespace {

std::unordered_set<const FObjectList*>& LiveLists() {
    static std::unordered_set<const FObjectList*> lists;
    return lists;
}

} // namespace

FObjectList* NewObjectList() {
    auto* list = new FObjectList{kObjectListTag, 0, nullptr, nullptr};
    LiveLists().insert(list);
    return list;
}

bool IsObjectList(const void* p) {
    if (p == nullptr) return false;
    const auto& lists = LiveLists();
    // The address lookup comes first, so an unknown pointer is never dereferenced.
    return lists.find(static_cast<const FObjectList*>(p)) != lists.end() &&
           static_cast<const FObjectList*>(p)->tag == kObjectListTag;
}

void DeleteObjectList(FObjectList* list) {
    if (list == nullptr) return;
    FreeResultList(reinterpret_cast<ResultCell*>(list->first));
    // An address left in the set would let IsObjectList read a freed header.
    LiveLists().erase(list);
    list->tag = 0;
    delete list;
}

} // namespace vesk
