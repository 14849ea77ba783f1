// Making flags and their poles: one flag on an object, and the flags that flag-model
// assignments give the members of a group.
#include "graph/create/flag_create.h"

#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/link_positions.h"
#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/pole_segment.h"
#include "graph/symbol_shapes.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Builds a flag, its pole and their graphics on a node or link, and answers questions about the
// flags already there. CreateFlagOnObject takes the pole's settings from the default pole group
// and then an attribute list, while CreateAssignedFlag takes them from an assignment record. Both
// run BuildFlag, then set the pole's line effects, then run FinishFlag. Within BuildFlag the flag
// comes before its pole, because the pole's relation, status and segment are all derived from the
// finished flag.
constexpr int kFlagCreated = 36;
constexpr int kFlagMoved = 514;

// What the pole of a new flag takes: its display settings and line effects.
struct PoleSettings {
    // Both functions that fill this struct do so by position, so changing the order of these five
    // would swap settings without an error.
    int visib, detec, evid, prior, mask;
    // The value -1 stands for "not set": SetPoleLineEffects then adds no entry for that effect.
    int colour = -1, style = -1;
    double width = -1.0;
    // An assigned flag's pole is drawn only when the assignment makes it visible.
    bool visibleOnly = false;
};

// Leaves visibleOnly false, so the pole's graphics start shown or hidden by the status of the
// flag's graphic alone, whatever visib holds.
PoleSettings DefaultPoleSettings() {
    Record* g = GetDefaultPoleGroup();
    return {RecGetInt(g, A_CLASSE_VISIB), RecGetInt(g, A_CLASSE_DETEC), RecGetInt(g, A_CLASSE_EVID),
            RecGetInt(g, A_CLASSE_PRIOR), RecGetInt(g, A_CLASSE_MASQUEETAT)};
}

// Reads back what AssignToGroup stored, with -1 in the line fields the caller did not give.
PoleSettings AssignmentPoleSettings(Record* a) {
    PoleSettings s{RecGetInt(a, A_ASSDRAP_VISIB), RecGetInt(a, A_ASSDRAP_DETEC),
                   RecGetInt(a, A_ASSDRAP_EVID), RecGetInt(a, A_ASSDRAP_PRIOR),
                   RecGetInt(a, A_ASSDRAP_MASQUEETAT)};
    s.colour = RecGetInt(a, A_ASSDRAP_COULIG);
    s.style = RecGetInt(a, A_ASSDRAP_TYPELIG);
    s.width = RecGetDouble(a, A_ASSDRAP_EPAISLIG);
    s.visibleOnly = true;
    return s;
}

