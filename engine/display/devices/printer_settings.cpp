#include "display/devices/printer_settings.h"

#include <optional>

#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"

namespace vesk {
namespace {

struct ChosenPrinter {
    std::optional<win::PrinterSettings> settings;
    gdi::HDC dc = 0;
    int widthMm = 0;
    int heightMm = 0;
};

ChosenPrinter& Chosen() {
    static ChosenPrinter chosen;
    return chosen;
}

} // namespace

win::PrintDialogRequest InitPrintDialogSettings() {
    return {};
}

void RunPrintSetup() {
    ChosenPrinter& c = Chosen();
    win::PrintDialogRequest request = InitPrintDialogSettings();
    if (c.settings) request.settings = *c.settings;
    request.flags = win::PD_PRINTSETUP | win::PD_RETURNDC;
    const std::optional<win::PrintDialogResult> answer = win::PrintDlg(request);
    if (!answer) return;
    c.settings = answer->settings;
    const gdi::HDC dc = gdi::CreatePrinterDC(answer->settings);
    if (dc == 0) return;
    c.widthMm = gdi::GetDeviceCaps(dc, gdi::HORZSIZE);
    c.heightMm = gdi::GetDeviceCaps(dc, gdi::VERTSIZE);
    if (c.dc != 0) gdi::DeleteDC(c.dc);
    c.dc = dc;
}

void GetPrinterPrintableArea(int* width, int* height) {
    const ChosenPrinter& c = Chosen();
    int w = c.widthMm, h = c.heightMm;
    if (c.dc == 0) {
        w = h = 0;
        win::PrintDialogRequest request = InitPrintDialogSettings();
        request.flags = win::PD_RETURNDEFAULT | win::PD_RETURNDC;
        if (const auto answer = win::PrintDlg(request)) {
            if (const gdi::HDC dc = gdi::CreatePrinterDC(answer->settings)) {
                w = gdi::GetDeviceCaps(dc, gdi::HORZSIZE);
                h = gdi::GetDeviceCaps(dc, gdi::VERTSIZE);
                gdi::DeleteDC(dc);
            }
        }
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

void ReleasePrinterSettings() {
    ChosenPrinter& c = Chosen();
    if (c.dc != 0) gdi::DeleteDC(c.dc);
    c = ChosenPrinter{};
}

} // namespace vesk
