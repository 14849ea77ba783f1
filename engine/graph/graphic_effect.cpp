/*
 * Writes effects onto graphics as chained entries, and decides from the graphic's status whether a
 * change waits or holds at once. On screen, the old entry is marked pending removal and a new
 * pending one is added; CommitEntryState settles both later. Off screen, the old entry is deleted
 * and the new one is in force immediately. Own entries are searched from the head of the chain and
 * group entries from the tail, so both searches depend on entries staying at their end. Codes that
 * alter geometry also rebuild what hangs on nodes and flags.
 */
#include "graph/graphic_effect.h"

#include <string>
#include <string_view>
#include <vector>

#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

// A code listed here makes the callers rebuild the links, poles and relaters attached to a node or
// flag; other codes are written without a rebuild.
bool IsGeometricCode(int code) {
    return code == FRotation || code == FSymmetry || code == FXYScaling || code == FXScaling ||
           code == FYScaling;
}

// Makes a null name and an empty name compare equal.
std::u16string_view NameOrEmpty(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// The placement of a node or flag changed: what hangs on each of its graphics follows.
void RebuildGeometricDependants(Record* common) {
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (type != T_NOEUD && type != T_DRAPEAU) return;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        // An obsolete graphic merely waits to be erased, and its replacement is walked as a
        // graphic of its own.
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) return;
        if (type == T_NOEUD)
            RebuildNodeDependants(g);
        else
            RebuildFlagDependants(g);
    });
}

// The field that does not fit the kind is zeroed. A record value leaves both at zero, because the
// caller attaches the record through a relation.
void SetDirectValue(Record* entry, int kind, const EffectValue& value) {
    RecSetInt(entry, A_EFFDIR_VALINT, kind == kEffectInt ? value.i : 0);
    RecSetDouble(entry, A_EFFDIR_VALFLOAT, kind == kEffectDouble ? value.d : 0.0);
}

bool IsFilterEntry(int filterRel, Record* e) {
    return RecGetOwner(filterRel, e) != nullptr;
}
bool IsGroupEntry(int groupRel, Record* e) {
    return RecGetOwner(groupRel, e) != nullptr;
}

// The first own entry from the head matching `match`, up to the first group entry.
template <class Match>
Record* FindOwnEntry(int rel, int filterRel, int groupRel, Record* graphic, Match match) {
    for (Record* e = FirstMemberOrNull(rel, graphic); e != nullptr && e != graphic;
         e = RecNextMember(rel, e)) {
        // Own entries stand before group entries, so the first group entry ends the search. The
        // state of an entry is not looked at: one pending removal can match too, so a newer entry
        // has to stand before the one it replaces.
        if (IsGroupEntry(groupRel, e)) return nullptr;
        if (!IsFilterEntry(filterRel, e) && match(e)) return e;
    }
    return nullptr;
}

// The first group entry from the tail matching `match`, up to the first own entry.
template <class Match>
Record* FindGroupEntry(int rel, int filterRel, int groupRel, Record* graphic, Match match) {
    for (Record* e = RecLastMember(rel, graphic); e != nullptr && e != graphic;
         e = RecPrevMember(rel, e)) {
        // Filter entries may lie among the group entries and are stepped over, while an own entry
        // ends the search. New group entries are appended at the tail, so the latest is met first.
        if (IsFilterEntry(filterRel, e)) continue;
        if (!IsGroupEntry(groupRel, e)) return nullptr;
        if (match(e)) return e;
    }
    return nullptr;
}

// The entry must come from FindGroupEntry, which vouches for its owning group effect. An effect
// without a group counts as priority 0.
int GroupPriorityOfEntry(int groupRel, Record* entry) {
    Record* effect = RecGetOwner(groupRel, entry);
    Record* group = RecGetOwner(R_CLASSE_EFFCLASSE, effect);
    return group != nullptr ? RecGetInt(group, A_CLASSE_PRIOR) : 0;
}

} // namespace

