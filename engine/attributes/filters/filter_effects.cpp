/*
 * Puts the effects of a selected filter entry on an object, takes them off again, and switches a
 * single effect on or off across the objects carrying it. A graphic effect becomes a record on
 * each live graphic, a behaviour effect becomes a record on the object, and both are tied to the
 * filter effect they come from. New filter records go right behind the object's own ones, so own
 * values come first. Switching an effect keeps its records and changes their state, while
 * withdrawing removes them or marks them for removal. Symbols, patterns, link shapes and
 * dependants are brought up to date after the records they depend on.
 */
#include "attributes/filters/filter_effects.h"

#include <algorithm>
#include <vector>

#include "attributes/filters/filter_lookup.h"
#include "attributes/groups/group_members.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/group_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Effects with these codes are recorded on the object and not on its graphics, so the functions
// below handle them apart from the drawn ones.
bool IsBehaviourCode(int code) {
    return code == FDetectability || code == FVisibility || code == FHighlighting ||
           code == FSelectability || code == FMobility || code == FResizing;
}

// These change the extent or position of what is drawn, so what depends on the graphic has to be
// rebuilt after them.
bool IsGeometric(int code) {
    return code == FRotation || code == FSymmetry || code == FXYScaling || code == FXScaling ||
           code == FYScaling;
}

// A subsymbol name that is not empty sends the effect to the graphic's separate chain of subsymbol
// records.
bool IsSubsymbolEffect(const Record* effect) {
    const char16_t* sub = RecGetString(effect, A_EFFVAR_NOMSSFIG);
    return sub != nullptr && *sub != 0;
}

bool IsLegendActive(const Record* effect) {
    const Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
    return legend == nullptr || RecGetInt(legend, A_LEGENDE_ETAT) == 1;
}

// A direct filter stands as its own entry and has no state field, so it counts as enabled.
bool IsEntryEnabled(const Record* entry) {
    switch (entry->tag) {
    case T_CODE:
        return RecGetInt(entry, A_CODE_ETAT) == 1;
    case T_PLAGE:
        return RecGetInt(entry, A_PLAGE_ETAT) == 1;
    default:
        return true;
    }
}

// The effects are copied into a vector first, so the callers do not walk the chain while they
// create and delete records.
std::vector<Record*> EffectsOf(Record* entry) {
    return [&] {
        std::vector<Record*> out;
        ForEachMember(EffectRelationOf(entry), entry, [&](Record* f) { out.push_back(f); });
        return out;
    }();
}

std::vector<Record*> LiveGraphics(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete) out.push_back(g);
    });
    return out;
}

int KindOf(const Record* common) {
    return common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
}

// The state an entry of an active effect takes on the graphic; the graphic is marked changed
// when it was drawn.
int ActiveState(Record* graphic) {
    // This changes the graphic, so call it once the state is really going to be used. With two
    // effects on a displayed graphic, the first marks it modified and gets pending, and the second
    // finds it modified and gets pending too.
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        return kEntryPending;
    case kGraphicHidden:
    case kGraphicModified:
        return kEntryPending;
    default:
        return kEntryInForce;
    }
}

// The counterpart of ActiveState for an effect being switched off. A graphic that was displayed,
// hidden or modified keeps the record as a pending withdrawal; otherwise it is withdrawn at once.
int InactiveState(Record* graphic) {
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        return kEntryPendingWithdraw;
    case kGraphicHidden:
    case kGraphicModified:
        return kEntryPendingWithdraw;
    default:
        return kEntryWithdrawn;
    }
}

// Withdraws an entry: erased with its old look when its graphic was on screen, else deleted.
void WithdrawEntry(Record* entry, int stateAttr, Record* graphic) {
    // The record may be gone after this call, so callers loop over a collected copy of the chain
    // and do not touch the entry again.
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        RecSetInt(entry, stateAttr, kEntryPendingRemoval);
        break;
    case kGraphicHidden:
    case kGraphicModified:
        RecSetInt(entry, stateAttr, kEntryPendingRemoval);
        break;
    // The entry of an obsolete graphic is left as it is.
    case kGraphicObsolete:
        break;
    default:
        RecDeleteRecord(entry);
        break;
    }
}

