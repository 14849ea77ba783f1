// FCreateCvvFile: what a space shows, written as a vector picture through the vector-file
// device, aside and renamed over the old file only when complete.
#include <string>

#include "display/devices/device_dispatch.h"
#include "display/devices/vector_file_device.h"
#include "display/interaction/display_pass.h"
#include "display/interaction/space_redraw.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kEngineVersion = 610;

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCreateCvvFile(void* space, const FChar* fileName) {
    RunExport(u"FCreateCvvFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space)});
        // Only from the window device: a picture is never written from inside another one.
        if (!IsRecordOfType(T_ESPACE, space) || GetDeviceSelector() != kWindowDevice) return;
        Record* s = static_cast<Record*>(space);
        file::SafeSave save(text::ToOsPath(fileName != nullptr ? fileName : u""));
        if (fileName == nullptr || fileName[0] == 0 || !save.Ok()) {
            f.Check(false, FERR_IO);
            return;
        }
        std::string out;
        out.push_back(static_cast<char>(255));
        out.push_back(static_cast<char>(kEngineVersion >> 8));
        out.push_back(static_cast<char>(kEngineVersion & 0xFF));
        const GraphicAttributes kept = CurrentGraphicAttributes();
        SetVectorFileOutput(&out);
        SetDeviceSelector(kVectorFileDevice);
        // A picture needs no window: a space without one is drawn as its next display would
        // show it.
        const bool windowed = SpaceHasWindow(s);
        BeginDeviceDrawing(s);
        if (windowed)
            RedrawSpaceContents(s);
        else
            DrawSpacePicture(s);
        EndDeviceDrawing(s);
        SetDeviceSelector(kWindowDevice);
        SetVectorFileOutput(nullptr);
        CurrentGraphicAttributes() = kept;
        if (!save.Write(out) || !save.Commit()) f.Check(false, FERR_IO);
    });
}
