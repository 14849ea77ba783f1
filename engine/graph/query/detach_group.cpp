/*
 * Takes one object out of one group and works out afresh what its other groups now give it.
 * DetachObjectFromGroup drives the helpers in a fixed order: the membership goes first, then the
 * values and effect entries that came from the group, and only then are symbol, arrow, patterns
 * and effects settled from the groups that remain. The helpers share no state but the records
 * themselves, so each reads what the steps before it left. The group record must live through the
 * whole call, because its effects, models and assignments are read after the membership is gone.
 */
#include "graph/query/detach_group.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/groups/group_effects.h"
#include "attributes/properties/properties.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/group_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kFlagDeletedByGroup = 67;
// A mask value, not a bit position: masks 16 and 48 contain it, mask 15 does not.
constexpr int kDependantEventsBit = 16;

std::u16string_view NameOrEmpty(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// Copies the chain into a vector, so the callers' loops run over a fixed list whatever their steps
// do to the records. Obsolete graphics are in it too; callers skip them.
std::vector<Record*> Graphics(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) { out.push_back(g); });
    return out;
}

Record* GroupOfEffect(Record* effect) {
    return effect != nullptr ? RecGetOwner(R_CLASSE_EFFCLASSE, effect) : nullptr;
}

// Withdraws, graphic by graphic, the entries the group's effects put there.
void WithdrawGroupEntries(Record* group, Record* common) {
    for (Record* g : Graphics(common)) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) continue;
        // Both lists are filled before anything is removed, so no walk over the graphic's chains
        // is under way while its entries go.
        std::vector<Record*> direct, sub;
        ForEachMember(R_OBJGRAPH_EFFDIR, g, [&](Record* e) {
            if (GroupOfEffect(RecGetOwner(R_EFFCLASSE_EFFDIR, e)) == group) direct.push_back(e);
        });
        ForEachMember(R_OBJGRAPH_EFFSSFIG, g, [&](Record* e) {
            if (GroupOfEffect(RecGetOwner(R_EFFCLASSE_EFFSSFIG, e)) == group) sub.push_back(e);
        });
        for (Record* e : direct)
            RemoveAppliedEffect(e);
        for (Record* e : sub)
            DeleteSubsymbolEffectOfGraphic(e);
    }
}

// Compares what two effects act on, not what they set: same type and same two names are enough. A
// null name equals an empty one.
bool SameTarget(Record* a, Record* b) {
    return RecGetInt(a, A_EFFCLASSE_TYPEEFF) == RecGetInt(b, A_EFFCLASSE_TYPEEFF) &&
           NameOrEmpty(RecGetString(a, A_EFFCLASSE_NOMFIG)) ==
               NameOrEmpty(RecGetString(b, A_EFFCLASSE_NOMFIG)) &&
           NameOrEmpty(RecGetString(a, A_EFFCLASSE_NOMSSFIG)) ==
               NameOrEmpty(RecGetString(b, A_EFFCLASSE_NOMSSFIG));
}

// The groups that still give the object something, lowest priority first; of equal groups the
// oldest membership first, so that applying them in turn leaves the ruling one in force.
std::vector<Record*> RemainingGroupsByRank(Record* common) {
    std::vector<Record*> groups;
    // The default group goes in first, so the stable sort keeps it ahead of listed groups of equal
    // priority and they override it.
    if (Record* d = GetDefaultGroupOfKind(RecGetInt(common, A_OBJAPP_TYPEAPP))) groups.push_back(d);
    ResultCell* list = ListObjectGroups(common);
    for (ResultCell* c = list; c != nullptr; c = c->next) {
        auto* g = static_cast<Record*>(c->value);
        if (!IsBeingDeleted(g)) groups.push_back(g);
    }
    FreeResultList(list);
    // Stability carries the tie rule. Default 0, A 5, B 0, C 5 becomes default, B, A, C: applied
    // in turn, C has the last word.
    std::stable_sort(groups.begin(), groups.end(), [](Record* a, Record* b) {
        return RecGetInt(a, A_CLASSE_PRIOR) < RecGetInt(b, A_CLASSE_PRIOR);
    });
    return groups;
}

// The codes the group set may have pushed out entries of other groups: those come back.
void ReapplyRemainingEffects(Record* group, Record* common) {
    std::vector<Record*> withdrawn;
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) { withdrawn.push_back(e); });
    // A group without effects displaced nothing, so the priority is not touched at all.
    if (withdrawn.empty()) return;
    // Entries of the group still waiting to be erased must not outrank the ones coming back.
    const int priority = RecGetInt(group, A_CLASSE_PRIOR);
    RecSetInt(group, A_CLASSE_PRIOR, INT32_MIN);
    for (Record* g : RemainingGroupsByRank(common)) {
        std::vector<Record*> effects;
        ForEachMember(R_CLASSE_EFFCLASSE, g, [&](Record* e) {
            // Only targets the group also had are applied again. If it set types 1 and 2 and
            // another group sets 2 and 3 under the same names, only 2 comes back; 3 was never
            // displaced.
            if (std::ranges::any_of(withdrawn, [&](Record* w) { return SameTarget(w, e); }))
                effects.push_back(e);
        });
        // The group's chain runs newest first; effects are applied in the order they were set.
        for (auto it = effects.rbegin(); it != effects.rend(); ++it)
            ApplyGroupEffectToObject(common, *it);
    }
    // Code added above must not return once the priority is lowered, or the group would keep
    // INT32_MIN.
    RecSetInt(group, A_CLASSE_PRIOR, priority);
}

