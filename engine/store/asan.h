// Whether AddressSanitizer is on, for the store's own allocators: they poison what they hold free
// so that a stale pointer into a freed place is caught as it would be in a heap block.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VESK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_ASAN 1
#endif
#endif

#ifdef VESK_ASAN
#include <sanitizer/asan_interface.h>
#endif
