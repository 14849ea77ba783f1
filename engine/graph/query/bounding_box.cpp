// FGetObjectsBoundingBox, and the box of a whole net's shown objects.
#include "graph/query/bounding_box.h"

#include <algorithm>
#include <limits>

#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"
#include "vesk/vesk_private.h"

namespace vesk {
namespace {

Box GraphicBox(const Record* graphic) {
    const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
    const Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    const int type = common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
    const bool placed = type == T_NOEUD || type == T_DRAPEAU || type == T_HABILLAGE;
    if (placed &&
        (status == kGraphicNew || status == kGraphicHiddenOffScreen || status == kGraphicRefreshed))
        return GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    SettleGraphicShape(graphic);
    return {RecGetDouble(graphic, A_OBJGRAPH_XMIN), RecGetDouble(graphic, A_OBJGRAPH_YMIN),
            RecGetDouble(graphic, A_OBJGRAPH_XMAX), RecGetDouble(graphic, A_OBJGRAPH_YMAX)};
}

void Widen(Box& box, const Box& b) {
    box.xmin = std::min(box.xmin, b.xmin);
    box.ymin = std::min(box.ymin, b.ymin);
    box.xmax = std::max(box.xmax, b.xmax);
    box.ymax = std::max(box.ymax, b.ymax);
}

constexpr double kMax = std::numeric_limits<double>::max();

// Shown unless the object's own visibility says otherwise.
bool OwnVisibilityShows(Record* common) {
    const int own = GetOwnAttributeValue(common, FVisibility);
    return own == -1 || own == 1;
}

} // namespace

bool GetObjectsBoundingBox(Record* space, const FObjectList* list, Box& box) {
    box = {kMax, kMax, -kMax, -kMax};
    bool found = false;
    for (const ResultCell* c = FirstCell(list); c != nullptr; c = c->next) {
        // A list may outlive its objects; such cells and objects being deleted count for none.
        if (IsObjectAbsent(c->value)) continue;
        const Record* common = GetObjectCommonRecord(static_cast<const Record*>(c->value));
        const Record* graphic = common != nullptr ? FindObjectGraphic(common, space) : nullptr;
        if (graphic == nullptr) continue;
        Widen(box, GraphicBox(graphic));
        found = true;
    }
    if (!found) box = {};
    return found;
}

bool GetNetBoundingBox(Record* net, Record* space, Box& box) {
    box = {kMax, kMax, -kMax, -kMax};
    bool found = false;
    // The objects FGetObjectsInNetByType lists for every type, read where the net holds them.
    for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, net); c != nullptr && c != net;
         c = RecNextMember(R_RESEAU_OBJAPP, c)) {
        if (IsBeingDeleted(c) != 0 || RecGetInt(c, A_OBJAPP_TYPEAPP) == T_MOTIF) continue;
        if (GetObjectSpecificRecord(c) == nullptr || !OwnVisibilityShows(c)) continue;
        const Record* graphic = FindObjectGraphic(c, space);
        if (graphic == nullptr) continue;
        Widen(box, GraphicBox(graphic));
        found = true;
    }
    if (!found) box = {};
    return found;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetObjectsBoundingBox(void* space, FObjectList* list, double* xmin,
                                               double* xmax, double* ymin, double* ymax) {
    return RunExport<int>(u"FGetObjectsBoundingBox", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        if (list != nullptr) f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        if (f.Rejected()) return 0;
        Box box;
        const bool found = GetObjectsBoundingBox(static_cast<Record*>(space), list, box);
        if (xmin != nullptr) *xmin = box.xmin;
        if (xmax != nullptr) *xmax = box.xmax;
        if (ymin != nullptr) *ymin = box.ymin;
        if (ymax != nullptr) *ymax = box.ymax;
        return found ? 1 : 0;
    });
}

extern "C" VESK_API int FGetNetBoundingBox(void* net, void* space, double* xmin, double* xmax,
                                           double* ymin, double* ymax) {
    return RunExport<int>(u"FGetNetBoundingBox", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        if (f.Rejected()) return 0;
        Box box;
        const bool found =
            GetNetBoundingBox(static_cast<Record*>(net), static_cast<Record*>(space), box);
        if (xmin != nullptr) *xmin = box.xmin;
        if (xmax != nullptr) *xmax = box.xmax;
        if (ymin != nullptr) *ymin = box.ymin;
        if (ymax != nullptr) *ymax = box.ymax;
        return found ? 1 : 0;
    });
}

extern "C" VESK_API unsigned long long FGetGraphicsStamp(void) {
    return g_graphicChanges;
}