void RestoreSymbol(Record* group, Record* common, int type) {
    if (type != T_NOEUD && !(type == T_HABILLAGE && GetGroupSymbol(group) != nullptr)) return;
    // The object's graphic in the default space decides the symbol for its graphics in every
    // space; without that graphic nothing is changed.
    Record* master = FindObjectGraphic(common, GetDefaultSpace());
    if (master == nullptr) return;
    Record* symbol = FindDisplayedSymbol(master);
    // A drawing that no group draws any more keeps an empty symbol of its own.
    if (symbol == nullptr && type == T_HABILLAGE) symbol = RecCreateFIGURINE();
    // For a node, finding no symbol means its graphics keep the one they have.
    if (symbol == nullptr) return;
    for (Record* g : Graphics(common)) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) continue;
        if (type == T_NOEUD)
            SetNodeGraphicSymbol(g, symbol);
        else
            SetDrawingGraphicSymbol(g, symbol);
    }
}

// The arrow of the highest-ranked remaining group that sets one, none without; the patterns of
// the group's model go unless a remaining group carries the same model.
void RestoreArrowAndPatterns(Record* group, Record* link, Record* common) {
    const std::vector<Record*> ranked = RemainingGroupsByRank(common);
    bool rebuild = false;
    if (RecGetInt(group, A_CLASSE_TYPEFLECHE) != F_NO_ARROW) {
        int arrow = F_NO_ARROW;
        // Runs to the end on purpose: the list rises in rank, so the last arrow found wins. Arrows
        // 2, 4, none give 4.
        for (Record* g : ranked)
            if (RecGetInt(g, A_CLASSE_TYPEFLECHE) != F_NO_ARROW)
                arrow = RecGetInt(g, A_CLASSE_TYPEFLECHE);
        // Must be compared before the new arrow is stored, otherwise the two would always be equal
        // and no rebuild would follow.
        rebuild = RecGetInt(link, A_ARC_TYPEFLECHE) != arrow;
        RecSetInt(link, A_ARC_TYPEFLECHE, arrow);
    }
    Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
    const bool kept = std::ranges::any_of(ranked, [&](Record* g) {
        return model != nullptr && RecGetOwner(R_TYPEMOTIF_CLASSE, g) == model;
    });
    if (model != nullptr && !kept) {
        ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
            if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) DeletePatternCascade(p);
        });
        rebuild = rebuild || RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
    }
    // Reshaping is needed only if the arrow really changed or a discontinuous model lost its
    // patterns.
    if (!rebuild) return;
    for (Record* g : Graphics(common))
        if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete) RebuildLinkShape(g);
}

void DeleteGroupPropertyValues(Record* group, Record* common) {
    std::vector<Record*> values;
    ForEachMember(R_OBJAPP_VALVAR, common, [&](Record* v) {
        Record* property = RecGetOwner(R_VARAPP_VALVAR, v);
        if (property != nullptr && RecGetOwner(R_CLASSE_VARAPP, property) == group)
            values.push_back(v);
    });
    // RemovePropertyValue takes the property and the object, so the property is read back from
    // each gathered value.
    for (Record* v : values)
        RemovePropertyValue(RecGetOwner(R_VARAPP_VALVAR, v), common);
}

void DeleteAssignedFlags(Record* group, Record* common) {
    std::vector<Record*> models;
    ForEachMember(R_CLASSE_ASSDRAP_1, group, [&](Record* a) {
        if (Record* m = RecGetOwner(R_CLASSE_ASSDRAP_2, a)) models.push_back(m);
    });
    if (models.empty()) return;
    std::vector<Record*> flags;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
        if (RecGetInt(child, A_OBJAPP_TYPEAPP) != T_DRAPEAU || IsBeingDeleted(child)) return;
        // A flag is matched through its dominant group, which has to be one of the models assigned
        // to the group.
        if (std::ranges::find(models, GetDominantGroup(child)) != models.end())
            flags.push_back(GetObjectSpecificRecord(child));
    });
    // One mask serves all the flags. Mask 0 deletes them at once; mask 16 only notifies, with
    // reason 67; mask 1 notifies with reason 0.
    const int mask = GetEventMask();
    for (Record* flag : flags) {
        if (flag == nullptr) continue;
        if (mask == 0)
            DeleteFlagCascade(flag);
        else
            NotifyObjectDeleted(flag, (mask & kDependantEventsBit) ? kFlagDeletedByGroup : 0);
    }
}

// Answers the first membership that joins the two, or null. The chain may end at null or come back
// to its owner, hence both tests.
Record* MembershipIn(Record* group, Record* common) {
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m))
        if (RecGetOwner(R_CLASSE_ELTCLASSE, m) == group) return m;
    return nullptr;
}

} // namespace

void DetachObjectFromGroup(Record* group, Record* common) {
    Record* membership = MembershipIn(group, common);
    // An object that is not a member is left wholly untouched, so a repeated call does nothing.
    if (membership == nullptr) return;
    RecDeleteELTCLASSE(membership);
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    DeleteGroupPropertyValues(group, common);
    WithdrawGroupEntries(group, common);
    RestoreSymbol(group, common, type);
    Record* specific = GetObjectSpecificRecord(common);
    // Both the object and the group must be of link kind; otherwise arrow and patterns are left
    // alone.
    if (specific != nullptr && specific->tag == T_ARC && RecGetInt(group, A_CLASSE_TYPECL) == T_ARC)
        RestoreArrowAndPatterns(group, specific, common);
    ReapplyRemainingEffects(group, common);
    // Patterns that follow the link's colour take the colour now in force.
    if (specific != nullptr && specific->tag == T_ARC &&
        FindGroupEffect(group, FLineColor) != nullptr)
        RecolourSlavePatterns(common);
    ApplyDominantGroupSettings(common);
    DeleteAssignedFlags(group, common);
}

} // namespace vesk
