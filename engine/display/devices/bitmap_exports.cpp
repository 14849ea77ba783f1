// Writing what a space's window shows as a BMP file.
#include "display/devices/bitmap_file.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

using namespace vesk;

extern "C" VESK_API void FCreateBmpFile(void* space, const FChar* fileName) {
    RunExport(u"FCreateBmpFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space), JournalString(fileName)});
        if (!IsRecordOfType(T_ESPACE, space)) return;
        const std::u16string_view name = fileName != nullptr ? fileName : u"";
        if (WriteSpaceBitmapFile(static_cast<Record*>(space), name) != 0) f.Report(FERR_IO);
    });
}
