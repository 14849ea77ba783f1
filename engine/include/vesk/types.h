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

/* The caller's error callback: told the code of every reported error. */
typedef void (*FErrorCallback)(int code);

/* Object list: a header around a chain of cells. The engine owns it; the
   caller walks it and releases it with FDeleteList. */
typedef struct FListCell {
    void* value; /* an object handle */
    struct FListCell* next;
} FListCell;

typedef struct FObjectList {
    int32_t tag; /* 3005 */
    int32_t count;
    FListCell* first;
    FListCell* last;
} FObjectList;

/* One element of an attribute list handed to UJournal as an array.

   On a 64-bit process an attribute list cannot be passed as "a pointer to
   the first code": variadic ints, doubles and pointers travel in different
   registers and have different widths. UJournal therefore takes the list as
   an array of 8-byte slots, one slot per element, in list order:

     - a code, an int, a colour, a mode or a count:  .i
     - a 16-bit character (FSeparator):              .i
     - a double (one slot, not two words):            .d
     - a string:                                      .s
     - an object, an object list or an array:         .p

   A code is followed by as many slots as it has values (FAttributeCodes in
   vesk/codes.h gives the form of each): FLineWidth takes one .d slot,
   FPoint two .d slots, FLinkPointsArray a count in .i and then the array of
   2 * count doubles in .p. The list ends with a slot whose .i is 0. */
typedef union FAttrSlot {
    int32_t i;
    double d;
    const FChar* s;
    const void* p;
} FAttrSlot;

/* One parameter of an engine action: handed to FSendEvent (an array of
   them) and read back with FGetActionParameter. Natural C layout; the field
   order is the interface's. */
typedef struct FEventParameter {
    int32_t kind;        /* FEventParameterKind */
    int32_t integer;     /* kind 1 */
    double real;         /* kind 2 */
    const FChar* text;   /* kind 3 */
    void* object;        /* kind 4 */
    uint32_t shortValue; /* kind 5, a 16-bit value */
    FObjectList* list;   /* kind 7 */
    void* pointer;       /* kind 6 */
    int32_t spare;
} FEventParameter;

/* What was found under a point: the object, the part of it hit and its
   relatives. Nothing found: type -1, part -1, part number -1, parent type
   -1, every handle null. */
typedef struct FPickResult {
    int32_t type;
    void* object;
    int32_t part;
    int32_t partNumber;
    void* net;
    void* ownerRecord;
    int32_t parentType;
    void* parent;
    void* related[3];
    FChar symbolName[64];
    FChar subsymbolName[64];
    int32_t handle;
} FPickResult;

/* The record handed to every event procedure. It lives only during the
   call: a procedure copies what it keeps. */
typedef struct FEventBlock {
    int32_t kind;   /* FEventKind; 0 for a message that makes no event */
    int32_t window; /* engine window reference number, -1 when none */
    void* net;      /* an engine action posted to a net: that net */
    void* space;
    double x;
    double y;
    uint32_t windowHandle; /* 0 for the hidden engine window */
    int32_t pixelX;
    int32_t pixelY;
    int32_t button;
    int32_t state;
    int32_t key;
    int32_t character;
    uint32_t time;
    int32_t rectangle[4]; /* left, top, width, height; -1 when none */
    int32_t picked;
    FPickResult pick;
    int32_t action; /* engine action: its code */
    int32_t serial; /* engine action: its serial number */
    int32_t reserved;
} FEventBlock;

/* An event procedure: called with the event and the datum given at its
   registration. What it returns is not used. */
typedef int (*FEventProcedure)(FEventBlock* block, void* datum);

/* One graphic effect of a filter entry, as FGetFilterGraphicEffects lists
   them (released with FFree). Kind 1 integer, 2 double, 3 symbol (its name),
   4 pattern model, 5 character, 0 for a code without value kind. The
   strings point into the engine's records and stay valid while the effect
   exists. */
typedef struct FFilterGraphicEffect {
    const FChar* symbolName;    /* empty for a whole-object effect */
    const FChar* subsymbolName; /* empty for a whole-object effect */
    int32_t code;
    int32_t kind;
    int32_t integer;
    double real;
    const FChar* symbol;
    void* patternModel;
    uint16_t character;
    void* legend; /* null for the default legend */
} FFilterGraphicEffect;

#endif
