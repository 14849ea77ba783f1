// The engine's general-purpose value list: a chain of cells, null when empty. Cells belong to
// whoever holds the list; the values (as a rule record handles) are never owned.
#pragma once

#include <initializer_list>

namespace vesk {

struct ResultCell {
    void* value;
    ResultCell* next;
};

// A new cell holding the value in front of the list; returns the new list.
ResultCell* PrependResult(void* value, ResultCell* list);
bool ResultListContains(const void* value, const ResultCell* list);
// Frees every cell, not the values.
void FreeResultList(ResultCell* list);
// Links the second list behind the last cell of the first; the second when the first is empty.
ResultCell* AppendResultList(ResultCell* first, ResultCell* second);
// Frees the first cell holding the value; removed is set to 1 if one was, else 0.
ResultCell* RemoveFromResultList(const void* value, ResultCell* list, int* removed);
// Prepends the values up to the first null in turn, so the list holds them last first.
ResultCell* MakeResultList(std::initializer_list<void*> values);

} // namespace vesk
