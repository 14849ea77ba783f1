// FCreatePort: a numbered port record on a node, link, flag or drawing, with a marker symbol of
// its own, placed on its object; what already hangs at that number follows it.
#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_services.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/port_position.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/symbol_shapes.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPortCreated = 43;
constexpr double kDefaultRatio = 0.5;

// The segment of FPositionOnLink is a plain number here, journaled as one.
constexpr AttrExtraCode kPortExtraCodes[] = {{FPositionOnLink, AttrForm::INT_DOUBLE}};

// FPositionOnLink is not in the accepted set; it comes in through the extra codes, as an integer
// segment and a double ratio.
const AttrDecodeRules& PortRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FMarkerColor, FMarkerStyle, FMarkerSize, FDetectability, FVisibility,
                         FHighlighting, FPriority, FXYPosition, FDisplaySpace, FObjectNumber,
                         FObjectName, FSelectability, FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = kPortExtraCodes};
    return rules;
}

// This must pass before a port is built: BuildPortSymbol and FollowPort take any kind that is
// neither label nor link as a pole port.
bool IsPortKind(int kind) {
    return kind == kLabelPortKind || kind == kLinkPortPointKind || kind == kPolePortKind;
}

// Where the list puts the port, read before anything is created.
struct Placement {
    bool hasPoint = false;
    Point point{0, 0};
    bool hasSegment = false; // a position on the link with a ratio >= 0
    // Set whenever FPositionOnLink is given, even with a negative ratio. On its own, without
    // hasSegment, it means the default place, and it still takes precedence over a point.
    bool positionCode = false;
    bool fromPoint = false; // segment and ratio worked out from the point
    // From 1 along the link; 0 stands for the middle segment, which PointOnSegment works out from
    // the polyline.
    int segment = 0;
    double ratio = kDefaultRatio;
    Record* space = nullptr; // given and not the default space
};

// Later entries override earlier ones. A negative ratio changes neither segment nor ratio, so it
// does not undo a position given before it.
Placement ReadPlacement(const AttrList& list) {
    Placement p;
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        switch (e.code) {
        case FXYPosition:
            p.hasPoint = true;
            p.point = {e.values[0].d, e.values[1].d};
            break;
        case FPositionOnLink:
            p.positionCode = true;
            // A negative ratio keeps the defaults, for the stored place and the drawn one alike.
            if (e.values[1].d >= 0) {
                p.hasSegment = true;
                p.segment = e.values[0].i;
                p.ratio = e.values[1].d;
            }
            break;
        case FDisplaySpace: {
            Record* space = static_cast<Record*>(const_cast<void*>(e.values[0].p));
            // A handle that is no space, or the default space itself, leaves the field as it was;
            // readers take null as the default space.
            if (IsRecordOfType(T_ESPACE, space) && space != GetDefaultSpace()) p.space = space;
            break;
        }
        default:
            break;
        }
    }
    return p;
}

// The point at the ratio along the segment (from 1) of the polyline; false when the polyline
// has no such segment.
bool PointOnSegment(const std::vector<Point>& line, int segment, double ratio, Point& out) {
    // A polyline of n points has n - 1 segments. Segment 0 becomes n / 2: segment 2 of 3 for four
    // points, segment 1 for two. On (0,0), (10,0), (10,20), segment 2 with ratio 0.25 gives
    // (10,5). On failure the output is left untouched, and FCreatePort relies on that to keep its
    // starting point.
    const int n = static_cast<int>(line.size());
    if (segment == 0) segment = n / 2;
    if (segment < 1 || segment >= n) return false;
    const Point a = line[static_cast<std::size_t>(segment - 1)];
    const Point b = line[static_cast<std::size_t>(segment)];
    out = {a.x + (b.x - a.x) * ratio, a.y + (b.y - a.y) * ratio};
    return true;
}

