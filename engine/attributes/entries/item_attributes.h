// The attribute items of symbols read back: which item kind holds a graphic attribute code and
// the value in force at an item.
#pragma once

#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// The attribute item kind (642 to 664) that holds the code; 0 for a code without one.
int GetAttributeItemCode(int code);

// The value the code has at the item: the nearest attribute item of the code's kind before it
// in drawing order. The record is left untouched when there is none.
void GetItemAttributeInForce(Record* item, int code, FEventParameter& value);

} // namespace vesk
