// Where things are drawn in a space: link ends and points, pole ends, ports and labels. The
// queries change nothing, write no journal line and post no event.
#include <limits>

#include "graph/delete/delete_services.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The two end values FGetPoleEndpointXY accepts; it reports any other as FERR_ENDPOINT_TYPE.
constexpr int kFlagEnd = 2042;
constexpr int kObjectEnd = 2043;

// Fills two doubles, x first. The pointer is not tested here, so each caller must have ruled out
// null before the call.
void Write(double* out, Point p) {
    out[0] = p.x;
    out[1] = p.y;
}

// Goes from the object to its common record and from there to the graphic in the space. The casts
// check nothing, so the object has to be validated first. Callers take a null result as not drawn
// in that space and return 0.
Record* GraphicIn(void* object, void* space) {
    return FindObjectGraphic(GetObjectCommonRecord(static_cast<Record*>(object)),
                             static_cast<Record*>(space));
}

// The n-th point of the polyline of the symbol's first item, from the oldest point.
bool PolylinePoint(const Record* symbol, int n, Point& out) {
    Record* item = RecLastMember(R_FIGURINE_ITEM, symbol);
    // A member list may end at its owner instead of at null, so both are tested as the end of the
    // list.
    if (item == nullptr || item == symbol) return false;
    Record* polyline = RecFirstMember(R_ITEM_POLYLINE, item);
    // The tag is tested before any point is read, so a first member of another type gives false.
    if (polyline == nullptr || polyline == item || polyline->tag != T_POLYLINE) return false;
    Record* point = RecGetNthMember(R_POLYLINE_PTPL, n, polyline);
    if (point == nullptr) return false;
    out = {RecGetDouble(point, A_PTPL_X), RecGetDouble(point, A_PTPL_Y)};
    return true;
}

// The first label of the text that is not being erased and whose graphic lies in the space.
Record* LabelInSpace(Record* text, const Record* space) {
    for (Record* l = RecFirstMember(R_TEXTEVAR_TEXTEGRAPH, text); l != nullptr && l != text;
         l = RecNextMember(R_TEXTEVAR_TEXTEGRAPH, l)) {
        // Status 4 means being erased. It is tested on the label here and on its graphic below,
        // and either one rules the label out.
        if (RecGetInt(l, A_TEXTEGRAPH_STATUT) == 4) continue;
        Record* g = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, l);
        if (g != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, g) == space &&
            RecGetInt(g, A_OBJGRAPH_STATUT) != 4)
            return l;
    }
    return nullptr;
}

} // namespace
} // namespace vesk

using namespace vesk;

// Turns the end into number 1 (origin) or 2 (extremity) of kLinkEndKind and lets
// ComputePortPosition find the point. The output is filled on success and set to (0, 0) for an
// unknown end; other failures leave it as it was, so a caller has to look at the return value
// before reading it.
extern "C" VESK_API int FGetLinkEndpointXY(void* space, void* link, int end, double* point) {
    return RunExport<int>(u"FGetLinkEndpointXY", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(IsRecordOfType(T_ARC, link), FERR_NO_SUCH_LINK)) return 0;
        if (!f.Check(IsRecordOfType(T_ESPACE, space), FERR_NO_SUCH_SPACE)) return 0;
        const bool known = end == F_ORIGIN || end == F_EXTREMITY;
        if (!known && point != nullptr) Write(point, {});
        // The condition stands beside the check as well, so the code below runs with a known end
        // and a non-null point whatever the check returns.
        if (!f.Check(known, FERR_NO_SUCH_ENDPOINT) || !known || point == nullptr) return 0;
        if (!IsRecordOfType(T_ARC, link)) return 0;
        Record* graphic = GraphicIn(link, space);
        if (graphic == nullptr) return 0;
        Write(point, ComputePortPosition(graphic, kLinkEndKind, end == F_ORIGIN ? 1 : 2));
        return 1;
    });
}

// Sets the point to (0, 0) first, so a failure after that leaves zeros and not old values. The
// number is validated before any position is asked for.
extern "C" VESK_API int FGetLinkPointXY(void* space, void* link, int number, double* point) {
    return RunExport<int>(u"FGetLinkPointXY", 0, [&](CallFrame& f) -> int {
        if (!f.Enter() || point == nullptr) return 0;
        Write(point, {});
        if (!f.Check(IsRecordOfType(T_ESPACE, space), FERR_NO_SUCH_SPACE)) return 0;
        if (!f.Check(IsRecordOfType(T_ARC, link), FERR_NO_SUCH_LINK)) return 0;
        if (!IsRecordOfType(T_ARC, link)) return 0;
        Record* l = static_cast<Record*>(link);
        if (!IsValidPointNumber(GetObjectCommonRecord(l), kLinkPointPointKind, number)) return 0;
        Record* graphic = GraphicIn(link, space);
        if (graphic == nullptr) return 0;
        Point p = ComputePortPosition(graphic, kLinkPointPointKind, number);
        // The largest double in x is how ComputePortPosition tells that it found no point. It sets
        // x and y together, so testing x is enough.
        if (p.x == std::numeric_limits<double>::max()) {
            // The symbol has no such point: the link point's own position.
            Record* lp = RecGetNthMember(R_ARC_POINTARC, number, l);
            if (lp != nullptr) p = {RecGetDouble(lp, A_POINTARC_X), RecGetDouble(lp, A_POINTARC_Y)};
        }
        Write(point, p);
        return 1;
    });
}

