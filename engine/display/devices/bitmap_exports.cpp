// Writing what a space's window shows as a BMP file, and its legend's beside it.
#include <string>
#include <string_view>

#include "display/devices/bitmap_file.h"
#include "display/legend/legend_window.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {

std::u16string LegendBitmapName(std::u16string_view file) {
    constexpr std::u16string_view kSuffix = u"_Legend.bmp";
    // The last four characters give way to the suffix, whatever they are; a shorter name keeps
    // all of its own.
    std::u16string name(file.size() >= 4 ? file.substr(0, file.size() - 4) : file);
    name += kSuffix;
    return name;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCreateBmpFile(void* space, const FChar* fileName) {
    RunExport(u"FCreateBmpFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space), JournalString(fileName)});
        if (!IsRecordOfType(T_ESPACE, space)) return;
        Record* s = static_cast<Record*>(space);
        const std::u16string_view name = fileName != nullptr ? fileName : u"";
        if (WriteSpaceBitmapFile(s, name) != 0) {
            f.Report(FERR_IO);
            return;
        }
        // The legend's picture is a bonus: its failure is not reported.
        if (Record* legend = FindLegendParts(s).space)
            WriteSpaceBitmapFile(legend, LegendBitmapName(name));
    });
}
