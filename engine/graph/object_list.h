// Object lists: the interface's one collection type, a header around result-list cells. The
// list owns its cells, never the values in them.
#pragma once

#include "store/result_list.h"
#include "vesk/types.h"

namespace vesk {

inline constexpr int kObjectListTag = 3005;

// A new empty list, known to IsObjectList until it is deleted.
FObjectList* NewObjectList();
// A list around a chain built by prepending: its first cell is the last value prepended, so a
// walk of a newest-first chain comes out oldest first. Null for an empty chain.
FObjectList* WrapResultList(ResultCell* chain);
// Appends one cell holding the value.
void AppendToObjectList(FObjectList* list, void* value);
// Whether p is a live list handed out by the engine. Nothing is read from p otherwise.
bool IsObjectList(const void* p);
// Frees the cells and the header; null does nothing.
void DeleteObjectList(FObjectList* list);

inline ResultCell* FirstCell(const FObjectList* list) {
    return list != nullptr ? reinterpret_cast<ResultCell*>(list->first) : nullptr;
}

} // namespace vesk
