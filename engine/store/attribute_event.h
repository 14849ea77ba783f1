// The attribute actions 132 to 137: one engine action per (code, value) pair of an attribute
// list, posted to the net the object belongs to.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// The part of the list that is announced: from just after the start marker (the whole list
// without one) to just before the stop marker (the end without one).
struct AttributeEventPart {
    int start = 0;
    int stop = 0;
};

// Posts, for each accepted code with a value, the action code with the parameters: no value,
// the object, then the second object (132, 134) or the item number (135), the attribute code
// and its first value. The target is the object's net: for 134 the second object's. Codes that
// only place or bind the object are not its attributes and are not announced. Callers test the
// event mask first.
void PostAttributeEvent(int code, Record* object, Record* second, int item, const AttrList& list,
                        AttributeEventPart part = {});

} // namespace vesk
