// Zero-terminated UTF-16 strings, as the engine's records and C interface
// hold them. A null pointer is taken as the empty string.
#pragma once

#include <cstddef>

namespace vesk::text {

// Number of units before the terminating zero.
std::size_t StringLength(const char16_t* s);

// Compares code unit by code unit: negative, zero or positive.
int CompareStrings(const char16_t* a, const char16_t* b);

// A copy allocated with malloc (free it with FreeString); nullptr for nullptr
// or when memory runs out.
char16_t* DuplicateString(const char16_t* s);
void FreeString(char16_t* s);

} // namespace vesk::text
