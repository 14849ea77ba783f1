// Recording a group's effect entry.
#pragma once

#include "store/record.h"

namespace vesk {

// The group's first effect of the code with these symbol and subsymbol names (null as empty)
// takes the value, or a new one is made: kind 2 keeps the double (integer 0), any other kind the
// integer (double 0). Returns the effect.
Record* AddGroupEffect(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                       int code, int kind, int intValue, double doubleValue);

} // namespace vesk
