/*
 * Works out which groups an object belongs to and passes on what those groups carry. A membership
 * is a record tying a group to the object's common record, while a predefined group matches by
 * kind alone. InsertObjectInGroupRecords drives the rest: it makes the membership record first, so
 * that GetDominantGroup already counts the new group, then hands on the symbol, settings, effects,
 * arrow and pattern, and flags. No state is kept here; each answer is read afresh from the
 * records.
 */
#include "graph/query/group_membership.h"

#include <vector>

#include "attributes/entries/attribute_entries.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// The graphics are gathered before the caller touches them, so a symbol change or shape rebuild
// never runs in the middle of the walk.
std::vector<Record*> LiveGraphics(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete) out.push_back(g);
    });
    return out;
}

void GiveDisplayedSymbol(Record* common, int type, Record* symbol) {
    for (Record* g : LiveGraphics(common)) {
        if (type == T_NOEUD)
            SetNodeGraphicSymbol(g, symbol);
        else
            SetDrawingGraphicSymbol(g, symbol);
    }
}

// Goes from an attribute entry to its effect and on to the group holding that effect. A null
// entry, or a missing owner at either step, gives null.
Record* GroupOfEntry(Record* entry) {
    Record* effect = entry != nullptr ? RecGetOwner(R_EFFCLASSE_EFFDIR, entry) : nullptr;
    return effect != nullptr ? RecGetOwner(R_CLASSE_EFFCLASSE, effect) : nullptr;
}

void ApplyLinkGroup(Record* link, Record* common, Record* group) {
    bool rebuild = false;
    if (const int arrow = RecGetInt(group, A_CLASSE_TYPEFLECHE); arrow != F_NO_ARROW) {
        // The old arrow must be compared before the next line overwrites it, or the change would
        // go unseen and the shape would not be rebuilt. A group with F_NO_ARROW leaves the link's
        // arrow as it is.
        rebuild = RecGetInt(link, A_ARC_TYPEFLECHE) != arrow;
        RecSetInt(link, A_ARC_TYPEFLECHE, arrow);
    }
    Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
    if (model != nullptr) {
        PlacePatternOnLink(link, model);
        // A discontinuous pattern forces a rebuild even when the arrow stayed the same.
        rebuild = rebuild || RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
    }
    if (rebuild)
        for (Record* g : LiveGraphics(common))
            RebuildLinkShape(g);
    Record* colour = LinkLineColorEntry(common);
    // Pattern colours follow the line colour just when the entry that colours the link comes from
    // this very group; a colour from elsewhere ends the work here.
    if (colour == nullptr || GroupOfEntry(colour) != group) return;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
        Record* m = RecGetOwner(R_TYPEMOTIF_MOTIF, p);
        if (m != nullptr && RecGetInt(m, A_TYPEMOTIF_ASSERVI) == 1)
            InitDefaultColors(common, GetObjectCommonRecord(p), colour);
    });
}

// Here -1 means unset. Both the object's own value and the one from its effects must be unset
// before a group setting may come through.
bool SetsNone(Record* common, int code) {
    return GetOwnAttributeValue(common, code) == -1 && GetEffectAttributeValue(common, code) == -1;
}

} // namespace

Record* GetDefaultGroupOfKind(int type) {
    switch (type) {
    case T_NOEUD:
        return GetDefaultNodeGroup();
    case T_ARC:
        return GetDefaultLinkGroup();
    case T_INDIC:
        return GetDefaultRerouterGroup();
    case T_HAMPE:
        return GetDefaultPoleGroup();
    case T_DRAPEAU:
        return GetDefaultFlagModel();
    case T_HABILLAGE:
        return GetDefaultDrawingGroup();
    case T_TRAITUNION:
        return GetDefaultRelaterGroup();
    default:
        return nullptr;
    }
}

int IsObjectInGroup(Record* object, Record* group) {
    Record* common = GetObjectCommonRecord(object);
    if (common == nullptr || group == nullptr) return 0;
    if (RecGetInt(group, A_CLASSE_PREDEF) == 1 &&
        RecGetInt(group, A_CLASSE_TYPECL) == RecGetInt(common, A_OBJAPP_TYPEAPP))
        return 1;
    // The walk ends on null or on coming back to the owner, so it copes with a chain that closes
    // on its head.
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m))
        if (RecGetOwner(R_CLASSE_ELTCLASSE, m) == group) return 1;
    return 0;
}