// The point the flag hangs from in the graphic's space: the node's position, or the model's
// fraction of the link's middle segment.
Point BasePoint(Record* model, Record* object, Record* objectGraphic) {
    Record* common = GetObjectCommonRecord(object);
    Point base{RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
    // A link that has no graphic or no symbol yet has no segment to measure, so it keeps the
    // position in its common record.
    if (object->tag == T_ARC && objectGraphic != nullptr &&
        GraphicSymbol(objectGraphic) != nullptr) {
        const auto [a, b] = GetMiddleSegment(objectGraphic);
        const double p = RecGetDouble(model, A_CLASSE_POURCENTARC);
        // Linear interpolation from a to b: with a at (0, 0), b at (40, 20) and a fraction of 0.25
        // the base is (10, 5).
        base = {a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p};
    }
    return base;
}

void SetPoleLineEffects(Record* poleCommon, const PoleSettings& s) {
    EffectValue v;
    if (s.colour != -1) {
        v.i = s.colour;
        SetObjectGraphicEffect(poleCommon, FLineColor, kEffectInt, v);
    }
    if (s.style != -1) {
        v.i = s.style;
        SetObjectGraphicEffect(poleCommon, FLineStyle, kEffectInt, v);
    }
    if (s.width != -1.0) {
        v.d = s.width;
        SetObjectGraphicEffect(poleCommon, FLineWidth, kEffectDouble, v);
    }
}

// The labels of the object's values of the properties the model shows.
void CreateModelLabels(Record* model, Record* objectCommon) {
    // The texts are gathered first, so that making graphics does not run inside the walk over the
    // object's members.
    std::vector<Record*> texts;
    ForEachMember(R_OBJAPP_TEXTEVAR, objectCommon, [&](Record* text) {
        Record* property = RecGetOwner(R_VARAPP_TEXTEVAR, text);
        if (property != nullptr && RecGetOwner(R_CLASSE_VARAPP_REF, property) == model)
            texts.push_back(text);
    });
    for (Record* text : texts)
        CreateValueLabelGraphics(text);
}

// The work that both kinds of flag share: the flag with its graphics at the placement, the pole
// with its line in every space. Returns the flag's common record.
Record* BuildFlag(Record* model, Record* object, int poleMode, const PoleSettings& ps,
                  int placement, Point at) {
    Record* objectCommon = GetObjectCommonRecord(object);
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, objectCommon);

    Record* flagCommon = RecCreateOBJAPP(net);
    Record* flag = RecCreateDRAPEAU(flagCommon);
    RecSetInt(flagCommon, A_OBJAPP_TYPEAPP, T_DRAPEAU);
    CopyGroupSettings(flagCommon, model);
    if (placement == kFlagAtPoint) RecSetInt(flag, A_DRAPEAU_POSITION, 1);
    // A flag of the default model gets no membership. GetFlagModel and FindChildOfGroup rely on
    // this and read a missing membership as the default model.
    if (model != GetDefaultFlagModel()) RecCreateELTCLASSE(flagCommon, model);
    // This binding to the carrier is what FindChildOfGroup and the deletion of flags walk to find
    // the flag again.
    RecInsertMember(R_OBJAPP_OBJAPP, objectCommon, flagCommon);
    // The graphics must exist before the group's effects are applied and before the loop further
    // down, which makes one pole graphic for each flag graphic.
    CreateObjectGraphics(flagCommon, GetGroupSymbol(model));
    ApplyGroupEffects(model, flagCommon);
    if (IsEventClassEnabled(kFlagCreated)) {
        const FEventParameter params[] = {EventMarker(), EventObject(model), EventInt(poleMode),
                                          EventObject(object)};
        PostEngineEvent(net, kFlagCreated, params);
    }

    Record* poleCommon = RecCreateOBJAPP(net);
    Record* pole = RecCreateHAMPE(poleCommon, flag);
    RecSetInt(poleCommon, A_OBJAPP_TYPEAPP, T_HAMPE);
    RecSetInt(poleCommon, A_OBJAPP_VISIB, ps.visib);
    RecSetInt(poleCommon, A_OBJAPP_DETEC, ps.detec);
    RecSetInt(poleCommon, A_OBJAPP_EVID, ps.evid);
    RecSetInt(poleCommon, A_OBJAPP_PRIOR, ps.prior);
    // Of the mask only the selectable bit is kept; other bits of the group or assignment do not
    // reach the pole.
    RecSetInt(poleCommon, A_OBJAPP_MASQUEETAT, ps.mask & kStateSelectable);
    RecSetInt(pole, A_HAMPE_POBJET, -1);
    RecSetInt(pole, A_HAMPE_PDRAPEAU, -1);
    RecSetInt(pole, A_HAMPE_MODE, poleMode);
    // Whatever is not a T_ARC is filed under the node relation, so the object must be one of the
    // two kinds.
    RecInsertMember(object->tag == T_ARC ? R_ARC_HAMPE : R_NOEUD_HAMPE, object, pole);

    ForEachMember(R_OBJAPP_OBJGRAPH, flagCommon, [&](Record* fg) {
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, fg);
        // Null when the carrier has no graphic in this space: the flag then takes no hidden state
        // from it, and the pole's segment keeps its initial value.
        Record* og = FindObjectGraphic(objectCommon, space);
        if (og != nullptr) {
            // Both hidden states of the carrier become kGraphicHiddenOffScreen on the flag. This
            // has to precede the pole's status below, which is read from the flag's graphic.
            const int status = GetGraphicStatus(og);
            if (status == kGraphicHiddenOffScreen || status == kGraphicHidden)
                RecSetInt(fg, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
        }
        // An explicit point is used unchanged in each space, without zoom. The move event sits
        // inside the loop, so it is posted once for each graphic of the flag.
        if (placement == kFlagAtPoint) {
            RecSetDouble(fg, A_OBJGRAPH_NEWX, at.x);
            RecSetDouble(fg, A_OBJGRAPH_NEWY, at.y);
            if (IsEventClassEnabled(kFlagMoved)) {
                const FEventParameter params[] = {EventMarker(),       EventObject(flag),
                                                  EventDouble(at.x),   EventDouble(at.y),
                                                  EventInt(FMoveMode), EventInt(F_ABSOLUTE)};
                PostEngineEvent(net, kFlagMoved, params);
            }
        } else {
            const Point base = BasePoint(model, object, og);
            // The model's offset is scaled by the zoom of the space: base x 100, offset 12 and
            // zoom 2 give 124.
            const double zoom = RecGetDouble(space, A_ESPACE_ZOOML);
            RecSetDouble(fg, A_OBJGRAPH_NEWX, base.x + RecGetDouble(model, A_CLASSE_DELTAX) * zoom);
            RecSetDouble(fg, A_OBJGRAPH_NEWY, base.y + RecGetDouble(model, A_CLASSE_DELTAY) * zoom);
        }
        // The current position starts equal to the new one, and both are set before
        // ComputePoleSegment is given the graphic.
        RecSetDouble(fg, A_OBJGRAPH_X, RecGetDouble(fg, A_OBJGRAPH_NEWX));
        RecSetDouble(fg, A_OBJGRAPH_Y, RecGetDouble(fg, A_OBJGRAPH_NEWY));

        Record* pg = RecCreateOBJGRAPH(poleCommon, space);
        RecSetInt(pg, A_OBJGRAPH_TYPEGRAPH, T_HAMPE);
        // The pole shows only with a flag graphic that is itself new and not hidden. For an
        // assigned flag, visib must also be exactly 1.
        const bool shown =
            (!ps.visibleOnly || ps.visib == 1) && GetGraphicStatus(fg) == kGraphicNew;
        RecSetInt(pg, A_OBJGRAPH_STATUT, shown ? kGraphicNew : kGraphicHiddenOffScreen);
        RecSetDouble(pg, A_OBJGRAPH_COEFCONTOUR, 1.0);
        PoleSegment s{};
        if (og != nullptr) s = ComputePoleSegment(model, fg, og, poleMode);
        BuildPoleSymbol(pg, s.objectEnd.x, s.objectEnd.y, s.flagEnd.x, s.flagEnd.y);
    });
    return flagCommon;
}