// Looks up the symbol that now applies and hands it to the setter for the object's kind. Kinds
// other than these three are left unchanged.
void GiveSymbolInForce(Record* graphic) {
    Record* symbol = FindDisplayedSymbol(graphic);
    switch (KindOf(RecGetOwner(R_OBJAPP_OBJGRAPH, graphic))) {
    case T_NOEUD:
        SetNodeGraphicSymbol(graphic, symbol);
        break;
    case T_DRAPEAU:
        SetFlagGraphicSymbol(graphic, symbol);
        break;
    case T_HABILLAGE:
        SetDrawingGraphicSymbol(graphic, symbol);
        break;
    default:
        break;
    }
}

void RebuildDependants(Record* graphic) {
    switch (KindOf(RecGetOwner(R_OBJAPP_OBJGRAPH, graphic))) {
    case T_NOEUD:
        RebuildNodeDependants(graphic);
        break;
    case T_DRAPEAU:
        RebuildFlagDependants(graphic);
        break;
    default:
        break;
    }
}

// The links whose slave patterns follow a line colour in force, recoloured once each.
void RecolourLinks(std::vector<Record*>& links) {
    // std::unique drops only neighbouring duplicates, so the sort brings equal pointers together.
    // The order among different links has no meaning.
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    for (Record* link : links)
        RecolourSlavePatterns(link);
}

// The last entry of a chain that no filter or group effect set, or null.
template <class IsOwn> Record* LastOwnEntry(int rel, Record* owner, IsOwn isOwn) {
    // Relies on own entries standing at the front of the chain, and so stops at the first one that
    // is not. Null means there is none, and the new record then goes to the front.
    Record* last = nullptr;
    for (Record* e = RecFirstMember(rel, owner); e != nullptr && e != owner;
         e = RecNextMember(rel, e)) {
        if (!isOwn(e)) break;
        last = e;
    }
    return last;
}

// With firstOnly one pattern is deleted, which undoes a single effect when several use the same
// model. Without it each pattern of the model on the link goes.
void DeletePatternsOfModel(Record* link, Record* model, bool firstOnly) {
    bool done = false;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
        // The loop has no early exit, so the flag makes the remaining visits do nothing.
        if (done || RecGetOwner(R_TYPEMOTIF_MOTIF, p) != model) return;
        DeletePatternCascade(p);
        done = firstOnly;
    });
}

} // namespace

// Any tag other than a value entry or a range is taken as a direct filter.
int EffectRelationOf(const Record* entry) {
    switch (entry->tag) {
    case T_CODE:
        return R_CODE_EFFVAR;
    case T_PLAGE:
        return R_PLAGE_EFFVAR;
    default:
        return R_VARDIR_EFFVAR;
    }
}

// Selectability, mobility and resizing have setters of their own; the remaining behaviours go
// through PropagateBehaviour. This changes the value in force and writes no entry.
void PutBehaviourInForce(Record* common, int code, int value) {
    switch (code) {
    case FSelectability:
        SetSelectable(common, value);
        break;
    case FMobility:
        SetMovable(common, value);
        break;
    case FResizing:
        SetResizable(common, value);
        break;
    default:
        PropagateBehaviour(common, code, value);
        break;
    }
}

