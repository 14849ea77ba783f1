// FSetVeskDefault and FGetVeskDefault.
#include "graph/open/engine_defaults.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

#include <cstdarg>

using namespace vesk;

extern "C" VESK_API void FSetVeskDefault(int code, ...) {
    va_list args;
    va_start(args, code);
    // Decoded before the frame: the list must be read whatever happens next.
    AttrList list;
    try {
        list = DecodeAttrList(code, args, EngineDefaultDecodeRules());
    } catch (...) {
        va_end(args);
        ReportFrameException(u"FSetVeskDefault", true);
        return;
    }
    va_end(args);
    // Works whether or not the engine is open, and journals after its work.
    RunExport(u"FSetVeskDefault", [&](CallFrame&) { SetEngineDefaults(list); });
}

extern "C" VESK_API int FGetVeskDefault(int code, FEventParameter* out) {
    return RunExport<int>(u"FGetVeskDefault", 0, [&](CallFrame& f) {
        if (out != nullptr) ClearTypedValue(*out);
        if (!f.Enter()) return 0;
        FEventParameter value;
        if (!GetEngineDefault(code, value)) {
            if (!f.Checking()) return 1;
            f.Report(FERR_NO_SUCH_ATTRIBUTE);
            return 0;
        }
        if (out == nullptr) return 0;
        *out = value;
        return 1;
    });
}
