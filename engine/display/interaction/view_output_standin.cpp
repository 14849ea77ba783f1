// WAITING FOR ITS OWNER; see the header.
#include "display/interaction/view_output_standin.h"

#include <optional>

#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"
#include "platform/win/ui_services.h"
#include "store/call_frame.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/vesk.h"

using namespace vesk;

extern "C" VESK_API void FPrint(void* /*net*/, void* space, int dialog, ...) {
    RunExport(u"FPrint", [&](CallFrame& f) {
        if (!f.Enter() || !IsRecordOfType(T_ESPACE, space)) return;
        win::PrintDialogRequest request;
        // With dialog 0, PD_RETURNDEFAULT asks for the default printer's settings without showing
        // the dialog.
        request.flags = dialog != 0 ? win::PD_RETURNDC : win::PD_RETURNDEFAULT | win::PD_RETURNDC;
        const std::optional<win::PrintDialogResult> answer = win::PrintDlg(request);
        if (!answer) return;
        const gdi::HDC dc = gdi::CreatePrinterDC(answer->settings);
        if (dc == 0) return;
        // StartDoc returns a positive job number on success; after a failure the page and document
        // calls are skipped, but the device context is still deleted below.
        if (gdi::StartDoc(dc, gdi::DocInfo{}) > 0) {
            gdi::StartPage(dc);
            gdi::EndPage(dc);
            gdi::EndDoc(dc);
        }
        // Every path that got a device context ends here, so it is released once.
        gdi::DeleteDC(dc);
    });
}