ResultCell* ListObjectGroups(Record* common) {
    // The chain runs newest first; prepending turns it oldest first.
    ResultCell* out = nullptr;
    ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* m) {
        if (Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, m)) out = PrependResult(g, out);
    });
    return out;
}

Record* GetDominantGroup(Record* common) {
    if (common == nullptr) return nullptr;
    Record* candidate = GetDefaultGroupOfKind(RecGetInt(common, A_OBJAPP_TYPEAPP));
    if (candidate == nullptr) return nullptr;
    // Newest membership first and a strict comparison: the default group keeps a tie, and of
    // equal groups the one joined last rules, as it is the last whose effects were applied.
    ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* m) {
        Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        // With a default priority of 10 and memberships of 20, 20 and 15, newest first, the first
        // 20 replaces the default; the second is not greater and 15 is lower, so the newest 20
        // stays.
        if (g != nullptr && RecGetInt(g, A_CLASSE_PRIOR) > RecGetInt(candidate, A_CLASSE_PRIOR))
            candidate = g;
    });
    return candidate;
}

void ApplyDominantGroupSettings(Record* common) {
    Record* group = GetDominantGroup(common);
    if (group == nullptr) return;
    // Priority looks at the object's own value alone, unlike the settings below, which also give
    // way to a value from effects.
    if (GetOwnAttributeValue(common, FPriority) == -1)
        PropagatePriority(common, RecGetInt(group, A_CLASSE_PRIOR));
    // Visibility and highlighting are propagated just when the value differs.
    if (SetsNone(common, FVisibility) &&
        RecGetInt(common, A_OBJAPP_VISIB) != RecGetInt(group, A_CLASSE_VISIB))
        PropagateVisibility(common, RecGetInt(group, A_CLASSE_VISIB));
    if (SetsNone(common, FHighlighting) &&
        RecGetInt(common, A_OBJAPP_EVID) != RecGetInt(group, A_CLASSE_EVID))
        PropagateHighlighting(common, RecGetInt(group, A_CLASSE_EVID));
    if (SetsNone(common, FDetectability))
        PropagateDetectability(common, RecGetInt(group, A_CLASSE_DETEC));
    const int bits = RecGetInt(group, A_CLASSE_MASQUEETAT);
    if (SetsNone(common, FSelectability)) SetSelectable(common, (bits & kStateSelectable) ? 1 : 0);
    if (SetsNone(common, FMobility)) SetMovable(common, (bits & kStateMovable) ? 1 : 0);
    if (SetsNone(common, FResizing)) SetResizable(common, (bits & kStateResizable) ? 1 : 0);
}

void InsertObjectInGroupRecords(Record* object, Record* group) {
    Record* common = GetObjectCommonRecord(object);
    // Stopping here for an existing member prevents a second membership record and a second round
    // of effects.
    if (common == nullptr || IsObjectInGroup(object, group)) return;
    RecCreateELTCLASSE(common, group);

    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (type == T_NOEUD || type == T_HABILLAGE) {
        Record* master = FindObjectGraphic(common, GetDefaultSpace());
        Record* shown = master != nullptr ? FindDisplayedSymbol(master) : nullptr;
        Record* own = GetGroupSymbol(group);
        // The test splits by kind: a node needs just a displayed symbol, while a drawing must be
        // showing this group's own symbol. The symbol found in the default space then goes to each
        // live graphic of the object.
        if (type == T_NOEUD ? shown != nullptr : own != nullptr && shown == own)
            GiveDisplayedSymbol(common, type, shown);
    }
    // Settings come from the group only if it now rules. A group that merely ties with the default
    // group's priority does not, yet its effects are still applied below.
    if (GetDominantGroup(common) == group) ApplyDominantGroupSettings(common);
    ApplyGroupEffects(group, common);
    if (RecGetInt(group, A_CLASSE_TYPECL) == T_ARC && object->tag == T_ARC)
        ApplyLinkGroup(object, common, group);
    CreateAssignedFlagsOfGroup(group, object);
}

} // namespace vesk
