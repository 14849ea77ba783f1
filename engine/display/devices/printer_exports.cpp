// Choosing the printer and reading its page size from outside the engine.
#include "display/devices/printer_settings.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

using namespace vesk;

// The dialog is the caller's own UI: no checks and no journal line.
extern "C" VESK_API int FPrintSetup() {
    RunExport(u"FPrintSetup", [](CallFrame&) { RunPrintSetup(); });
    return 1;
}

extern "C" VESK_API int FGetPrintableArea(int* width, int* height) {
    return RunExport(u"FGetPrintableArea", 0, [&](CallFrame& f) {
        if (!f.Enter()) return 0;
        GetPrinterPrintableArea(width, height);
        return 1;
    });
}