// The segment and ratio of the port on the link, worked out in the placement space; error code
// or 0.
int PlaceOnLink(Record* link, Placement& p) {
    const std::vector<Point> line =
        BuildLinkPolyline(link, p.space != nullptr ? p.space : GetDefaultSpace());
    // A point counts only when no FPositionOnLink came with it; it is then turned into a segment
    // and ratio. With neither, the defaults hold: segment 0 and ratio 0.5, the middle of the
    // middle segment.
    if (p.hasPoint && !p.hasSegment && !p.positionCode) {
        double fraction = -1;
        const int segment = FindSegmentAtPoint(p.point.x, p.point.y, line, fraction);
        if (segment < 1) return FERR_POINT_NOT_ON_LINK;
        p.segment = segment;
        p.ratio = fraction;
        p.hasSegment = true;
        p.fromPoint = true;
        return 0;
    }
    Point at;
    // This only tests that the segment exists; the point is dropped, because FCreatePort computes
    // it again for the space of each graphic.
    return PointOnSegment(line, p.segment, p.ratio, at) ? 0 : FERR_NO_SUCH_LINK_SEGMENT;
}

// Draws the port as one marker whose style, size and colour come from the default row of its kind.
// The marker sits at 0, 0 in the symbol; the port's place is kept in its graphics.
Record* BuildPortSymbol(int kind) {
    const int code = kind == kLabelPortKind       ? FLabelPort
                     : kind == kLinkPortPointKind ? FLinkPort
                                                  : FPolePort;
    const DefaultValue& marker = DefaultValueOf(*FindDefaultRow(code));
    Record* symbol = RecCreateFIGURINE();
    // Makes an item of the symbol and returns it, so that the record with the item's value can be
    // hung on it in the same line.
    auto item = [symbol](int itemCode) {
        Record* it = RecCreateITEM(symbol);
        RecSetInt(it, A_ITEM_CODE, itemCode);
        return it;
    };
    RecSetInt(RecCreatePMTYPE(item(kItemMarkerType)), A_PMTYPE_N, marker.i[1]);
    RecSetDouble(RecCreatePMSIZE(item(kItemMarkerSize)), A_PMSIZE_R, marker.d[0]);
    RecSetInt(RecCreatePMCOLOR(item(kItemMarkerColor)), A_PMCOLOR_N, marker.i[0]);
    AddShapePoint(RecCreatePOLYMARKER(item(kItemPolymarker)), kItemPolymarker, 0, 0, 1);
    return symbol;
}

// Position on the link and display space fall to the default case, because ReadPlacement has
// already dealt with them.
void ApplyPortEntry(Record* common, const AttrEntry& e) {
    if (!e.accepted) return;
    switch (e.code) {
    case FMarkerColor:
    case FMarkerStyle:
    case FMarkerSize:
        ApplyGraphicEffectEntry(common, e);
        return;
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
        ApplyObjectDisplayAttribute(common, e.code, e.values[0].i);
        SetOwnAttributeEntry(common, e.code, e.values[0].i);
        return;
    case FXYPosition:
        // For a port placed on a link these coordinates are provisional: FCreatePort writes the
        // computed place over them later.
        RecSetDouble(common, A_OBJAPP_X, e.values[0].d);
        RecSetDouble(common, A_OBJAPP_Y, e.values[1].d);
        return;
    case FObjectNumber:
        RecSetInt(common, A_OBJAPP_NUM, e.values[0].i);
        return;
    case FObjectName:
        RecSetString(common, A_OBJAPP_NOM, e.values[0].s != nullptr ? e.values[0].s : u"");
        return;
    case FSelectability:
    case FMobility:
        ApplyStateBitEntry(common, e.code, e.values[0].i);
        return;
    default:
        return;
    }
}

