// Finding engine objects by public type code and name or number, by type, by net and by a
// caller's predicate, and the two reverse questions (type code, net).
#pragma once

#include "vesk/vesk.h"

namespace vesk {

// The predicate of FGetObjectsByCompareFunction: non-zero keeps the object.
using ::FCompareFunction;

} // namespace vesk
