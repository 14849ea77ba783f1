// WAITING FOR THEIR OWNERS; see the header.
#include "display/interaction/view_output_standin.h"

#include <filesystem>
#include <optional>

#include "display/devices/device_dispatch.h"
#include "display/devices/window_device.h"
#include "display/interaction/space_redraw.h"
#include "display/render/background_images.h"
#include "display/spaces/space_slots.h"
#include "graph/graphic_status_chain.h"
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
        request.flags = dialog != 0 ? win::PD_RETURNDC : win::PD_RETURNDEFAULT | win::PD_RETURNDC;
        const std::optional<win::PrintDialogResult> answer = win::PrintDlg(request);
        if (!answer) return;
        const gdi::HDC dc = gdi::CreatePrinterDC(answer->settings);
        if (dc == 0) return;
        if (gdi::StartDoc(dc, gdi::DocInfo{}) > 0) {
            gdi::StartPage(dc);
            gdi::EndPage(dc);
            gdi::EndDoc(dc);
        }
        gdi::DeleteDC(dc);
    });
}

extern "C" VESK_API void FCopyToClipboard(int window, FObjectList* /*list*/, int /*mode*/) {
    RunExport(u"FCopyToClipboard", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* space = static_cast<Record*>(FGetSpaceAssociatedWithWindow(window));
        if (!IsRecordOfType(T_ESPACE, space)) return;
        const SpaceSlot* slot = SlotOfSpace(space);
        if (slot == nullptr) return;
        const SpaceRect& w = slot->window;
        const int selector = GetDeviceSelector();
        SetDeviceSelector(kWindowDevice);
        BeginDeviceDrawing(space);
        EndDeviceDrawing(space);
        BeginMetafile(space, window, std::filesystem::path(), w[0], w[2], w[1], w[3]);
        ComputeSpaceProjection(space);
        CopyMetafileToClipboard(space, std::filesystem::path());
        SetDeviceSelector(selector);
    });
}
