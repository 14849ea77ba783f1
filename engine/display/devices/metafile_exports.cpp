// Exporting a space, and the space showing its legend, as enhanced metafiles.
#include "display/devices/metafile_export.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

using namespace vesk;

// Writes the picture of a space to a metafile and then, when a space named after its handle
// exists, that legend to a second file beside it. The legend is tried only after the first write
// returns 0, which includes a space without a window.
extern "C" VESK_API void FCreateEmfFile(void* space, const FChar* fileName) {
    RunExport(u"FCreateEmfFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space), JournalString(fileName)});
        if (fileName == nullptr || !IsRecordOfType(T_ESPACE, space)) return;
        Record* s = static_cast<Record*>(space);
        if (const int error = WriteSpaceMetafile(s, fileName); error != 0) {
            f.Report(error);
            return;
        }
        const std::u16string legendName = LegendSpaceName(s);
        void* legend = FGetObjectByName(F_SPACE_TYPE, legendName.c_str());
        // Having no legend space is not an error: the export then ends with the one file.
        if (legend == nullptr || legend == space) return;
        if (const int error =
                WriteSpaceMetafile(static_cast<Record*>(legend), LegendFileName(fileName));
            error != 0)
            f.Report(error);
    });
}
