// Finding engine objects by public type code and name or number, by type, by net and by a
// caller's predicate, and the two reverse questions (type code, net).
#pragma once

#include <cstdint>

#include "vesk/vesk.h"

namespace vesk {

// The predicate of FGetObjectsByCompareFunction: non-zero keeps the object.
using ::FCompareFunction;

// FGetObjectByName and FGetObjectByNumber without their frame, for the engine's own readers
// (the name is not null).
void* FindObjectByName(int code, const char16_t* name);
void* FindObjectByNumber(int code, std::int32_t number);

} // namespace vesk
