/*
 * Builds, searches and frees singly linked cells made with new. Functions that can change the
 * front return the new head, which the caller must keep in place of its old pointer.
 */
#include "store/result_list.h"

namespace vesk {

ResultCell* PrependResult(void* value, ResultCell* list) {
    return new ResultCell{value, list};
}

bool ResultListContains(const void* value, const ResultCell* list) {
    for (; list != nullptr; list = list->next)
        if (list->value == value) return true;
    return false;
}

void FreeResultList(ResultCell* list) {
    while (list != nullptr) {
        // Read before the cell holding it is deleted.
        ResultCell* next = list->next;
        delete list;
        list = next;
    }
}

ResultCell* AppendResultList(ResultCell* first, ResultCell* second) {
    if (first == nullptr) return second;
    ResultCell* last = first;
    while (last->next != nullptr)
        last = last->next;
    // The second list's cells are linked in, not copied, so they must not be freed separately
    // afterwards.
    last->next = second;
    return first;
}

ResultCell* RemoveFromResultList(const void* value, ResultCell* list, int* removed) {
    *removed = 0;
    // Walking the address of each link lets the first cell be removed like any other.
    for (ResultCell** link = &list; *link != nullptr; link = &(*link)->next) {
        if ((*link)->value != value) continue;
        ResultCell* cell = *link;
        *link = cell->next;
        delete cell;
        *removed = 1;
        break;
    }
    return list;
}

ResultCell* MakeResultList(std::initializer_list<void*> values) {
    ResultCell* list = nullptr;
    for (void* v : values) {
        if (v == nullptr) break;
        list = PrependResult(v, list);
    }
    return list;
}

} // namespace vesk
