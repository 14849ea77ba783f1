// Record allocation and the live-record registry that stands in for memory probing: a handle
// is valid when the registry holds it and its tag matches. Nothing reads memory the store
// does not own.
#pragma once

#include <cstddef>

#include "store/record.h"

namespace vesk {

// A zero-filled record of the type's size with its tag written, registered as live.
Record* RecAllocate(int type);

// Unregisters and releases a record that is in no type list: clears its tag first. Owned
// texts are the caller's to free beforehand.
void RecFree(Record* r);

// The tag of p when p is a live record handed out by RecAllocate, else 0.
int RecRegisteredType(const void* p);

inline bool IsRecordOfType(int type, const void* p) {
    assert(IsValidType(type));
    return RecRegisteredType(p) == type;
}

struct StoreMemory {
    std::size_t live_records;   // graphics owed to a space included (record.h)
    std::size_t slab_bytes;     // slabs in use, headers and unused slots included, and the
                                // chunks of rare-fields blocks
    std::size_t reserved_bytes; // memory committed for records (slabs and type-list heads)
    std::size_t registry_bytes;
    std::size_t order_bytes; // the type lists' creation-order sets
    std::size_t text_bytes;  // the chunks of short texts (record_text.h)
};
StoreMemory GetStoreMemory();

} // namespace vesk
