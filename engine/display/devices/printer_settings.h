// The printer chosen for printing: the settings kept from the last set-up dialog and that
// printer's device context with its page size.
#pragma once

#include <optional>

#include "platform/gdi/types.h"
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

// The printer a job draws on, kept for the next job: its device context, its page in
// millimetres and whether the user asked for a file.
struct JobPrinter {
    gdi::HDC dc = 0;
    int widthMm = 0;
    int heightMm = 0;
    bool toFile = false;
};

// Without a dialog, the kept printer, else the default printer asked silently; with one, the
// print dialog on the kept settings (the kept context is dropped first). Nothing when the
// dialog is cancelled or no context comes back.
std::optional<JobPrinter> ChooseJobPrinter(bool dialog, win::Hwnd owner);

// How a printer context is made from dialog settings: the PDF printer, or what a test installs.
using PrinterContextMaker = gdi::HDC (*)(const win::PrinterSettings&);
// Installs the maker (null: the PDF printer) and returns the previous one.
PrinterContextMaker SetPrinterContextMaker(PrinterContextMaker maker);

// Forgets the kept settings and deletes the kept device context.
void ReleasePrinterSettings();

} // namespace vesk
