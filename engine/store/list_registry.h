// Object list headers and the registry of the live ones: a list is a handle like a record,
// valid only while the engine that made it has not freed it, so that neither the exports nor
// the journal ever read a block that is no list.
#pragma once

#include "vesk/types.h"

namespace vesk {

inline constexpr int kObjectListTag = 3005;

// A new empty list, known to IsObjectList until it is deleted.
FObjectList* NewObjectList();
// Whether p is a live list handed out by the engine. Nothing is read from p otherwise.
bool IsObjectList(const void* p);
// Frees the cells and the header; null does nothing.
void DeleteObjectList(FObjectList* list);

} // namespace vesk
