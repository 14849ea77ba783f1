// Changing and reading colours of the colour table from outside the engine.
#include "display/colour_table.h"
#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Valid indexes run from 0 to kColorCount - 1.
bool IsColorIndex(int index) {
    return index >= 0 && index < kColorCount;
}

// A window showing the colour as its background is repainted; a space's backing of that
// colour is filled again at once.
void RefreshWindowsOfColor(int index) {
    // The walk over all window records ends on null or when it comes back to the type's head.
    Record* head = RecTypeHead(T_NUMFEN);
    for (Record* r = RecFirstOfType(T_NUMFEN); r != nullptr && r != head;
         r = RecNextOfType(T_NUMFEN, r)) {
        const int number = RecGetInt(r, A_NUMFEN_NUM);
        // The window's background and its space's backing are tested separately, so one window may
        // need both, either or neither.
        if (GetWindowBackgroundColor(number) == index) RefreshEngineWindow(number, index);
        const Record* space = RecGetOwner(R_ESPACE_NUMFEN, r);
        if (space != nullptr &&
            GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)) == index)
            FillWindowBacking(r, index);
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

// The call is journaled before the engine state is tested, so with a closed engine it is recorded
// but changes no colour.
extern "C" VESK_API void FSetRGBColor(int index, const FChar* name, double red, double green,
                                      double blue) {
    RunExport(u"FSetRGBColor", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsColorIndex(index), FERR_NO_SUCH_COLOR)) return;
        f.Journal({JournalInt(index), JournalString(name), JournalDouble(red), JournalDouble(green),
                   JournalDouble(blue)});
        // The index is tested again so that, whatever Check answered, nothing out of range reaches
        // the colour table.
        if (!IsColorIndex(index) || !IsEngineOpen()) return;
        SetDeviceColor(index, name != nullptr ? name : u"", red, green, blue);
        // Must follow SetDeviceColor, since the windows are repainted with the colour as it then
        // stands.
        RefreshWindowsOfColor(index);
    });
}

// Each early return gives null without writing red, green or blue, so the caller should test the
// result before using them.
extern "C" VESK_API const FChar* FGetColorValue(int index, double* red, double* green,
                                                double* blue) {
    return RunExport<const FChar*>(u"FGetColorValue", nullptr, [&](CallFrame& f) -> const FChar* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsColorIndex(index), FERR_NO_SUCH_COLOR)) return nullptr;
        if (!IsColorIndex(index)) return nullptr;
        return GetColorComponents(index, red, green, blue);
    });
}
