// FCreateNode and the helpers that give new point objects their graphics and flags.
#include "graph/create/node_create.h"

#include <cstdarg>
#include <vector>

#include "display/link_graphics.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kNodeCreated = 40;
constexpr int kFlagCreated = 36;
constexpr int kStateBits = kStateSelectable | kStateMovable | kStateResizable;

// The spaces that show the net: the owners of its space associations, in chain order.
template <class Fn> void ForEachSpaceOfNet(Record* net, Fn fn) {
    for (Record* a = RecFirstMember(R_RESEAU_RESESP, net); a != nullptr && a != net;
         a = RecNextMember(R_RESEAU_RESESP, a))
        if (Record* space = RecGetOwner(R_ESPACE_RESESP, a)) fn(space);
}

// The anchor of a flag on a link: the fraction of the middle segment of the link's polyline.
Point LinkAnchor(Record* link, Record* space, double fraction) {
    const std::vector<Point> points = BuildLinkPolyline(link, space);
    if (points.empty()) return {0, 0};
    if (points.size() == 1) return points[0];
    const std::size_t mid = points.size() / 2;
    Point a = points[mid - 1];
    Point b = points[mid];
    if (points.size() % 2 == 1 && mid + 1 < points.size()) {
        const Point c = points[mid + 1];
        const double ab = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        const double bc = (c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y);
        if (bc > ab) {
            a = b;
            b = c;
        }
    }
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

} // namespace

const AttrCodeSet& NodeCreationCodes() {
    static const AttrCodeSet codes = MakeAttrCodeSet(
        {FLineColor,      FLineStyle,      FMarkerColor,    FMarkerStyle,     FFillColor,
         FFillStyle,      FHatchIndex,     FTextColor,      FTextFont,        FTextPrecision,
         FTextAlignment,  FTextPath,       FSymmetry,       FFrameVisibility, FFrameFillColor,
         FFrameLineColor, FFrameFillStyle, FFrameLineStyle, FFrameHatchIndex, FLineWidth,
         FMarkerSize,     FTextSize,       FTextAngle,      FCharExpansion,   FCharSpacing,
         FRotation,       FXYScaling,      FFrameLineWidth, FXScaling,        FYScaling,
         FSymbol,         FDetectability,  FVisibility,     FHighlighting,    FPriority,
         FObjectNumber,   FObjectName,     FSelectability,  FMobility,        FResizing});
    return codes;
}

void CopyGroupSettings(Record* common, Record* group) {
    RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(group, A_CLASSE_VISIB));
    RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(group, A_CLASSE_DETEC));
    RecSetInt(common, A_OBJAPP_EVID, RecGetInt(group, A_CLASSE_EVID));
    RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(group, A_CLASSE_PRIOR));
    RecSetInt(common, A_OBJAPP_MASQUEETAT, RecGetInt(group, A_CLASSE_MASQUEETAT) & kStateBits);
}

Record* CreateNodeRecords(Record* net, double x, double y, Record* group) {
    Record* common = RecCreateOBJAPP(net);
    RecSetDouble(common, A_OBJAPP_X, x);
    RecSetDouble(common, A_OBJAPP_Y, y);
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_NOEUD);
    CopyGroupSettings(common, group);
    return RecCreateNOEUD(common);
}

void ApplyCreationEntry(Record* common, const AttrEntry& e) {
    if (!e.accepted) return;
    switch (e.code) {
    case FSymbol:
        return;
    case FDetectability:
    case FHighlighting:
    case FPriority:
    case FVisibility:
        ApplyObjectDisplayAttribute(common, e.code, e.values[0].i);
        RecordOwnAttributeEntry(common, e.code, e.values[0].i);
        return;
    case FObjectNumber:
        // Indexed for nodes only.
        SetNodeNumber(common, e.values[0].i);
        return;
    case FObjectName:
        SetNodeName(common, e.values[0].s);
        return;
    case FSelectability:
    case FMobility:
    case FResizing:
        ApplyStateBitEntry(common, e.code, e.values[0].i);
        return;
    default:
        ApplyGraphicEffectEntry(common, e);
        return;
    }
}
void CreateObjectGraphics(Record* common, Record* symbol) {
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, common);
    if (net == nullptr) return;
    const double x = RecGetDouble(common, A_OBJAPP_X);
    const double y = RecGetDouble(common, A_OBJAPP_Y);
    const int status =
        RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
    ForEachSpaceOfNet(net, [&](Record* space) {
        Record* g = RecCreateOBJGRAPH(common, space);
        if (symbol != nullptr) RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
        RecSetDouble(g, A_OBJGRAPH_X, x);
        RecSetDouble(g, A_OBJGRAPH_Y, y);
        RecSetDouble(g, A_OBJGRAPH_NEWX, x);
        RecSetDouble(g, A_OBJGRAPH_NEWY, y);
        RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, RecGetInt(common, A_OBJAPP_TYPEAPP));
        RecSetInt(g, A_OBJGRAPH_STATUT, status);
        RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.0);
    });
}

