// WAITING FOR THEIR OWNERS: the least of the display and output exports that the view
// commands call: printing a space and copying it to the clipboard. The owners'
// versions replace these bodies and declarations.
#pragma once

#include "vesk/types.h"

// One PDF page through the printer chosen in the print dialog (shown when dialog is not 0;
// a cancel prints nothing); the code list closed by 0 is read for nothing yet.
VESK_EXTERN_C VESK_API void FPrint(void* net, void* space, int dialog, ...);
// The world window of the space shown in the window, as an enhanced metafile on the
// clipboard.
VESK_EXTERN_C VESK_API void FCopyToClipboard(int window, FObjectList* list, int mode);
