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

// In these three statuses the box of a node, flag or drawing graphic is worked out from its symbol
// and transform instead of being read from the record. A graphic without a common record has type
// 0 and takes the stored box.
Box GraphicBox(const Record* graphic) {
    const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
    const Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    const int type = common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
    const bool placed = type == T_NOEUD || type == T_DRAPEAU || type == T_HABILLAGE;
    if (placed &&
        (status == kGraphicNew || status == kGraphicHiddenOffScreen || status == kGraphicRefreshed))
        return GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    // Must come before the reads below, which take the four stored values as they stand.
    SettleGraphicShape(graphic);
    return {RecGetDouble(graphic, A_OBJGRAPH_XMIN), RecGetDouble(graphic, A_OBJGRAPH_YMIN),
            RecGetDouble(graphic, A_OBJGRAPH_XMAX), RecGetDouble(graphic, A_OBJGRAPH_YMAX)};
}

// The box of the objects' graphics in a space, widened object by object; all zeros while no
// object had a graphic there.
class SpaceBox {
  public:
    explicit SpaceBox(Record* space) : space_(space) {}

    // An object without a graphic in this space changes nothing, so it neither widens the box nor
    // counts as found. Adding the same object twice is harmless.
    void Add(const Record* common) {
        const Record* graphic = common != nullptr ? FindObjectGraphic(common, space_) : nullptr;
        if (graphic == nullptr) return;
        const Box b = GraphicBox(graphic);
        // Each side moves outwards only: (0, 0, 10, 5) widened by (-2, 1, 4, 9), in the order
        // xmin, ymin, xmax, ymax, gives (-2, 0, 10, 9).
        box_.xmin = std::min(box_.xmin, b.xmin);
        box_.ymin = std::min(box_.ymin, b.ymin);
        box_.xmax = std::max(box_.xmax, b.xmax);
        box_.ymax = std::max(box_.ymax, b.ymax);
        found_ = true;
    }
    // Without found_, a search that met no graphic would hand out the inverted starting box with
    // its huge values.
    bool Give(Box& box) const {
        box = found_ ? box_ : Box{};
        return found_;
    }

  private:
    static constexpr double kMax = std::numeric_limits<double>::max();
    Record* space_;
    // Starts inside out, the minimums at the largest double and the maximums at its negative, so
    // the first box added replaces all four sides. Starting from zeros would pull the origin into
    // every result.
    Box box_{kMax, kMax, -kMax, -kMax};
    bool found_ = false;
};

// Shown unless the object's own visibility says otherwise.
bool OwnVisibilityShows(Record* common) {
    // Both -1 and 1 count as shown; any other value, such as 0, hides the object.
    const int own = GetOwnAttributeValue(common, FVisibility);
    return own == -1 || own == 1;
}

// An export's answer: the box into the outputs given, 1 when one was found.
int GiveBox(bool found, const Box& box, double* xmin, double* xmax, double* ymin, double* ymax) {
    // The outputs run xmin, xmax, ymin, ymax, while Box is filled as xmin, ymin, xmax, ymax, so
    // each is assigned by name. Any output may be null. When nothing was found the others receive
    // zeros.
    if (xmin != nullptr) *xmin = box.xmin;
    if (xmax != nullptr) *xmax = box.xmax;
    if (ymin != nullptr) *ymin = box.ymin;
    if (ymax != nullptr) *ymax = box.ymax;
    return found ? 1 : 0;
}

} // namespace

bool GetObjectsBoundingBox(Record* space, const FObjectList* list, Box& box) {
    SpaceBox found(space);
    // An object's own visibility is not asked here, unlike in GetNetBoundingBox: a listed object
    // that is hidden still widens the box if it has a graphic in the space.
    for (const ResultCell* c = FirstCell(list); c != nullptr; c = c->next) {
        // A list may outlive its objects; such cells and objects being deleted count for none.
        if (IsObjectAbsent(c->value)) continue;
        found.Add(GetObjectCommonRecord(static_cast<const Record*>(c->value)));
    }
    return found.Give(box);
}

bool GetNetBoundingBox(Record* net, Record* space, Box& box) {
    SpaceBox found(space);
    // The objects FGetObjectsInNetByType lists for every type, read where the net holds them.
    for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, net); c != nullptr && c != net;
         c = RecNextMember(R_RESEAU_OBJAPP, c)) {
        // Tested before the specific record and the visibility are read, so neither is asked of an
        // object being deleted.
        if (IsBeingDeleted(c) != 0 || RecGetInt(c, A_OBJAPP_TYPEAPP) == T_MOTIF) continue;
        if (GetObjectSpecificRecord(c) != nullptr && OwnVisibilityShows(c)) found.Add(c);
    }
    return found.Give(box);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetObjectsBoundingBox(void* space, FObjectList* list, double* xmin,
                                               double* xmax, double* ymin, double* ymax) {
    return RunExport<int>(u"FGetObjectsBoundingBox", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        // A null list is not an error; only a non-null pointer has to prove that it is a list.
        if (list != nullptr) f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        // A rejected call returns 0 with the outputs untouched, whereas an accepted one that finds
        // no graphic returns 0 with zeros in them.
        if (f.Rejected()) return 0;
        Box box;
        const bool found = GetObjectsBoundingBox(static_cast<Record*>(space), list, box);
        return GiveBox(found, box, xmin, xmax, ymin, ymax);
    });
}

extern "C" VESK_API int FGetNetBoundingBox(void* net, void* space, double* xmin, double* xmax,
                                           double* ymin, double* ymax) {
    return RunExport<int>(u"FGetNetBoundingBox", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        // Both handles are checked before the call gives up, so each bad one is reported.
        f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        if (f.Rejected()) return 0;
        Box box;
        const bool found =
            GetNetBoundingBox(static_cast<Record*>(net), static_cast<Record*>(space), box);
        return GiveBox(found, box, xmin, xmax, ymin, ymax);
    });
}

// Reads the counter directly, with no RunExport, Enter or check around it, so the call reports no
// error.
extern "C" VESK_API unsigned long long FGetGraphicsStamp(void) {
    return g_graphicChanges;
}