// Finds which entry of the property's filter applies to a value record. The property's mode and
// the filter's tag must agree, otherwise the result is null, as it is when nothing matches.
Record* FindSelectedFilterEntry(Record* property, Record* value) {
    const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
    Record* filter = RecFirstMember(R_VARAPP_VARDIR, property);
    if (filter == nullptr || filter == property) return nullptr;
    switch (RecGetInt(property, A_VARAPP_MODEVAR)) {
    case F_DISCRETE:
        return filter->tag == T_VARCODEE
                   ? FindDiscreteFilterCode(filter, type, FilterValueOf(value))
                   : nullptr;
    case F_BOUNDED:
        return filter->tag == T_VARBORNEE
                   ? FindBoundedFilterRange(filter, type, FilterValueOf(value))
                   : nullptr;
    case F_DIRECT:
        // A direct filter has no entries to choose from, so the filter itself is returned and
        // serves as the entry, whatever the value is.
        return filter->tag == T_VARDIR ? filter : nullptr;
    default:
        return nullptr;
    }
}

// An entry counts as own when neither a filter effect nor a group effect owns it. The new one goes
// behind the last of those, and so ahead of filter entries already there.
Record* CreateGraphicFilterEffect(Record* graphic) {
    Record* after = LastOwnEntry(R_OBJGRAPH_EFFDIR, graphic, [](Record* e) {
        return RecGetOwner(R_EFFVAR_EFFDIR, e) == nullptr &&
               RecGetOwner(R_EFFCLASSE_EFFDIR, e) == nullptr;
    });
    return RecCreateEFFDIRAfter(graphic, after);
}

// Follows the same placing rule on the chain of subsymbol records.
Record* CreateGraphicSubsymbolFilterEffect(Record* graphic) {
    Record* after = LastOwnEntry(R_OBJGRAPH_EFFSSFIG, graphic, [](Record* e) {
        return RecGetOwner(R_EFFVAR_EFFSSFIG, e) == nullptr &&
               RecGetOwner(R_EFFCLASSE_EFFSSFIG, e) == nullptr;
    });
    return RecCreateEFFSSFIGAfter(graphic, after);
}

// On this chain only filter ownership is tested. A group's behaviour is not recorded here but read
// from the group by RestoreBehaviourValue.
Record* CreateObjectFilterEntry(Record* common) {
    Record* after = LastOwnEntry(R_OBJAPP_EFFOBJAPP, common, [](Record* e) {
        return RecGetOwner(R_EFFVAR_EFFOBJAPP, e) == nullptr;
    });
    return RecCreateEFFOBJAPPAfter(common, after);
}

// Replaces the record this effect already has for the code, so there is never a second one from
// the same call path. The new record goes ahead of the other filter records: with own, F1, F2 on
// the chain, setting F2 again gives own, F2, F1.
void SetFilterBehaviourEntry(Record* common, Record* filterEffect, int code, int value) {
    ForEachMember(R_OBJAPP_EFFOBJAPP, common, [&, done = false](Record* e) mutable {
        if (done || RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != filterEffect ||
            RecGetInt(e, A_EFFOBJAPP_TYPEEFF) != code)
            return;
        RecDeleteEFFOBJAPP(e);
        done = true;
    });
    Record* entry = CreateObjectFilterEntry(common);
    RecSetInt(entry, A_EFFOBJAPP_TYPEEFF, code);
    RecSetInt(entry, A_EFFOBJAPP_VAL, value);
    RecInsertMember(R_EFFVAR_EFFOBJAPP, filterEffect, entry);
}

// Returns the first matching value on the chain, so an own value hides a filter's. Mode 1 looks at
// own entries only, mode 2 at filter entries only, and 0 at both; -1 means there is none.
int GetAttributeEntryValue(Record* common, int code, int mode) {
    for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
         e = RecNextMember(R_OBJAPP_EFFOBJAPP, e)) {
        if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) != code) continue;
        const bool byFilter = RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != nullptr;
        if ((mode == 1 && byFilter) || (mode == 2 && !byFilter)) continue;
        return RecGetInt(e, A_EFFOBJAPP_VAL);
    }
    return -1;
}

