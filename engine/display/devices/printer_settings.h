// The printer chosen for printing: the settings kept from the last set-up dialog and that
// printer's device context with its page size.
#pragma once

#include "platform/win/ui_services.h"

namespace vesk {

// Fresh print-dialog settings: no owner, no flags, the default printer's description.
win::PrintDialogRequest InitPrintDialogSettings();

// Shows the set-up form of the print dialog with the settings kept from the last one; a
// cancel changes nothing, an answer replaces the kept settings and printer device context.
void RunPrintSetup();

// Page width and height in millimetres of the chosen printer, else of the default printer
// (asked without a dialog); 0 and 0 when there is none. Null outputs are skipped.
void GetPrinterPrintableArea(int* width, int* height);

// Forgets the kept settings and deletes the kept device context.
void ReleasePrinterSettings();

} // namespace vesk
