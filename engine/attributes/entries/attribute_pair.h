// One (code, value) pair passed as variable arguments, as the single-attribute set exports take
// it.
#pragma once

#include <cstdarg>

#include "store/attr_list.h"

namespace vesk {

// Reads the value of the code in the C type of its form: a double for a double code, a string
// for a symbol, name or notes, a pointer for a pattern model, else an int.
AttrListValue ReadAttributeValue(int code, va_list args);

// The list of the one pair, for the journal.
AttrList OneAttributePair(int code, const AttrListValue& value);

} // namespace vesk