// Reads the end from the line in the pole's symbol and not through ComputePortPosition, so no
// element transform is applied to the result.
extern "C" VESK_API int FGetPoleEndpointXY(void* space, void* pole, int end, double* point) {
    return RunExport<int>(u"FGetPoleEndpointXY", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(end == kFlagEnd || end == kObjectEnd, FERR_ENDPOINT_TYPE)) return 0;
        if (!f.Check(IsRecordOfType(T_HAMPE, pole), FERR_NO_SUCH_POLE)) return 0;
        // This failure also has to set the point to (0, 0), which the other refusals here do not
        // do, so the space is tested outside the check and the error reported by hand.
        if (!IsRecordOfType(T_ESPACE, space)) {
            if (point != nullptr) Write(point, {});
            f.Check(false, FERR_NO_SUCH_SPACE);
            return 0;
        }
        if (point == nullptr || !IsRecordOfType(T_HAMPE, pole) ||
            (end != kFlagEnd && end != kObjectEnd))
            return 0;
        Record* graphic = GraphicIn(pole, space);
        Record* symbol = graphic != nullptr ? GraphicSymbol(graphic) : nullptr;
        Point p;
        // The pole line runs from the object end to the flag end.
        if (symbol == nullptr || !PolylinePoint(symbol, end == kObjectEnd ? 1 : 2, p)) return 0;
        Write(point, p);
        return 1;
    });
}

extern "C" VESK_API int FGetPortXY(void* space, void* object, int number, int kind, double* point) {
    return RunExport<int>(u"FGetPortXY", 0, [&](CallFrame& f) -> int {
        if (!f.Enter() || point == nullptr) return 0;
        Write(point, {});
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return 0;
        const int type = RecRegisteredType(object);
        // Only nodes, flags and drawings are accepted; a link is refused with FERR_MEMBER_TYPE.
        const bool carrier = type == T_NOEUD || type == T_DRAPEAU || type == T_HABILLAGE;
        if (!f.Check(carrier, FERR_MEMBER_TYPE) || !carrier) return 0;
        // An unknown kind reports no error: the result is 0 and the point stays (0, 0).
        if (kind != kLabelPortKind && kind != kLinkPortPointKind && kind != kPolePortKind) return 0;
        Record* graphic = GraphicIn(object, space);
        if (graphic == nullptr) return 0;
        Point p = ComputePortPosition(graphic, kind, number);
        // ComputePortPosition gives label ports in the element's own coordinates, so they still
        // need the transform. The other kinds are in the space's coordinates already, and
        // transforming them again would move them.
        if (kind == kLabelPortKind) p = TransformPoint(p.x, p.y, GetElementTransform(graphic));
        Write(point, p);
        // The point is written even when the number names none.
        return IsValidPointNumber(GetObjectCommonRecord(static_cast<Record*>(object)), kind,
                                  number);
    });
}

// Finds the text that joins the object and the property, then that text's label in the space, and
// carries the label's stored coordinates through the transform of the graphic that owns it.
extern "C" VESK_API int FGetLabelXY(void* space, void* object, void* property, double* point) {
    return RunExport<int>(u"FGetLabelXY", 0, [&](CallFrame& f) -> int {
        if (!f.Enter() || point == nullptr) return 0;
        Write(point, {});
        if (!f.Check(IsRecordOfType(T_ESPACE, space), FERR_NO_SUCH_SPACE)) return 0;
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return 0;
        if (!f.Check(IsRecordOfType(T_VARAPP, property), FERR_NO_SUCH_PROPERTY)) return 0;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        if (common == nullptr || !IsRecordOfType(T_VARAPP, property)) return 0;
        Record* text = nullptr;
        for (Record* t = RecFirstMember(R_OBJAPP_TEXTEVAR, common); t != nullptr && t != common;
             t = RecNextMember(R_OBJAPP_TEXTEVAR, t))
            if (RecGetOwner(R_VARAPP_TEXTEVAR, t) == property) {
                text = t;
                break;
            }
        // An object without a text for the property and a text without a label in this space end
        // the same way, with FERR_NO_SUCH_LABEL.
        Record* label = text != nullptr ? LabelInSpace(text, static_cast<Record*>(space)) : nullptr;
        if (label == nullptr) {
            f.Check(false, FERR_NO_SUCH_LABEL);
            return 0;
        }
        // Not null here: LabelInSpace returns a label only after finding its graphic.
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        Write(point,
              TransformPoint(RecGetDouble(label, A_TEXTEGRAPH_X),
                             RecGetDouble(label, A_TEXTEGRAPH_Y), GetElementTransform(graphic)));
        return 1;
    });
}