// Puts the next value in line in force: the first remaining entry of the code, else the value of
// the dominant group. With neither, the current value stays. A skipped effect lets the caller
// ignore entries that are still on the chain.
void RestoreBehaviourValue(Record* common, int code, const Record* skippedEffect) {
    for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
         e = RecNextMember(R_OBJAPP_EFFOBJAPP, e))
        if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) == code &&
            (skippedEffect == nullptr || RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != skippedEffect)) {
            PutBehaviourInForce(common, code, RecGetInt(e, A_EFFOBJAPP_VAL));
            return;
        }
    if (Record* group = GetDominantGroup(common))
        PutBehaviourInForce(common, code, GroupBehaviourValue(group, code));
}

// Removes the behaviour records of one effect, from a single object or, with a null object, from
// each one carrying them, and restores the value that comes next.
void RemoveFilterAttributeValues(Record* filterEffect, Record* common) {
    if (common != nullptr) {
        // The object's own entries are few; the effect's may cover the whole net.
        for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
             e = RecNextMember(R_OBJAPP_EFFOBJAPP, e))
            if (RecGetOwner(R_EFFVAR_EFFOBJAPP, e) == filterEffect) {
                // The code is read before the record is deleted, and the deletion comes before the
                // restore so that the removed value cannot be chosen again.
                const int code = RecGetInt(e, A_EFFOBJAPP_TYPEEFF);
                RecDeleteEFFOBJAPP(e);
                RestoreBehaviourValue(common, code, nullptr);
                // The loop must end here, since the record it would step on from has been deleted.
                return;
            }
        return;
    }
    // Deleting a record takes it off the chain, so each turn asks for the first member afresh
    // until none is left.
    while (Record* e = FirstMemberOrNull(R_EFFVAR_EFFOBJAPP, filterEffect)) {
        Record* object = RecGetOwner(R_OBJAPP_EFFOBJAPP, e);
        const int code = RecGetInt(e, A_EFFOBJAPP_TYPEEFF);
        RecDeleteEFFOBJAPP(e);
        if (object != nullptr) RestoreBehaviourValue(object, code, nullptr);
    }
}