void SetObjectGraphicEffect(Record* common, int code, int kind, const EffectValue& value) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        if (status == kGraphicObsolete) return;
        if (status == kGraphicDisplayed) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
            status = kGraphicModified;
        }
        // Read after the change above, so a displayed graphic counts as on screen here. The
        // remaining statuses, kGraphicRefreshed among them, take the new entry in force at once.
        const bool onScreen = status == kGraphicHidden || status == kGraphicModified;
        // Every pattern model given to an object keeps its own entry.
        if (code != FPatternModel) {
            // The search runs before the new entry exists, so the new entry cannot be mistaken for
            // the one to replace.
            Record* old =
                FindOwnEntry(R_OBJGRAPH_EFFDIR, R_EFFVAR_EFFDIR, R_EFFCLASSE_EFFDIR, g,
                             [&](Record* e) { return RecGetInt(e, A_EFFDIR_TYPEEFF) == code; });
            if (old != nullptr) {
                if (onScreen)
                    RecSetInt(old, A_EFFDIR_ETAT, kEntryPendingRemoval);
                else
                    RecDeleteEFFDIR(old);
            }
        }
        Record* entry = RecCreateEFFDIR(g);
        RecSetInt(entry, A_EFFDIR_TYPEEFF, code);
        RecSetInt(entry, A_EFFDIR_ETAT, onScreen ? kEntryPending : kEntryInForce);
        SetDirectValue(entry, kind, value);
        // The value fields cannot hold a record, so the symbol or pattern model is tied to the
        // entry by a relation. A null record leaves the entry without one.
        if (kind == kEffectRecord && value.record != nullptr) {
            if (code == FSymbol) RecInsertMember(R_FIGURINE_EFFDIR, value.record, entry);
            if (code == FPatternModel) RecInsertMember(R_TYPEMOTIF_EFFDIR, value.record, entry);
        }
    });
    // Waits until the loop is over, so the dependants are rebuilt with the new entry on each of
    // the object's graphics.
    if (IsGeometricCode(code)) RebuildGeometricDependants(common);
}

void SetObjectSubsymbolEffect(Record* common, const char16_t* symbolName,
                              const char16_t* subsymbolName, int code, int kind,
                              const EffectValue& value) {
    const std::u16string_view symbol = NameOrEmpty(symbolName);
    const std::u16string_view sub = NameOrEmpty(subsymbolName);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        if (status == kGraphicDisplayed) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
            status = kGraphicModified;
        }
        const bool onScreen = status == kGraphicHidden || status == kGraphicModified;
        const bool offScreen = status == kGraphicNew || status == kGraphicHiddenOffScreen;
        // A refreshed or obsolete graphic is left as it is.
        if (!onScreen && !offScreen) return;
        // An entry is replaced when code, symbol name and subsymbol name agree; effects on other
        // subsymbols of the same symbol stay.
        Record* old = FindOwnEntry(
            R_OBJGRAPH_EFFSSFIG, R_EFFVAR_EFFSSFIG, R_EFFCLASSE_EFFSSFIG, g, [&](Record* e) {
                return RecGetInt(e, A_EFFSSFIG_TYPEEFF) == code &&
                       NameOrEmpty(RecGetString(e, A_EFFSSFIG_NOMFIG)) == symbol &&
                       NameOrEmpty(RecGetString(e, A_EFFSSFIG_NOMSSFIG)) == sub;
            });
        if (old != nullptr) {
            if (onScreen)
                RecSetInt(old, A_EFFSSFIG_ETAT, kEntryPendingRemoval);
            else
                RecDeleteEFFSSFIG(old);
        }
        Record* entry = RecCreateEFFSSFIG(g);
        // The copy also turns a null name into a real empty string before it is stored.
        RecSetString(entry, A_EFFSSFIG_NOMFIG, std::u16string(symbol).c_str());
        RecSetString(entry, A_EFFSSFIG_NOMSSFIG, std::u16string(sub).c_str());
        RecSetInt(entry, A_EFFSSFIG_TYPEEFF, code);
        RecSetInt(entry, A_EFFSSFIG_ETAT, onScreen ? kEntryPending : kEntryInForce);
        RecSetInt(entry, A_EFFSSFIG_VALINT, kind == kEffectInt ? value.i : 0);
        RecSetDouble(entry, A_EFFSSFIG_VALFLOAT, kind == kEffectInt ? 0.0 : value.d);
    });
}

