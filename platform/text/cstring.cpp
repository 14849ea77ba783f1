/*
 * Measures, orders, copies and frees UTF-16 strings by scanning to the zero unit, so any non-null
 * input must be terminated.
 */
#include "platform/text/cstring.h"

#include <cstdlib>
#include <cstring>

namespace vesk::text {

std::size_t StringLength(const char16_t* s) {
    if (s == nullptr) return 0;
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

int CompareStrings(const char16_t* a, const char16_t* b) {
    static constexpr char16_t empty[] = u"";
    if (a == nullptr) a = empty;
    if (b == nullptr) b = empty;
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        // The units are equal here, so a zero ends both strings; a shorter prefix has already
        // returned -1 or 1.
        if (*a == 0) return 0;
    }
}

char16_t* DuplicateString(const char16_t* s) {
    if (s == nullptr) return nullptr;
    // One extra unit covers the terminating zero.
    const std::size_t bytes = (StringLength(s) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (copy != nullptr) std::memcpy(copy, s, bytes);
    return copy;
}

void FreeString(char16_t* s) {
    std::free(s);
}

} // namespace vesk::text