// Records each effect of the entry on the object, even when it is not shown, so that it can be
// switched on later. The follow-up work is only noted in the loop and done once after it, when the
// records are in place.
void ApplyFilterEntryToObject(Record* entry, Record* common, bool active) {
    const bool enabled = IsEntryEnabled(entry);
    const bool on = active && enabled;
    // Null unless the object is a link, and used below as the test for one.
    Record* link = KindOf(common) == T_ARC ? GetObjectSpecificRecord(common) : nullptr;
    std::vector<Record*> models;
    bool symbolApplied = false;
    bool rebuild = false;
    bool lineColour = false;
    // The object's graphics, gathered once for all the entry's effects; a behaviour put in force
    // may change them, and they are gathered again after it.
    std::vector<Record*> graphics;
    bool gathered = false;
    for (Record* effect : EffectsOf(entry)) {
        const int code = RecGetInt(effect, A_EFFVAR_TYPEEFF);
        const bool shown = IsLegendActive(effect);
        const bool subsymbol = IsSubsymbolEffect(effect);
        if (!subsymbol && IsBehaviourCode(code)) {
            const int value = RecGetInt(effect, A_EFFVAR_VALINT);
            // The behaviour is recorded in any case, but put in force only when the entry is
            // enabled and active and the effect's legend is active.
            SetFilterBehaviourEntry(common, effect, code, value);
            if (on && shown) {
                PutBehaviourInForce(common, code, value);
                gathered = false;
            }
            continue;
        }
        Record* model = code == FPatternModel ? RecGetOwner(R_TYPEMOTIF_EFFVAR, effect) : nullptr;
        // The patterns are placed after the loop, once per effect, because they belong to the link
        // and not to each of its graphics.
        if (model != nullptr && link != nullptr && on && shown) models.push_back(model);
        if (!gathered) {
            graphics = LiveGraphics(common);
            gathered = true;
        }
        for (Record* g : graphics) {
            // ActiveState is called only for an effect that is shown, since it marks a displayed
            // graphic as modified.
            const int state = on && shown ? ActiveState(g) : kEntryWithdrawn;
            if (subsymbol) {
                Record* e = CreateGraphicSubsymbolFilterEffect(g);
                RecSetInt(e, A_EFFSSFIG_TYPEEFF, code);
                const char16_t* symbol = RecGetString(effect, A_EFFVAR_NOMFIG);
                RecSetString(e, A_EFFSSFIG_NOMFIG, symbol != nullptr ? symbol : u"");
                RecSetString(e, A_EFFSSFIG_NOMSSFIG, RecGetString(effect, A_EFFVAR_NOMSSFIG));
                RecSetInt(e, A_EFFSSFIG_VALINT, RecGetInt(effect, A_EFFVAR_VALINT));
                RecSetDouble(e, A_EFFSSFIG_VALFLOAT, RecGetDouble(effect, A_EFFVAR_VALFLOAT));
                RecSetInt(e, A_EFFSSFIG_ETAT, state);
                RecInsertMember(R_EFFVAR_EFFSSFIG, effect, e);
                // Subsymbol effects skip the follow-up flags below, which concern the object's own
                // symbol, patterns and shape.
                continue;
            }
            Record* e = CreateGraphicFilterEffect(g);
            RecSetInt(e, A_EFFDIR_TYPEEFF, code);
            RecSetInt(e, A_EFFDIR_VALINT, RecGetInt(effect, A_EFFVAR_VALINT));
            RecSetDouble(e, A_EFFDIR_VALFLOAT, RecGetDouble(effect, A_EFFVAR_VALFLOAT));
            RecSetInt(e, A_EFFDIR_ETAT, state);
            RecInsertMember(R_EFFVAR_EFFDIR, effect, e);
            if (code == FSymbol) {
                // The record also joins the chain of its symbol, as a pattern effect joins that of
                // its model. An effect without a symbol has only its tie to the filter effect.
                if (Record* symbol = RecGetOwner(R_FIGURINE_EFFVAR, effect))
                    RecInsertMember(R_FIGURINE_EFFDIR, symbol, e);
                symbolApplied = symbolApplied || state != kEntryWithdrawn;
            } else if (model != nullptr) {
                RecInsertMember(R_TYPEMOTIF_EFFDIR, model, e);
            }
            lineColour = lineColour || (code == FLineColor && link != nullptr);
            rebuild = rebuild || (IsGeometric(code) && link == nullptr && on && shown);
        }
    }
    if (symbolApplied) {
        GiveMemberSymbolInForce(common);
        // Giving the symbol takes the place of the separate rebuild of dependants, the same choice
        // WithdrawFilterEntryFromObject makes.
        rebuild = false;
    }
    bool reshape = false;
    for (Record* model : models) {
        PlacePatternOnLink(link, model);
        // A discontinuous pattern cuts the line, so the link's shape is rebuilt after the patterns
        // have been placed.
        reshape = reshape || RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
    }
    if (lineColour) RecolourSlavePatterns(common);
    if (reshape || (rebuild && link != nullptr))
        for (Record* g : LiveGraphics(common))
            RebuildLinkShape(g);
    if (rebuild && link == nullptr)
        for (Record* g : LiveGraphics(common))
            RebuildDependants(g);
}

