// Global lists of all records of a type, circular through the type's static head record.
#pragma once

#include "store/record.h"

namespace vesk {

// Puts a new record at the front of its type's list and writes its tag.
void RecAddToTypeList(int type, Record* r);
// Takes the record out of its type's list, clears its tag and releases it.
void RecUnlinkAndFree(int type, Record* r);
// The newest record of the type, null when the list is empty.
Record* RecFirstOfType(int type);

} // namespace vesk