// Labels, links, poles and relaters already attached at the port's number are redrawn at the
// port, in the space of the port's graphic.
void FollowPort(Record* objectCommon, Record* object, int kind, int number, Record* portGraphic) {
    // Matching attachments are gathered before any is moved or rebuilt, so the walks do not depend
    // on what the redrawing does to the chains.
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, portGraphic);
    if (kind == kLabelPortKind) {
        Record* og = FindObjectGraphic(objectCommon, space);
        if (og == nullptr) return;
        std::vector<Record*> labels;
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, og, [&](Record* label) {
            // The port number is kept on the property that owns the label, not on the label's
            // graphic.
            Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
            if (property != nullptr && RecGetInt(property, A_VARAPP_PTATT) == number)
                labels.push_back(label);
        });
        for (Record* label : labels)
            MoveLabelGraphic(objectCommon, label, RecGetDouble(portGraphic, A_OBJGRAPH_NEWX),
                             RecGetDouble(portGraphic, A_OBJGRAPH_NEWY));
        return;
    }
    if (kind == kLinkPortPointKind) {
        std::vector<Record*> links;
        // Each end of a link has its own port field, so links that start here and links that end
        // here are searched separately. A loop using the port at both ends is listed twice.
        ForEachMember(R_NOEUD_ARC_ORIG, object, [&](Record* l) {
            if (RecGetInt(l, A_ARC_PORIG) == number) links.push_back(l);
        });
        ForEachMember(R_NOEUD_ARC_EXT, object, [&](Record* l) {
            if (RecGetInt(l, A_ARC_PEXT) == number) links.push_back(l);
        });
        for (Record* l : links)
            RebuildLinkGraphics(l, space);
        return;
    }
    // What remains is a pole port. The switch picks the relations for the object's type; poles
    // stays -1 for a drawing, which has none here, and its poles step is skipped.
    int poles = -1;
    int firstEnds = -1;
    int secondEnds = -1;
    int poleEnd = A_HAMPE_POBJET;
    switch (object->tag) {
    case T_NOEUD:
        poles = R_NOEUD_HAMPE;
        firstEnds = R_NOEUD_TRAITUNION_1;
        secondEnds = R_NOEUD_TRAITUNION_2;
        break;
    case T_ARC:
        poles = R_ARC_HAMPE;
        firstEnds = R_ARC_TRAITUNION_1;
        secondEnds = R_ARC_TRAITUNION_2;
        break;
    case T_DRAPEAU:
        poles = R_DRAPEAU_HAMPE;
        // Seen from the flag, the matching number is the one at the pole's flag end; for a node or
        // link it is the one at the object end.
        poleEnd = A_HAMPE_PDRAPEAU;
        firstEnds = R_DRAPEAU_TRAITUNION_1;
        secondEnds = R_DRAPEAU_TRAITUNION_2;
        break;
    case T_HABILLAGE:
        firstEnds = R_HABILLAGE_TRAITUNION_1;
        secondEnds = R_HABILLAGE_TRAITUNION_2;
        break;
    default:
        return;
    }
    std::vector<Record*> found;
    if (poles >= 0) {
        ForEachMember(poles, object, [&](Record* p) {
            if (RecGetInt(p, poleEnd) == number) found.push_back(p);
        });
        for (Record* p : found)
            RebuildPoleGraphic(p, space);
        // The list is used again for relaters, so the poles must go first.
        found.clear();
    }
    // A relater's first end keeps its port in NUMPT1 and its second in NUMPT2, so each relation is
    // matched against its own field.
    ForEachMember(firstEnds, object, [&](Record* r) {
        if (RecGetInt(r, A_TRAITUNION_NUMPT1) == number) found.push_back(r);
    });
    ForEachMember(secondEnds, object, [&](Record* r) {
        if (RecGetInt(r, A_TRAITUNION_NUMPT2) == number) found.push_back(r);
    });
    for (Record* r : found)
        RebuildRelaterGraphic(r, space);
}

} // namespace
} // namespace vesk

using namespace vesk;