// Undoes ApplyFilterEntryToObject: it notes what the entry shows, withdraws the records, then
// brings the symbol, patterns, behaviours and colours back to what remains.
void WithdrawFilterEntryFromObject(Record* entry, Record* common) {
    const std::vector<Record*> effects = EffectsOf(entry);
    if (effects.empty()) return;
    auto ofEntry = [&](Record* effect) {
        return effect != nullptr && std::ranges::find(effects, effect) != effects.end();
    };
    // What the master graphic shows of the entry tells what to rebuild afterwards.
    bool symbol = false;
    bool geometric = false;
    std::vector<Record*> models;
    // The master graphic is read before any record is withdrawn, because WithdrawEntry may delete
    // the very records that tell what has to be rebuilt.
    if (Record* master = FindObjectGraphic(common, GetDefaultSpace()))
        ForEachMember(R_OBJGRAPH_EFFDIR, master, [&](Record* e) {
            Record* effect = RecGetOwner(R_EFFVAR_EFFDIR, e);
            if (!ofEntry(effect)) return;
            const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
            symbol = symbol || code == FSymbol;
            geometric = geometric || IsGeometric(code);
            if (Record* model = RecGetOwner(R_TYPEMOTIF_EFFDIR, e);
                model != nullptr && code == FPatternModel)
                models.push_back(model);
        });
    for (Record* g : LiveGraphics(common)) {
        // A collected copy is walked, since WithdrawEntry can delete the current record.
        for (Record* e : CollectMembers(R_OBJGRAPH_EFFDIR, g))
            if (ofEntry(RecGetOwner(R_EFFVAR_EFFDIR, e))) WithdrawEntry(e, A_EFFDIR_ETAT, g);
        for (Record* e : CollectMembers(R_OBJGRAPH_EFFSSFIG, g))
            if (ofEntry(RecGetOwner(R_EFFVAR_EFFSSFIG, e))) WithdrawEntry(e, A_EFFSSFIG_ETAT, g);
    }
    // The symbol is looked up after the withdrawal, so the entry's own symbol no longer competes.
    // A new symbol makes the geometric rebuild unnecessary.
    if (symbol) {
        GiveMemberSymbolInForce(common);
    } else if (geometric) {
        for (Record* g : LiveGraphics(common))
            RebuildDependants(g);
    }
    Record* link = KindOf(common) == T_ARC ? GetObjectSpecificRecord(common) : nullptr;
    if (link != nullptr && !models.empty()) {
        bool reshape = false;
        for (Record* model : models) {
            // One pattern is deleted for each effect noted, matching the one placed when it was
            // applied. If two effects of the entry use the same model, two patterns go and one
            // placed by another entry stays.
            DeletePatternsOfModel(link, model, true);
            reshape = reshape || RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
        }
        if (reshape)
            for (Record* g : LiveGraphics(common))
                RebuildLinkShape(g);
    }
    // Each behaviour record of the entry is removed from this object, and the value that comes
    // next is restored.
    for (Record* f : effects)
        if (IsBehaviourCode(RecGetInt(f, A_EFFVAR_TYPEEFF))) RemoveFilterAttributeValues(f, common);
    // Slave patterns follow the line colour, so they are coloured again once the entry's colour is
    // off.
    if (link != nullptr && std::ranges::any_of(effects, [](Record* f) {
            return RecGetInt(f, A_EFFVAR_TYPEEFF) == FLineColor;
        }))
        RecolourSlavePatterns(common);
}

