/* What a user library must export to be called by a model's user command.

   The library lives in one of the plug-in folders the session file lists and
   exports one descriptor, VESK_USER_LIBRARY_DESCRIPTOR, that names the
   functions a model may call. Only those functions are ever called, and only
   when the descriptor carries the magic number and the interface version
   below; a library without it is refused.

   A function receives the arguments the model asked for: joined as one text
   "value1,value2," (null when the command lists none), and as an array of
   count separate texts, so that a value holding a comma cannot shift the
   others. Texts are UTF-16, null-terminated and live during the call only.

   Example:
       static void Hello(const char16_t* joined, const char16_t* const* values, int count);
       static const VeskUserFunction functions[] = {{"Hello", &Hello}};
       extern "C" const VeskUserLibrary VESK_USER_LIBRARY_DESCRIPTOR = {
           VESK_USER_LIBRARY_MAGIC, VESK_USER_LIBRARY_VERSION, 1, functions};
*/
#ifndef CVO_USER_LIBRARY_H
#define CVO_USER_LIBRARY_H

#include <stdint.h>

#define VESK_USER_LIBRARY_MAGIC 0x56555352u /* "VUSR" */
#define VESK_USER_LIBRARY_VERSION 1u
#define VESK_USER_LIBRARY_DESCRIPTOR vesk_user_library_descriptor
#define VESK_USER_LIBRARY_DESCRIPTOR_NAME "vesk_user_library_descriptor"

#ifdef __cplusplus
extern "C" {
typedef char16_t VeskUserChar;
#else
typedef uint_least16_t VeskUserChar;
#endif

typedef void (*VeskUserFunctionPointer)(const VeskUserChar* joined,
                                        const VeskUserChar* const* values, int count);

typedef struct VeskUserFunction {
    const char* name; /* matched exactly */
    VeskUserFunctionPointer function;
} VeskUserFunction;

typedef struct VeskUserLibrary {
    uint32_t magic;   /* VESK_USER_LIBRARY_MAGIC */
    uint32_t version; /* VESK_USER_LIBRARY_VERSION */
    int32_t count;    /* entries of functions */
    const VeskUserFunction* functions;
} VeskUserLibrary;

#ifdef __cplusplus
}
#endif

#endif