// Returns the port's specific record, or null when the call is refused. The work runs in a fixed
// order: checks and placement, journal, records and graphics, attributes, creation event, final
// positions, attachments, subnets, attribute events.
extern "C" VESK_API void* FCreatePort(void* objectHandle, int number, int kind, ...) {
    va_list args;
    va_start(args, kind);
    const AttrList list = DecodeAttrListArgs(args, PortRules());
    va_end(args);
    return RunExport<void*>(u"FCreatePort", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        Record* object = static_cast<Record*>(objectHandle);
        // Each test runs only when the ones before it passed.
        if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT) || !f.CheckCurrentNet()) return nullptr;
        // Nothing is read from a handle that is not an object of a kind that takes ports, checks
        // or not.
        const bool carrier = IsRecordOfType(T_NOEUD, object) || IsRecordOfType(T_ARC, object) ||
                             IsRecordOfType(T_DRAPEAU, object) ||
                             IsRecordOfType(T_HABILLAGE, object);
        if (!f.Check(carrier, FERR_PORT_OBJECT_TYPE) || !f.Check(number >= 1, FERR_POINT_NUMBER) ||
            !f.Check(IsPortKind(kind), FERR_POINT_TYPE))
            return nullptr;
        Record* net = GetCurrentNet();
        // Tested apart from the checks, so that nothing below works on an object or net of the
        // wrong type.
        if (!carrier || !IsRecordOfType(T_RESEAU, net)) return nullptr;
        Record* objectCommon = GetObjectCommonRecord(object);
        const bool onLink = object->tag == T_ARC;
        // The number is looked up together with the kind, so a label port 1 does not stand in the
        // way of a pole port 1. A link port is allowed only on a node.
        if (!f.Check(FindObjectPort(objectCommon, kind, number) == nullptr,
                     FERR_PORT_NUMBER_IN_USE) ||
            !f.Check(kind != kLinkPortPointKind || object->tag == T_NOEUD, FERR_POINT_TYPE_OBJECT))
            return nullptr;

        // The place is settled before anything is made, so a refusal leaves nothing behind.
        Placement place = ReadPlacement(list);
        bool placed = true;
        if (!f.Check(!place.positionCode || onLink, FERR_POSITION_ON_SEGMENT)) return nullptr;
        if (onLink) {
            const int error = PlaceOnLink(object, place);
            if (!f.Check(error == 0, error)) return nullptr;
            // Unchecked, a place off the link is not worked out.
            placed = error == 0;
        }

        // Written after the last refusal, so the journal holds only calls that go on to create a
        // port.
        f.Journal({JournalObject(object), JournalInt(number), JournalInt(kind)}, &list);

        Record* common = RecCreateOBJAPP(net);
        RecSetInt(common, A_OBJAPP_TYPEAPP, T_POINTOBJET);
        // The port starts with its object's display values, with a priority one higher: 5 on the
        // object gives 6 on the port. Of the state bits only selectable and movable are taken
        // over. The attribute list can change these values afterwards.
        RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(objectCommon, A_OBJAPP_VISIB));
        RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(objectCommon, A_OBJAPP_DETEC));
        RecSetInt(common, A_OBJAPP_EVID, RecGetInt(objectCommon, A_OBJAPP_EVID));
        RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(objectCommon, A_OBJAPP_PRIOR) + 1);
        RecSetInt(common, A_OBJAPP_MASQUEETAT,
                  RecGetInt(objectCommon, A_OBJAPP_MASQUEETAT) &
                      (kStateSelectable | kStateMovable));
        Record* port = RecCreatePOINTOBJET(common);
        RecSetInt(port, A_POINTOBJET_NUM, number);
        RecSetInt(port, A_POINTOBJET_TYPEPOINT, kind);
        // The port joins its object before its graphics are made and the list is applied.
        RecInsertMember(R_OBJAPP_OBJAPP, objectCommon, common);
        CreateObjectGraphics(common, BuildPortSymbol(kind));
        if (onLink) {
            // The default place on a link, kept when the list gives no other.
            RecSetInt(port, A_POINTOBJET_NUMVECT, 0);
            RecSetDouble(port, A_POINTOBJET_POURCENTARC, kDefaultRatio);
        }

        // Applied once the graphics exist, so that effects and display attributes have graphics to
        // reach.
        for (const AttrEntry& e : list.entries)
            ApplyPortEntry(common, e);
        // A place given as segment and ratio is stored now, so the event below reports it. One
        // worked out from a point is stored after the event, which then carries segment 0 and
        // ratio 0.5.
        if (onLink && place.hasSegment && !place.fromPoint) {
            RecSetInt(port, A_POINTOBJET_NUMVECT, place.segment);
            RecSetDouble(port, A_POINTOBJET_POURCENTARC, place.ratio);
        }

        if (IsEventClassEnabled(kPortCreated)) {
            std::vector<FEventParameter> params{EventObject(port), EventObject(object),
                                                EventInt(number), EventInt(kind)};
            if (onLink) {
                params.insert(params.end(),
                              {EventInt(FPositionOnLink),
                               EventInt(RecGetInt(port, A_POINTOBJET_NUMVECT)),
                               EventDouble(RecGetDouble(port, A_POINTOBJET_POURCENTARC))});
            } else {
                params.insert(params.end(),
                              {EventInt(FXYPosition), EventDouble(RecGetDouble(common, A_OBJAPP_X)),
                               EventDouble(RecGetDouble(common, A_OBJAPP_Y))});
            }
            if (place.space != nullptr)
                params.insert(params.end(), {EventInt(FDisplaySpace), EventObject(place.space)});
            PostEngineEvent(net, kPortCreated, params);
        }

        // Read after the list was applied, so a visibility given there counts. A hidden object
        // hides its port whatever the port's own visibility; the object's graphic in the default
        // space decides this for the port's graphics in all spaces.
        int status = RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
        if (Record* og = FindObjectGraphic(objectCommon, GetDefaultSpace())) {
            const int s = GetGraphicStatus(og);
            if (s == kGraphicHidden || s == kGraphicHiddenOffScreen)
                status = kGraphicHiddenOffScreen;
        }

        if (onLink && placed) {
            if (place.fromPoint) {
                RecSetInt(port, A_POINTOBJET_NUMVECT, place.segment);
                RecSetDouble(port, A_POINTOBJET_POURCENTARC, place.ratio);
            }
            // The stored coordinates are the fallback if the segment cannot be found.
            Point at{RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
            Record* space = place.space != nullptr ? place.space : GetDefaultSpace();
            // The common record gets the place in the given space, or in the default space when
            // none was given.
            PointOnSegment(BuildLinkPolyline(object, space), place.segment, place.ratio, at);
            RecSetDouble(common, A_OBJAPP_X, at.x);
            RecSetDouble(common, A_OBJAPP_Y, at.y);
        }
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            Point at{RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
            // The link's polyline is built for the space of each graphic, so one segment and ratio
            // can give different coordinates in different spaces.
            if (onLink && placed)
                PointOnSegment(BuildLinkPolyline(object, RecGetOwner(R_ESPACE_OBJGRAPH, g)),
                               place.segment, place.ratio, at);
            RecSetDouble(g, A_OBJGRAPH_X, at.x);
            RecSetDouble(g, A_OBJGRAPH_Y, at.y);
            // The new position is set equal to the current one. FollowPort moves labels to this
            // pair, so it must be filled before the next walk.
            RecSetDouble(g, A_OBJGRAPH_NEWX, at.x);
            RecSetDouble(g, A_OBJGRAPH_NEWY, at.y);
            RecSetInt(g, A_OBJGRAPH_STATUT, status);
        });
        // A second walk, so that every graphic of the port has its place and status before
        // anything attached is redrawn.
        ForEachMember(R_OBJAPP_OBJGRAPH, common,
                      [&](Record* g) { FollowPort(objectCommon, object, kind, number, g); });
        // The port joins each subnet that its object is in. The list that AddObjectToSubnet
        // returns is not needed and is freed at once.
        ForEachSubnetOf(objectCommon,
                        [&](Record* subnet) { FreeResultList(AddObjectToSubnet(subnet, common)); });
        // Comes last, so that receivers get the attribute events after the creation event and find
        // the port in its final place.
        PostCreationAttributeEvents(port, list);
        return port;
    });
}
