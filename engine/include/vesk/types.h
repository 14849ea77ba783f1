/* Basic types of the engine's C interface. */
#ifndef VESK_TYPES_H
#define VESK_TYPES_H

#include <stdint.h>

#if defined(VESK_BUILDING_ENGINE)
#define VESK_API __attribute__((visibility("default")))
#else
#define VESK_API
#endif

#ifdef __cplusplus
#define VESK_EXTERN_C extern "C"
#else
#define VESK_EXTERN_C
#endif

#ifdef __cplusplus
typedef char16_t FChar; /* one UTF-16 code unit */
#else
typedef uint_least16_t FChar;
#endif

/* Engine version number reported by the open call. */
#define VESK_VERSION 610

#endif
