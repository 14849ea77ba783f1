// WAITING FOR THEIR OWNERS; see the header. FZoomIn and FDisplayNet do only what spaces and
// the magnifier rely on: the world window, the zoom state and the projection.
#include "display/spaces/waiting_for_owners.h"

#include <algorithm>
#include <cstdarg>

#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {

void FreeToolPreferences() {}
void ResetCurrentLegend() {}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FZoomIn(void* space, double xmin, double xmax, double ymin, double ymax,
                                 ...) {
    constexpr int kStandardZoom = 2056;
    constexpr int kNoScaleZoom = 2057;
    va_list args;
    va_start(args, ymax);
    const int code = va_arg(args, int);
    const int mode = code == FZoomMode ? va_arg(args, int) : kStandardZoom;
    va_end(args);
    RunExport(u"FZoomIn", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!f.Check(mode == kStandardZoom || mode == kNoScaleZoom, FERR_ZOOM_MODE)) return;
        Record* s = static_cast<Record*>(space);
        SpaceSlot* slot = SlotOfSpace(s);
        if (slot == nullptr) return;
        SpaceRect box{std::min(xmin, xmax), std::max(xmin, xmax), std::min(ymin, ymax),
                      std::max(ymin, ymax)};
        const double w = slot->window[1] - slot->window[0];
        const double h = slot->window[3] - slot->window[2];
        const double rx = (box[1] - box[0]) / w;
        const double ry = (box[3] - box[2]) / h;
        // A box without extent zooms onto nothing.
        if (!f.Check(rx > 0 && ry > 0, FERR_ZOOM_COORDINATES) || !(rx > 0 && ry > 0)) return;
        double r = rx;
        if (ry > rx) {
            const double c = (box[0] + box[1]) / 2;
            box[0] = c - w * ry / 2;
            box[1] = c + w * ry / 2;
            r = ry;
        } else if (ry < rx) {
            const double c = (box[2] + box[3]) / 2;
            box[2] = c - h * rx / 2;
            box[3] = c + h * rx / 2;
        }
        RecSetInt(s, A_ESPACE_ZOOME, 1);
        if (mode == kNoScaleZoom) {
            RecSetDouble(s, A_ESPACE_TAILLEFIG, RecGetDouble(s, A_ESPACE_TAILLEFIG) * r);
            RecSetDouble(s, A_ESPACE_ZOOML, RecGetDouble(s, A_ESPACE_ZOOML) * r);
        } else {
            RecSetDouble(s, A_ESPACE_ZOOMP, RecGetDouble(s, A_ESPACE_ZOOMP) / r);
        }
        slot->window = box;
        UpdateSpacePrecision(s);
        RedrawWholeSpace(s);
    });
}

extern "C" VESK_API void FDisplayNet(void* net, void* space, ...) {
    RunExport(u"FDisplayNet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (net != nullptr && !f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK)) return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (space != nullptr) {
            if (IsRecordOfType(T_ESPACE, space)) RedrawWholeSpace(static_cast<Record*>(space));
            return;
        }
        Record* head = RecTypeHead(T_ESPACE);
        for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
             s = RecNextOfType(T_ESPACE, s))
            if (s != GetDefaultSpace() &&
                (net == nullptr || SpaceShowsNet(s, static_cast<Record*>(net))))
                RedrawWholeSpace(s);
    });
}
