/*
 * Takes applied effects off graphics again and works out what shows in their place. Deleting a
 * discrete value or a range deletes its filter effects one by one; each detaches its entries and
 * withdraws them according to the status of their graphic. An entry is either destroyed at once or
 * left marked for removal, with the graphic set to be redrawn. A withdrawn symbol is replaced by a
 * search through the remaining entries and then the groups. Records are read before the record
 * that leads to them is deleted, and that order has to be kept.
 */
#include "graph/context_services.h"

#include "attributes/entries/attribute_entries.h"

#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_lookup.h"
#include "display/render/graphic_object.h"
#include "display/render/renderer.h"
#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/query/group_membership.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

void SetStatusOf(Record* g, int status) {
    RecSetAttribute(g, A_OBJGRAPH_STATUT, status);
}

// Kinds without a default group here, links among them, give null, and the symbol search then
// starts from no candidate.
Record* DefaultGroupOfKind(int type) {
    switch (type) {
    case T_NOEUD:
        return GetDefaultNodeGroup();
    case T_DRAPEAU:
        return GetDefaultFlagModel();
    case T_HABILLAGE:
        return GetDefaultDrawingGroup();
    default:
        return nullptr;
    }
}

void DestroyDirectEntry(Record* entry) {
    RecDeleteEFFDIR(entry);
}

} // namespace

Record* FindDisplayedSymbolWithout(Record* graphic, const Record* group) {
    for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        // The first entry that comes from a group effect ends this walk. Group symbols are settled
        // by priority below, not by their place in the chain.
        if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr) break;
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == FSymbol &&
            (state == kEntryInForce || state == kEntryPending))
            return RecGetOwner(R_FIGURINE_EFFDIR, e);
    }
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    if (common == nullptr) return nullptr;
    Record* candidate = DefaultGroupOfKind(RecGetInt(common, A_OBJAPP_TYPEAPP));
    // Without a default group the bar is the lowest integer, so the first membership with a symbol
    // is accepted whatever its priority.
    int priority = candidate != nullptr ? RecGetInt(candidate, A_CLASSE_PRIOR) : INT32_MIN;
    Record* symbol = candidate != nullptr ? GetGroupSymbol(candidate) : nullptr;
    // Memberships run newest first. Among groups of equal priority the one joined last rules,
    // as it does for group effects, and any membership beats the default group on a tie.
    bool fromDefault = true;
    ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* membership) {
        Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, membership);
        // A group being deleted counts as already left, just like the group the caller excludes.
        if (g == nullptr || g == group || IsBeingDeleted(g)) return;
        Record* s = GetGroupSymbol(g);
        const int p = RecGetInt(g, A_CLASSE_PRIOR);
        // With a default group of priority 5, the newest membership of priority 5 wins the tie and
        // clears fromDefault. An older one of 5 then loses, while one of 6 still wins. A group
        // without a symbol leaves the bar where it was.
        if (s == nullptr || p < priority || (p == priority && !fromDefault)) return;
        priority = p;
        symbol = s;
        fromDefault = false;
    });
    return symbol;
}

Record* FindDisplayedSymbol(Record* graphic) {
    return FindDisplayedSymbolWithout(graphic, nullptr);
}

Record* LinkLineColorEntry(Record* linkCommon) {
    return FindGroupAttributeEntry(linkCommon, FLineColor);
}

// Symbols and pattern models are undone at once, since other records depend on them. Other effects
// follow the graphic's status, and geometric ones also rebuild what hangs on a node or flag. An
// entry without a graphic, or on an obsolete one, is left alone.
void RemoveAppliedEffect(Record* entry) {
    Record* graphic = RecGetOwner(R_OBJGRAPH_EFFDIR, entry);
    if (graphic == nullptr || GetGraphicStatus(graphic) == kGraphicObsolete) return;
    const int code = RecGetInt(entry, A_EFFDIR_TYPEEFF);
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    const int type = common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
    if (code == FSymbol) {
        // Destroyed before the search, which would otherwise find this very entry still in force.
        DestroyDirectEntry(entry);
        Record* symbol = FindDisplayedSymbol(graphic);
        if (type == T_NOEUD)
            SetNodeGraphicSymbol(graphic, symbol);
        else if (type == T_DRAPEAU)
            SetFlagGraphicSymbol(graphic, symbol);
        else if (type == T_HABILLAGE)
            SetDrawingGraphicSymbol(graphic, symbol);
        return;
    }
    if (code == FPatternModel) {
        // Read first, because the entry is the way to the model and is destroyed on the next line.
        Record* model = RecGetOwner(R_TYPEMOTIF_EFFDIR, entry);
        DestroyDirectEntry(entry);
        Record* link = GetObjectSpecificRecord(common);
        if (model == nullptr || link == nullptr || link->tag != T_ARC) return;
        ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
            if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) DeletePatternCascade(p);
        });
        // A discontinuous model affects the shape of the link, so that is rebuilt. For other
        // models a displayed graphic is just marked as modified.
        if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
            RebuildLinkShape(graphic);
        else if (GetGraphicStatus(graphic) == kGraphicDisplayed)
            SetStatusOf(graphic, kGraphicModified);
        return;
    }
    // A displayed graphic keeps the entry as pending removal and becomes Modified. A hidden or
    // already modified one keeps its status and gets just the mark. With another status, such as
    // New, the entry is destroyed right away.
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetAttribute(entry, A_EFFDIR_ETAT, kEntryPendingRemoval);
        SetStatusOf(graphic, kGraphicModified);
        break;
    case kGraphicHidden:
    case kGraphicModified:
        RecSetAttribute(entry, A_EFFDIR_ETAT, kEntryPendingRemoval);
        break;
    default:
        DestroyDirectEntry(entry);
        break;
    }
    const bool geometric = code == FRotation || code == FSymmetry || code == FXYScaling ||
                           code == FXScaling || code == FYScaling;
    if (!geometric) return;
    if (type == T_NOEUD)
        RebuildNodeDependants(graphic);
    else if (type == T_DRAPEAU)
        RebuildFlagDependants(graphic);
}

