// A host's analysis of mouse messages of its own windows: the space and world point under the
// pointer and what lies there.
#include "display/devices/window/window_device.h"
#include "display/interaction/window_events.h"
#include "display/spaces/projection.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "store/engine_window.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Status output values: 1125 stands from the start of the call, and 1126 replaces it once a press
// has been through AnalysePixel, whether or not it hit something.
constexpr int kNotAnalysed = 1125, kAnalysed = 1126;
constexpr int kNothingThere = 904;

struct Outputs {
    void** space;
    int* number;
    double* x;
    double* y;
};

// Runs before the call frame is entered, so every early return leaves the caller defined values: a
// null space, number -1 and point (-1, -1). Any output address may be null and is then skipped.
void Start(const Outputs& o) {
    if (o.space != nullptr) *o.space = nullptr;
    if (o.number != nullptr) *o.number = -1;
    if (o.x != nullptr) *o.x = -1.0;
    if (o.y != nullptr) *o.y = -1.0;
}

// The space whose backing holds the client pixel, its window number, the world point and the
// object there.
FPickResult AnalysePixel(win::Hwnd hwnd, int px, int py, const Outputs& o) {
    Record* numfen = FindWindowRecordAtPoint(hwnd, px, py);
    Record* space = numfen != nullptr ? RecGetOwner(R_ESPACE_NUMFEN, numfen) : nullptr;
    // A pixel outside every backing, or a window record without a space, leaves the outputs as
    // Start set them.
    if (space == nullptr) return EmptyPickResult();
    if (o.space != nullptr) *o.space = space;
    if (o.number != nullptr) *o.number = RecGetInt(numfen, A_NUMFEN_NUM);
    double point[2] = {static_cast<double>(px), static_cast<double>(py)};
    // The conversion overwrites point in place. If it fails, space and number are already filled
    // while x and y keep -1.
    if (!ConvertSpaceCoordinates(space, point, kPixelToPoint)) return EmptyPickResult();
    if (o.x != nullptr) *o.x = point[0];
    if (o.y != nullptr) *o.y = point[1];
    return FindObjectAtPoint(space, point[0], point[1]);
}

// Numbers the buttons as AnalyseWindowMessage does: the middle one is 2 and the right one 3.
// Releases, moves and double clicks give -1, which FWAnalyserEvenement takes as nothing to
// analyse.
int ButtonOfPress(std::uint32_t message) {
    switch (message) {
    case win::WM_LBUTTONDOWN:
        return 1;
    case win::WM_RBUTTONDOWN:
        return 3;
    case win::WM_MBUTTONDOWN:
        return 2;
    default:
        return -1;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API FPickResult FWAnalyserEvenement(FWindowMessage message, void** space,
                                                    int* window, double* x, double* y, int* button,
                                                    int* status) {
    return RunExport<FPickResult>(
        u"FWAnalyserEvenement", EmptyPickResult(), [&](CallFrame& f) -> FPickResult {
            const Outputs o{space, window, x, y};
            Start(o);
            if (button != nullptr) *button = -1;
            if (status != nullptr) *status = kNotAnalysed;
            if (!f.Enter()) return EmptyPickResult();
            const int pressed = ButtonOfPress(message.message);
            if (pressed == -1) return EmptyPickResult();
            // The message carries screen coordinates, while AnalysePixel looks backings up by
            // client pixel, so the point is converted first.
            win::Point p{message.x, message.y};
            win::ScreenToClient(message.window, &p);
            if (button != nullptr) *button = pressed;
            const FPickResult r = AnalysePixel(message.window, p.x, p.y, o);
            if (status != nullptr) *status = kAnalysed;
            // A press that hits nothing still counts as analysed: status, space and point stay
            // filled, and only the check reports 904.
            if (r.type == -1) f.Check(false, kNothingThere);
            return r;
        });
}

// Does the same analysis for a pixel already in client coordinates, with no message or button. The
// result is 1 only for a hit; a miss gives 0 without the 904 check, though the space and world
// point may still be filled.
extern "C" VESK_API int FWAnalyserPoint(uint32_t window, int pixelX, int pixelY, void** space,
                                        int* number, double* x, double* y, FPickResult* pick) {
    return RunExport<int>(u"FWAnalyserPoint", 0, [&](CallFrame& f) -> int {
        const Outputs o{space, number, x, y};
        Start(o);
        if (pick != nullptr) *pick = EmptyPickResult();
        if (!f.Enter()) return 0;
        const FPickResult r = AnalysePixel(window, pixelX, pixelY, o);
        if (pick != nullptr) *pick = r;
        return r.type != -1 ? 1 : 0;
    });
}