// The common record takes the position of the first graphic, so with several spaces of different
// zoom it matches that one only. Without graphics the position is left as it was.
void FinishFlag(Record* model, Record* objectCommon, Record* flagCommon) {
    if (Record* first = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, flagCommon)) {
        RecSetDouble(flagCommon, A_OBJAPP_X, RecGetDouble(first, A_OBJGRAPH_NEWX));
        RecSetDouble(flagCommon, A_OBJAPP_Y, RecGetDouble(first, A_OBJGRAPH_NEWY));
    }
    CreateModelLabels(model, objectCommon);
}

// Lays one list entry over the settings BuildFlag gave the pole.
void ApplyPoleEntry(Record* poleCommon, const AttrEntry& e) {
    if (!e.accepted) return;
    switch (e.code) {
    case FLineColor:
    case FLineStyle:
        // As in the assignment record, -1 means no colour or style of its own.
        if (e.values[0].i != -1) ApplyGraphicEffectEntry(poleCommon, e);
        return;
    case FLineWidth:
        // A zero or negative width is ignored and the pole keeps the width it has.
        if (e.values[0].d > 0) ApplyGraphicEffectEntry(poleCommon, e);
        return;
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
        // The value is applied to the pole and also recorded as the pole's own entry.
        ApplyObjectDisplayAttribute(poleCommon, e.code, e.values[0].i);
        SetOwnAttributeEntry(poleCommon, e.code, e.values[0].i);
        return;
    case FSelectability:
        ApplyStateBitEntry(poleCommon, e.code, e.values[0].i);
        return;
    // FXYPosition is accepted by the flag rules too, but ends here: FlagOnObject has already
    // turned it into the placement.
    default:
        return;
    }
}

} // namespace

