/*
 * Keeps the printer the user chose, with its settings, device context and paper size, in one
 * static record for as long as the program needs it. Print jobs borrow the context from here, and
 * a job without a dialog reuses the one already held or falls back to the default printer.
 * Replacing or releasing the choice deletes the old context, so a borrowed handle must not be used
 * after that.
 */
#include "display/devices/printer_settings.h"

#include <optional>
#include <utility>

#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"

namespace vesk {
namespace {

// The sizes belong to the context and are refreshed with it. The settings can outlast it and then
// fill in the next dialog.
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

PrinterContextMaker& Maker() {
    static PrinterContextMaker maker = nullptr;
    return maker;
}

// A maker that has been set replaces the GDI call; null means the GDI call is used.
gdi::HDC MakePrinterContext(const win::PrinterSettings& settings) {
    return Maker() != nullptr ? Maker()(settings) : gdi::CreatePrinterDC(settings);
}

void Keep(ChosenPrinter& c, gdi::HDC dc) {
    c.widthMm = gdi::GetDeviceCaps(dc, gdi::HORZSIZE);
    c.heightMm = gdi::GetDeviceCaps(dc, gdi::VERTSIZE);
    // The test for the same handle keeps the context that is about to be stored from being
    // deleted.
    if (c.dc != 0 && c.dc != dc) gdi::DeleteDC(c.dc);
    c.dc = dc;
}

} // namespace

// Returns the previous maker, so that the caller can put it back.
PrinterContextMaker SetPrinterContextMaker(PrinterContextMaker maker) {
    return std::exchange(Maker(), maker);
}

win::PrintDialogRequest InitPrintDialogSettings() {
    win::PrintDialogRequest request;
    request.flags = win::PD_RETURNDC | win::PD_NOPAGENUMS | win::PD_NOSELECTION |
                    win::PD_USEDEVMODECOPIESANDCOLLATE;
    return request;
}

// The context in the result stays owned by the static record, and the caller must not delete it.
std::optional<JobPrinter> ChooseJobPrinter(bool dialog, win::Hwnd owner) {
    ChosenPrinter& c = Chosen();
    bool toFile = false;
    if (!dialog && c.dc != 0) return JobPrinter{c.dc, c.widthMm, c.heightMm, false};
    win::PrintDialogRequest request = InitPrintDialogSettings();
    if (dialog) {
        // The old context goes before the dialog opens. After a cancelled dialog none is held, and
        // the next job without a dialog asks for the default printer.
        if (c.dc != 0) gdi::DeleteDC(c.dc);
        c.dc = 0;
        request.owner = owner;
        if (c.settings) request.settings = *c.settings;
    } else {
        request.flags |= win::PD_RETURNDEFAULT;
    }
    const std::optional<win::PrintDialogResult> answer = win::PrintDlg(request);
    if (!answer) return std::nullopt;
    const gdi::HDC dc = MakePrinterContext(answer->settings);
    // The new settings are stored only once a context could be made from them.
    if (dc == 0) return std::nullopt;
    c.settings = answer->settings;
    toFile = (answer->flags & win::PD_PRINTTOFILE) != 0;
    Keep(c, dc);
    return JobPrinter{c.dc, c.widthMm, c.heightMm, toFile};
}

void RunPrintSetup() {
    ChosenPrinter& c = Chosen();
    win::PrintDialogRequest request = InitPrintDialogSettings();
    if (c.settings) request.settings = *c.settings;
    request.flags |= win::PD_PRINTSETUP;
    const std::optional<win::PrintDialogResult> answer = win::PrintDlg(request);
    // Cancelling leaves the earlier choice as it was.
    if (!answer) return;
    c.settings = answer->settings;
    if (const gdi::HDC dc = MakePrinterContext(answer->settings)) Keep(c, dc);
}

void GetPrinterPrintableArea(int* width, int* height) {
    const ChosenPrinter& c = Chosen();
    int w = c.widthMm, h = c.heightMm;
    // With no printer held, the default one is measured through a temporary context and not
    // remembered. If it cannot be had, both sizes are 0.
    if (c.dc == 0) {
        w = h = 0;
        win::PrintDialogRequest request = InitPrintDialogSettings();
        request.flags |= win::PD_RETURNDEFAULT;
        if (const auto answer = win::PrintDlg(request)) {
            if (const gdi::HDC dc = MakePrinterContext(answer->settings)) {
                w = gdi::GetDeviceCaps(dc, gdi::HORZSIZE);
                h = gdi::GetDeviceCaps(dc, gdi::VERTSIZE);
                gdi::DeleteDC(dc);
            }
        }
    }
    // Either pointer may be null when the caller wants only one size.
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

void ReleasePrinterSettings() {
    ChosenPrinter& c = Chosen();
    if (c.dc != 0) gdi::DeleteDC(c.dc);
    // Also forgets the settings, so the next dialog opens without them.
    c = ChosenPrinter{};
}

} // namespace vesk
