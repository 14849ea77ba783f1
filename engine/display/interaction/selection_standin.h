// WAITING FOR ITS OWNER: the least of the selection exports that the layout toolkit and the
// view commands call. The display cycle's selection replaces these bodies and declarations.
#pragma once

#include "vesk/types.h"

VESK_EXTERN_C VESK_API void FSelectObject(void* object, void* space);
VESK_EXTERN_C VESK_API void FUnselectObject(void* object, void* space);
VESK_EXTERN_C VESK_API FObjectList* FGetSelectedObjects(void* space, int type);