void ApplyGroupEffects(Record* group, Record* common) {
    if (group == nullptr) return;
    // Chain order; an effect may not remove itself, but collect first all the same.
    std::vector<Record*> effects;
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) { effects.push_back(e); });
    for (Record* e : effects)
        ApplyGroupEffectToObject(common, e);
}

void CreateAssignedFlagsOfGroup(Record* group, Record* object) {
    if (group == nullptr) return;
    std::vector<Record*> assignments;
    ForEachMember(R_CLASSE_ASSDRAP_1, group, [&](Record* a) { assignments.push_back(a); });
    for (Record* a : assignments)
        if (Record* model = RecGetOwner(R_CLASSE_ASSDRAP_2, a))
            CreateAssignedFlag(model, object, a);
}

Record* CreateAssignedFlag(Record* model, Record* object, Record* assignment) {
    const int mode = RecGetInt(assignment, A_ASSDRAP_MODEHAMPE);
    Record* objectCommon = GetObjectCommonRecord(object);
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, objectCommon);

    Record* flagCommon = RecCreateOBJAPP(net);
    Record* flag = RecCreateDRAPEAU(flagCommon);
    RecSetInt(flagCommon, A_OBJAPP_TYPEAPP, T_DRAPEAU);
    CopyGroupSettings(flagCommon, model);
    if (model != GetDefaultFlagModel()) {
        Record* membership = RecCreateELTCLASSE(flagCommon, model);
        (void)membership;
    }
    RecInsertMember(R_OBJAPP_OBJAPP, objectCommon, flagCommon);
    CreateObjectGraphics(flagCommon, GetGroupSymbol(model));
    ApplyGroupEffects(model, flagCommon);
    const FEventParameter params[] = {EventMarker(), EventObject(model), EventInt(mode),
                                      EventObject(object)};
    if (IsEventClassEnabled(kFlagCreated)) PostEngineEvent(net, kFlagCreated, params);

    Record* poleCommon = RecCreateOBJAPP(net);
    Record* pole = RecCreateHAMPE(poleCommon, flag);
    RecSetInt(poleCommon, A_OBJAPP_TYPEAPP, T_HAMPE);
    RecSetInt(poleCommon, A_OBJAPP_VISIB, RecGetInt(assignment, A_ASSDRAP_VISIB));
    RecSetInt(poleCommon, A_OBJAPP_DETEC, RecGetInt(assignment, A_ASSDRAP_DETEC));
    RecSetInt(poleCommon, A_OBJAPP_EVID, RecGetInt(assignment, A_ASSDRAP_EVID));
    RecSetInt(poleCommon, A_OBJAPP_PRIOR, RecGetInt(assignment, A_ASSDRAP_PRIOR));
    RecSetInt(poleCommon, A_OBJAPP_MASQUEETAT,
              RecGetInt(assignment, A_ASSDRAP_MASQUEETAT) & kStateSelectable);
    RecSetInt(pole, A_HAMPE_POBJET, -1);
    RecSetInt(pole, A_HAMPE_PDRAPEAU, -1);
    RecSetInt(pole, A_HAMPE_MODE, mode);
    RecInsertMember(object->tag == T_ARC ? R_ARC_HAMPE : R_NOEUD_HAMPE, object, pole);

    const double percent = RecGetDouble(model, A_CLASSE_POURCENTARC);
    ForEachMember(R_OBJAPP_OBJGRAPH, flagCommon, [&](Record* fg) {
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, fg);
        Record* og = FindObjectGraphic(objectCommon, space);
        if (og != nullptr) {
            const int status = RecGetInt(og, A_OBJGRAPH_STATUT);
            if (status == kGraphicHiddenOffScreen || status == kGraphicHidden)
                RecSetInt(fg, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
        }
        Point anchor{RecGetDouble(objectCommon, A_OBJAPP_X),
                     RecGetDouble(objectCommon, A_OBJAPP_Y)};
        if (object->tag == T_ARC) anchor = LinkAnchor(object, space, percent);
        const double zoom = RecGetDouble(space, A_ESPACE_ZOOML);
        RecSetDouble(fg, A_OBJGRAPH_NEWX, anchor.x + RecGetDouble(model, A_CLASSE_DELTAX) * zoom);
        RecSetDouble(fg, A_OBJGRAPH_NEWY, anchor.y + RecGetDouble(model, A_CLASSE_DELTAY) * zoom);
        Record* pg = RecCreateOBJGRAPH(poleCommon, space);
        RecSetInt(pg, A_OBJGRAPH_TYPEGRAPH, T_HAMPE);
        const bool shown = RecGetInt(assignment, A_ASSDRAP_VISIB) == 1 &&
                           RecGetInt(fg, A_OBJGRAPH_STATUT) == kGraphicNew;
        RecSetInt(pg, A_OBJGRAPH_STATUT, shown ? kGraphicNew : kGraphicHiddenOffScreen);
        RecSetDouble(pg, A_OBJGRAPH_COEFCONTOUR, 1.0);
    });

    EffectValue v;
    if (const int colour = RecGetInt(assignment, A_ASSDRAP_COULIG); colour != -1) {
        v.i = colour;
        SetObjectGraphicEffect(poleCommon, FLineColor, kEffectInt, v);
    }
    if (const int style = RecGetInt(assignment, A_ASSDRAP_TYPELIG); style != -1) {
        v.i = style;
        SetObjectGraphicEffect(poleCommon, FLineStyle, kEffectInt, v);
    }
    if (const double width = RecGetDouble(assignment, A_ASSDRAP_EPAISLIG); width != -1.0) {
        v.d = width;
        SetObjectGraphicEffect(poleCommon, FLineWidth, kEffectDouble, v);
    }
    if (Record* first = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, flagCommon)) {
        RecSetDouble(flagCommon, A_OBJAPP_X, RecGetDouble(first, A_OBJGRAPH_NEWX));
        RecSetDouble(flagCommon, A_OBJAPP_Y, RecGetDouble(first, A_OBJGRAPH_NEWY));
    }
    return flagCommon;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateNode(double x, double y, ...) {
    va_list args;
    va_start(args, y);
    static const AttrDecodeRules rules{.accepted = &NodeCreationCodes()};
    const AttrList list = DecodeAttrListArgs(args, rules);
    va_end(args);
    return RunExport<void*>(u"FCreateNode", nullptr, [&](CallFrame& f) -> void* {
        f.Journal({JournalDouble(x), JournalDouble(y)}, &list);
        f.Enter();
        f.CheckCurrentNet();
        if (f.Rejected()) return nullptr;
        Record* net = GetCurrentNet();
        // Nothing to create in without an engine and a net, checks or not.
        if (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, net)) return nullptr;
        Record* group = GetDefaultNodeGroup();

        Record* node = CreateNodeRecords(net, x, y, group);
        Record* common = GetObjectCommonRecord(node);
        f.PostEvent(net, kNodeCreated, {EventObject(node), EventDouble(x), EventDouble(y)});

        // The first symbol of the list draws the node; later ones are ignored.
        const AttrEntry* symbolEntry = nullptr;
        for (const AttrEntry& e : list.entries)
            if (e.accepted && e.code == FSymbol) {
                symbolEntry = &e;
                break;
            }
        if (symbolEntry != nullptr) {
            Record* symbol = LoadSymbol(symbolEntry->values[0].s);
            CreateObjectGraphics(common, symbol);
            EffectValue value;
            value.record = symbol;
            SetObjectGraphicEffect(common, FSymbol, kEffectRecord, value);
        } else {
            CreateObjectGraphics(common, GetGroupSymbol(group));
        }

        for (const AttrEntry& e : list.entries)
            ApplyCreationEntry(common, e);
        ApplyGroupEffects(group, common);
        CreateAssignedFlagsOfGroup(group, node);
        PostCreationAttributeEvents(node, list);
        return node;
    });
}
