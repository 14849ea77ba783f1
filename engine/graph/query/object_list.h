// Object lists: the interface's one collection type, a header around result-list cells. The
// list owns its cells, never the values in them.
#pragma once

#include "store/list_registry.h"
#include "store/result_list.h"
#include "vesk/types.h"

namespace vesk {

// A list around a chain built by prepending: its first cell is the last value prepended, so a
// walk of a newest-first chain comes out oldest first. Null for an empty chain.
FObjectList* WrapResultList(ResultCell* chain);
// Appends one cell holding the value.
void AppendToObjectList(FObjectList* list, void* value);
inline ResultCell* FirstCell(const FObjectList* list) {
    return list != nullptr ? reinterpret_cast<ResultCell*>(list->first) : nullptr;
}

} // namespace vesk
