// Printing: a printer DC on a PDF file, made from the print dialog's settings.
#pragma once

#include "platform/gdi/types.h"
#include "platform/win/ui_services.h"

#include <filesystem>
#include <string>

namespace vesk::gdi {

// The print dialog of platform/win returns these settings; a printer DC is made from them.
using PrintSettings = win::PrinterSettings;

// Device units are 1/600 inch; HORZSIZE/VERTSIZE give the printable area.
HDC CreatePrinterDC(const PrintSettings& settings);
struct DocInfo {
    std::u16string docName = u"VESK";
    std::u16string output; // "FILE:" or a path overrides the settings' output
};
int StartDoc(HDC dc, const DocInfo& info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);

} // namespace vesk::gdi
