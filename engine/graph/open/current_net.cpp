// FSetCurrentNet and FGetCurrentNet: the net that creation operations work in by default.
#include "store/call_frame.h"
#include "store/registry.h"
#include "vesk/vesk.h"

using namespace vesk;

extern "C" VESK_API void FSetCurrentNet(void* net) {
    RunExport(u"FSetCurrentNet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // Any live net, being deleted or not.
        f.Check(IsRecordOfType(T_RESEAU, net), FERR_NO_SUCH_NETWORK);
        if (f.Rejected()) return;
        f.Journal({JournalObject(net)});
        SetCurrentNet(static_cast<Record*>(net));
    });
}

extern "C" VESK_API void* FGetCurrentNet() {
    return RunExport<void*>(u"FGetCurrentNet", nullptr, [](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        return GetCurrentNet();
    });
}
