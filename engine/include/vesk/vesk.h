/* The engine's flat C interface. */
#ifndef VESK_VESK_H
#define VESK_VESK_H

#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/types.h"

/* ---- Errors and journal ---- */

/* The code of the last reported error (vesk/errors.h); 0 when the last call
   that tested its arguments passed them. */
#ifdef __cplusplus
extern "C" {
#endif
extern VESK_API int FErrorCode;
#ifdef __cplusplus
}
#endif

/* The text of an error code: "Unknown error number..." for a code without
   one. The text belongs to the engine; the caller must not free it. */
VESK_EXTERN_C VESK_API const FChar* FGetErrorMessage(int code);

/* Writes one line to the call journal: the function name, the typed
   arguments, then the attribute list, e.g.
       FCreateNode(12.50,30.00,FLineColor,3,0)
   attributes is null or an array of FAttrSlot closed by a code 0 (see
   vesk/types.h for the slot format). The typed arguments follow as
   (kind, value) pairs closed by kind 0, with the kinds of FJournalKind
   (vesk/codes.h): UJournal(u"FMoveNode", NULL, F_JOURNAL_OBJECT, node,
   F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_DOUBLE, 2.0, F_JOURNAL_END). Pass doubles
   as double and kind 5 characters as int. Does nothing when no journal file
   is open. */
VESK_EXTERN_C VESK_API void UJournal(const FChar* functionName, const FAttrSlot* attributes, ...);

/* ---- Engine open and close ---- */

/* Opens the engine, reading the parameter file when a name is given (null:
   built-in defaults). Returns 610 (VESK_VERSION) when the engine is open;
   -1 with FErrorCode 100 when it already was, 101 when the file cannot be
   opened, 102 when it does not follow its grammar. A failed open leaves the
   engine closed. */
VESK_EXTERN_C VESK_API int FOpenVesk(const FChar* parameterFile);

/* Deletes everything the engine holds and closes its files; every handle
   becomes invalid and the default groups below read null. */
VESK_EXTERN_C VESK_API void FCloseVesk(void);

/* The net that creation operations use by default; null when none. */
VESK_EXTERN_C VESK_API void FSetCurrentNet(void* net);
VESK_EXTERN_C VESK_API void* FGetCurrentNet(void);

/* Releases a block the engine allocated for the caller (point arrays and
   the like). */
VESK_EXTERN_C VESK_API void FFree(void* block);

/* The predefined groups of the open engine: nodes, links, drawings and the
   default flag model. Null while the engine is closed. */
#ifdef __cplusplus
extern "C" {
#endif
extern VESK_API void* FDefaultNodeGroup;
extern VESK_API void* FDefaultLinkGroup;
extern VESK_API void* FDefaultDrawingGroup;
extern VESK_API void* FDefaultFlagModel;
#ifdef __cplusplus
}
#endif

/* ---- Engine defaults and the parameter file ---- */

/* Sets engine defaults from (code, value...) pairs closed by 0, e.g.
   FSetVeskDefault(FLineColor, 5, FLineWidth, 2.0, 0). Pass doubles as
   double. Works whether or not the engine is open. */
VESK_EXTERN_C VESK_API void FSetVeskDefault(int code, ...);

/* Reads one engine default into *value (kind 1 int, 2 double, 3 string
   owned by the engine, 5 character; -1 none). 1 when answered, else 0. */
VESK_EXTERN_C VESK_API int FGetVeskDefault(int code, FEventParameter* value);

/* Writes the current settings as a parameter file; with a null name, to
   the parameter file the engine was opened with (nothing without one). */
VESK_EXTERN_C VESK_API void FSaveParameterFile(const FChar* fileName);

/* ---- Engine windows ---- */

/* The window procedure of the engine's windows: turns the engine message
   (1024 unless engine default FVeskEventNumber changed it; first parameter
   the action code, second its serial number) back into the engine action
   and dispatches it to the event procedures. */
VESK_EXTERN_C VESK_API intptr_t VeskWindowProc(uint32_t hwnd, uint32_t message, uintptr_t w,
                                               intptr_t l);

#endif
