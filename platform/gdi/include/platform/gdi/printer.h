// Printing: a settings service in place of the print dialog, and a printer
// DC on a PDF file.
#pragma once

#include "platform/gdi/types.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vesk::gdi {

struct PrintSettings {
    std::u16string printerName = u"PDF";
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    // Printable area inside the paper, in millimetres.
    double marginLeftMm = 5;
    double marginTopMm = 5;
    double printableWidthMm = 200;
    double printableHeightMm = 287;
    int copies = 1;
    bool printToFile = false;
    // Where the PDF goes; empty means the document name in the current folder.
    std::filesystem::path output;
};

enum class PrintRequest { Dialog, Setup, ReturnDefault };

// Answers print requests; nullopt means cancelled.
class PrinterService {
  public:
    virtual ~PrinterService() = default;
    virtual std::optional<PrintSettings> Ask(PrintRequest request,
                                             const std::optional<PrintSettings>& current) = 0;
};

// Headless: the default A4 printer when asked for it, cancel for dialogs.
class HeadlessPrinterService : public PrinterService {
  public:
    std::optional<PrintSettings> Ask(PrintRequest request,
                                     const std::optional<PrintSettings>& current) override;
};

void SetPrinterService(std::shared_ptr<PrinterService> service);
PrinterService& GetPrinterService();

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