namespace {

// Switches the records of one effect on or off on every object carrying them.
void SwitchFilterEffect(Record* filterEffect, bool on) {
    // The records stay on their objects in both directions; what changes is their state and
    // whatever is drawn from it.
    const int code = RecGetInt(filterEffect, A_EFFVAR_TYPEEFF);
    Record* model = code == FPatternModel ? RecGetOwner(R_TYPEMOTIF_EFFVAR, filterEffect) : nullptr;
    // Both functions mark a displayed graphic as modified, so this is called only where the state
    // is stored.
    auto stateOf = [on](Record* g) { return on ? ActiveState(g) : InactiveState(g); };
    std::vector<Record*> links;
    // The records met here can be of two types, and the tag decides which relation leads back to
    // the graphic.
    for (Record* e : CollectMembers(R_EFFVAR_EFFDIR, filterEffect)) {
        if (e->tag == T_EFFSSFIG) {
            Record* g = RecGetOwner(R_OBJGRAPH_EFFSSFIG, e);
            if (g != nullptr && GetGraphicStatus(g) != kGraphicObsolete)
                RecSetInt(e, A_EFFSSFIG_ETAT, stateOf(g));
            continue;
        }
        Record* g = RecGetOwner(R_OBJGRAPH_EFFDIR, e);
        if (g == nullptr || GetGraphicStatus(g) == kGraphicObsolete) continue;
        // Only the entry and its graphic are read on the common path: the net may be large.
        auto isMaster = [&] { return RecGetOwner(R_ESPACE_OBJGRAPH, g) == GetDefaultSpace(); };
        if (code == FSymbol) {
            // A symbol is put in force or withdrawn at once, without a pending state, and the
            // state is stored before the symbol to display is looked up.
            RecSetInt(e, A_EFFDIR_ETAT, on ? kEntryInForce : kEntryWithdrawn);
            // When switched on, the symbol is given only if it is the one that wins; another entry
            // may come before it. When switched off, the graphic always gets whatever symbol is
            // left.
            if (!on || FindDisplayedSymbol(g) == RecGetOwner(R_FIGURINE_EFFVAR, filterEffect))
                GiveSymbolInForce(g);
            continue;
        }
        if (code == FPatternModel) {
            RecSetInt(e, A_EFFDIR_ETAT, on ? kEntryInForce : kEntryWithdrawn);
            Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, g));
            if (model == nullptr || link == nullptr || link->tag != T_ARC) continue;
            if (on) {
                // A pattern belongs to the link as a whole, so it is placed from the master
                // graphic alone; otherwise a link drawn in three spaces would get it three times.
                if (!isMaster()) continue;
                // The line is not cut for the new pattern until the link is rebuilt: an owed
                // symbol is built first, as it would have been before.
                if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
                    ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(link),
                                  [](Record* lg) { GraphicSymbol(lg); });
                PlacePatternOnLink(link, model);
                continue;
            }
            // Switching off deletes each pattern of the model on the link. For the link's next
            // graphic there is none left to delete, but its shape still has to be rebuilt if the
            // pattern cut the line.
            DeletePatternsOfModel(link, model, false);
            if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS) RebuildLinkShape(g);
            continue;
        }
        RecSetInt(e, A_EFFDIR_ETAT, stateOf(g));
        if (IsGeometric(code)) RebuildDependants(g);
        // Taken from the master graphic only, so a link drawn in several spaces is not gathered
        // once for each of them.
        if (code == FLineColor && RecGetInt(g, A_OBJGRAPH_TYPEGRAPH) == T_ARC && isMaster())
            links.push_back(RecGetOwner(R_OBJAPP_OBJGRAPH, g));
    }
    if (IsBehaviourCode(code)) {
        // The effect's behaviour entries stay; switched off, the value comes from the others.
        const int value = RecGetInt(filterEffect, A_EFFVAR_VALINT);
        for (Record* v : CollectMembers(R_EFFVAR_EFFOBJAPP, filterEffect)) {
            Record* object = RecGetOwner(R_OBJAPP_EFFOBJAPP, v);
            if (object == nullptr) continue;
            // Switched off, the effect's entry is still on the chain, so it has to be skipped by
            // name. Switched on, the value is put in force only if the first entry has that value:
            // with an own 0 ahead of the effect's 1, nothing changes.
            if (!on)
                RestoreBehaviourValue(object, code, filterEffect);
            else if (GetAttributeEntryValue(object, code, 0) == value)
                PutBehaviourInForce(object, code, value);
        }
    }
    // Links are recoloured after the loop, when the new states of the colour entries have been
    // stored.
    RecolourLinks(links);
}

} // namespace

void ActivateFilterEffect(Record* filterEffect) {
    SwitchFilterEffect(filterEffect, true);
}

// The effect's records are kept, so ActivateFilterEffect can put them back in force without
// applying the filter entry again.
void DeactivateFilterEffect(Record* filterEffect) {
    SwitchFilterEffect(filterEffect, false);
}

} // namespace vesk