Record* GetFlagModel(Record* flagCommon) {
    // A membership whose group owner is null also falls through to the default model.
    if (Record* member = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, flagCommon))
        if (Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, member)) return group;
    return GetDefaultFlagModel();
}

Record* FindChildOfGroup(Record* common, Record* group) {
    if (group == nullptr || common == nullptr) return nullptr;
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    const bool byDefault = group == GetDefaultFlagModel();
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
        // The walk has no early exit, so this test on found is what keeps the first match from
        // being replaced by a later one.
        if (found != nullptr || RecGetInt(child, A_OBJAPP_TYPEAPP) != kind) return;
        Record* member = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, child);
        // A child without membership matches only when the default flag model is asked for.
        if (member == nullptr ? byDefault : RecGetOwner(R_CLASSE_ELTCLASSE, member) == group)
            found = child;
    });
    return found;
}

Record* GetFlagPole(Record* flagCommon) {
    Record* flag = GetObjectSpecificRecord(flagCommon);
    return flag != nullptr ? FirstMemberOrNull(R_DRAPEAU_HAMPE, flag) : nullptr;
}

Record* CreateFlagOnObject(Record* model, Record* object, int poleMode, int placement, double x,
                           double y, const AttrList& list) {
    Record* flagCommon =
        BuildFlag(model, object, poleMode, DefaultPoleSettings(), placement, Point{x, y});
    Record* poleCommon = GetObjectCommonRecord(GetFlagPole(flagCommon));
    // Entries are applied in list order on top of the defaults, so a later entry with the same
    // code is applied last.
    for (const AttrEntry& e : list.entries)
        ApplyPoleEntry(poleCommon, e);
    FinishFlag(model, GetObjectCommonRecord(object), flagCommon);
    return flagCommon;
}

void CreateAssignedFlagsOfGroup(Record* group, Record* object) {
    if (group == nullptr) return;
    // Copied out before any flag is made, so creation does not run inside the walk. An assignment
    // without a model is skipped.
    std::vector<Record*> assignments;
    ForEachMember(R_CLASSE_ASSDRAP_1, group, [&](Record* a) { assignments.push_back(a); });
    for (Record* a : assignments)
        if (Record* model = RecGetOwner(R_CLASSE_ASSDRAP_2, a))
            CreateAssignedFlag(model, object, a);
}

Record* CreateAssignedFlag(Record* model, Record* object, Record* assignment) {
    const PoleSettings ps = AssignmentPoleSettings(assignment);
    // The empty point is not read, since kFlagByOffset derives the position from the model's
    // offset.
    Record* flagCommon = BuildFlag(model, object, RecGetInt(assignment, A_ASSDRAP_MODEHAMPE), ps,
                                   kFlagByOffset, Point{});
    // Line effects hang on the pole's common record, so they can only be set once BuildFlag has
    // made the pole.
    SetPoleLineEffects(GetObjectCommonRecord(GetFlagPole(flagCommon)), ps);
    FinishFlag(model, GetObjectCommonRecord(object), flagCommon);
    return flagCommon;
}

} // namespace vesk
