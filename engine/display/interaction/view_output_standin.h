// WAITING FOR ITS OWNER: the least of printing that the view commands call. The printing
// export replaces this body and declaration.
#pragma once

#include "vesk/types.h"

// One PDF page through the printer chosen in the print dialog (shown when dialog is not 0;
// a cancel prints nothing); the code list closed by 0 is read for nothing yet.
VESK_EXTERN_C VESK_API void FPrint(void* net, void* space, int dialog, ...);