// Replaces the matching group entry on each graphic by one tied to groupEffect. Priorities are
// compared when an entry for the code is found: an effect of priority 2 meeting one of priority 5
// returns 0, while 5 meeting 5 goes on and replaces it.
int ApplyGroupEffectToObject(Record* common, Record* groupEffect) {
    const int code = RecGetInt(groupEffect, A_EFFCLASSE_TYPEEFF);
    Record* group = RecGetOwner(R_CLASSE_EFFCLASSE, groupEffect);
    const int priority = group != nullptr ? RecGetInt(group, A_CLASSE_PRIOR) : 0;
    const std::u16string_view symbol = NameOrEmpty(RecGetString(groupEffect, A_EFFCLASSE_NOMFIG));
    const std::u16string_view sub = NameOrEmpty(RecGetString(groupEffect, A_EFFCLASSE_NOMSSFIG));
    // An effect without a subsymbol name addresses the whole graphic and goes to the EFFDIR chain,
    // any other to the EFFSSFIG chain. The five choices below must switch together, since each
    // pairs a relation or attribute with that record type.
    const bool whole = sub.empty();
    const int rel = whole ? R_OBJGRAPH_EFFDIR : R_OBJGRAPH_EFFSSFIG;
    const int filterRel = whole ? R_EFFVAR_EFFDIR : R_EFFVAR_EFFSSFIG;
    const int groupRel = whole ? R_EFFCLASSE_EFFDIR : R_EFFCLASSE_EFFSSFIG;
    const int typeAttr = whole ? A_EFFDIR_TYPEEFF : A_EFFSSFIG_TYPEEFF;
    const int stateAttr = whole ? A_EFFDIR_ETAT : A_EFFSSFIG_ETAT;

    // The loop works on a list taken beforehand, so the rebuilds in its body cannot disturb the
    // walk. It can also return from the function, which a return inside a ForEachMember callback
    // would not do.
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) { graphics.push_back(g); });
    for (Record* g : graphics) {
        const int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        if (status == kGraphicObsolete) continue;
        const bool offScreen = status == kGraphicNew || status == kGraphicHiddenOffScreen;
        const int state = offScreen ? kEntryInForce : kEntryPending;
        // A hidden graphic keeps its status although its entries become pending;
        // MarkSpaceForRedraw commits hidden graphics as well.
        if (!offScreen && status != kGraphicHidden)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
        Record* old = FindGroupEntry(rel, filterRel, groupRel, g, [&](Record* e) {
            if (RecGetInt(e, typeAttr) != code) return false;
            return whole || (NameOrEmpty(RecGetString(e, A_EFFSSFIG_NOMFIG)) == symbol &&
                             NameOrEmpty(RecGetString(e, A_EFFSSFIG_NOMSSFIG)) == sub);
        });
        if (old != nullptr) {
            // The effect of a group of higher priority stays; equal priorities let the last win.
            if (priority < GroupPriorityOfEntry(groupRel, old)) return 0;
            if (state == kEntryInForce)
                RecDeleteRecord(old);
            else
                RecSetAttribute(old, stateAttr, kEntryPendingRemoval);
        }
        // Read after the old entry may have been deleted: taken earlier, it could be that very
        // record.
        Record* last = RecLastMember(rel, g);
        Record* entry = whole ? RecCreateEFFDIRAfter(g, last) : RecCreateEFFSSFIGAfter(g, last);
        RecSetAttribute(entry, typeAttr, code);
        RecSetAttribute(entry, stateAttr, state);
        RecSetAttribute(entry, whole ? A_EFFDIR_VALINT : A_EFFSSFIG_VALINT,
                        RecGetInt(groupEffect, A_EFFCLASSE_VALINT));
        RecSetAttribute(entry, whole ? A_EFFDIR_VALFLOAT : A_EFFSSFIG_VALFLOAT,
                        RecGetDouble(groupEffect, A_EFFCLASSE_VALFLOAT));
        if (!whole) {
            RecSetString(entry, A_EFFSSFIG_NOMFIG, std::u16string(symbol).c_str());
            RecSetString(entry, A_EFFSSFIG_NOMSSFIG, std::u16string(sub).c_str());
        }
        // This tie is what makes the entry a group entry. Without it FindOwnEntry would take it
        // for the object's own, and FindGroupEntry would stop at it.
        RecInsertMember(groupRel, groupEffect, entry);
        if (whole && IsGeometricCode(code)) {
            const int type = RecGetInt(g, A_OBJGRAPH_TYPEGRAPH);
            if (type == T_NOEUD) RebuildNodeDependants(g);
            if (type == T_DRAPEAU) RebuildFlagDependants(g);
        }
    }
    return 1;
}

// Keeps one entry per code: the first match is overwritten in place, or an entry is created when
// there is none. No pending state is involved, so the new value replaces the old one directly.
void SetVectorImageEffect(Record* image, int code, int kind, const EffectValue& value) {
    Record* entry = nullptr;
    for (Record* e = FirstMemberOrNull(R_FONDPLAN_EFFETFOND, image); e != nullptr && e != image;
         e = RecNextMember(R_FONDPLAN_EFFETFOND, e))
        if (RecGetInt(e, A_EFFETFOND_TYPEEFF) == code) {
            entry = e;
            break;
        }
    if (entry == nullptr) {
        entry = RecCreateEFFETFOND(image);
        RecSetInt(entry, A_EFFETFOND_TYPEEFF, code);
    }
    RecSetInt(entry, A_EFFETFOND_VALINT, kind == kEffectInt ? value.i : 0);
    RecSetDouble(entry, A_EFFETFOND_VALFLOAT, kind == kEffectDouble ? value.d : 0.0);
}

} // namespace vesk
