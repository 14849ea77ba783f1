// The attribute items of symbols read back: which item kind holds a graphic attribute code and
// the value in force at an item.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// The attribute item kind (642 to 664) that holds the code; 0 for a code without one.
int GetAttributeItemCode(int code);

// Gives the value of a graphic attribute code (1000 to 1017, the separator and the interline
// spacing) to the attribute item when the item is of the code's kind; false when it is not.
bool SetAttributeItemValue(Record* item, int code, const AttrListValue& value);

// The value the code has at the item: the nearest attribute item of the code's kind before it
// in drawing order. The record is left untouched when there is none.
void GetItemAttributeInForce(Record* item, int code, FEventParameter& value);

} // namespace vesk