// Follows the same status rule as RemoveAppliedEffect. An entry without a graphic is treated as if
// its graphic were New and is deleted at once.
void DeleteSubsymbolEffectOfGraphic(Record* entry) {
    Record* graphic = RecGetOwner(R_OBJGRAPH_EFFSSFIG, entry);
    const int status = graphic != nullptr ? GetGraphicStatus(graphic) : kGraphicNew;
    if (status == kGraphicDisplayed || status == kGraphicHidden || status == kGraphicModified) {
        RecSetAttribute(entry, A_EFFSSFIG_ETAT, kEntryPendingRemoval);
        if (status == kGraphicDisplayed) SetStatusOf(graphic, kGraphicModified);
    } else {
        RecDeleteEFFSSFIG(entry);
    }
}

// Patterns whose model does not have A_TYPEMOTIF_ASSERVI set to 1 keep their colours. The entry is
// looked up once, and may be null when no line colour is left.
void RecolourSlavePatterns(Record* linkCommon) {
    Record* link = GetObjectSpecificRecord(linkCommon);
    if (link == nullptr || link->tag != T_ARC) return;
    Record* colour = LinkLineColorEntry(linkCommon);
    ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
        Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, p);
        if (model != nullptr && RecGetInt(model, A_TYPEMOTIF_ASSERVI) == 1)
            InitDefaultColors(linkCommon, GetObjectCommonRecord(p), colour);
    });
}

void DeleteFilterEffect(Record* filterEffect) {
    const int code = RecGetInt(filterEffect, A_EFFVAR_TYPEEFF);
    // Fetched while the effect still leads to it; it is needed after the effect has been deleted.
    Record* symbol = code == FSymbol ? RecGetOwner(R_FIGURINE_EFFVAR, filterEffect) : nullptr;
    // Links whose slave patterns took their colours from one of the effect's entries.
    std::vector<Record*> colouredLinks;
    // The links are collected before the entries go, as afterwards nothing leads from the effect
    // to them. Graphics outside the default space are passed over, since pattern colours come from
    // that space.
    if (code == FLineColor) {
        Record* space = GetDefaultSpace();
        ForEachMember(R_EFFVAR_EFFDIR, filterEffect, [&](Record* e) {
            if (e->tag != T_EFFDIR) return;
            Record* graphic = RecGetOwner(R_OBJGRAPH_EFFDIR, e);
            if (graphic == nullptr || RecGetOwner(R_ESPACE_OBJGRAPH, graphic) != space) return;
            Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
            if (common != nullptr && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC)
                colouredLinks.push_back(common);
        });
    }
    // Direct and subsymbol entries share one chain.
    ForEachMember(R_EFFVAR_EFFDIR, filterEffect, [&](Record* e) {
        const bool direct = e->tag == T_EFFDIR;
        // Detached first, because an entry may outlive the effect as pending removal and must not
        // stay in the chain of a deleted record.
        RecRemoveMember(direct ? R_EFFVAR_EFFDIR : R_EFFVAR_EFFSSFIG, filterEffect, e);
        const int state = RecGetInt(e, direct ? A_EFFDIR_ETAT : A_EFFSSFIG_ETAT);
        // Withdrawn and pending entries are deleted outright, without touching the status of their
        // graphic. Entries in other states go through the withdrawal for their kind.
        if (state == kEntryWithdrawn || state == kEntryPending)
            RecDeleteRecord(e);
        else if (direct)
            RemoveAppliedEffect(e);
        else
            DeleteSubsymbolEffectOfGraphic(e);
    });
    // Runs after the entries are withdrawn, so that the patterns take the colour that holds
    // without this effect.
    for (Record* linkCommon : colouredLinks)
        RecolourSlavePatterns(linkCommon);
    RemoveFilterAttributeValues(filterEffect, nullptr);
    RecDeleteEFFVAR(filterEffect);
    // Asked last, when the deleted effect no longer ties itself to the symbol.
    if (symbol != nullptr && IsSymbolDisposable(symbol)) RecDeleteFIGURINE(symbol);
}

void DeleteDiscreteValue(Record* value) {
    // The effects go before the value, which is what leads to them, and the change is noted once
    // both are gone. DeleteRange keeps the same order.
    ForEachMember(R_CODE_EFFVAR, value, [](Record* f) { DeleteFilterEffect(f); });
    RecDeleteCODE(value);
    NoteFilterEntriesChanged();
}

void DeleteRange(Record* range) {
    ForEachMember(R_PLAGE_EFFVAR, range, [](Record* f) { DeleteFilterEffect(f); });
    RecDeletePLAGE(range);
    NoteFilterEntriesChanged();
}

} // namespace vesk
