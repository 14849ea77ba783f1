// The least of the filter side that properties need until the filter code lands: entries and
// effects are made, and an entry's graphic effects are put on and taken off graphics.
#include "attributes/filter_side.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/query/propagate.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Gives the state a new entry takes on the graphic and, as a side effect, marks a displayed
// graphic as modified. An inactive entry is withdrawn at once and leaves the graphic's status
// alone.
int StateFor(Record* graphic, bool active) {
    if (!active) return kEntryWithdrawn;
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        // Once the graphic is marked modified, a second active effect on it takes the modified
        // case below and is pending as well.
        return kEntryPending;
    case kGraphicHidden:
    case kGraphicModified:
        return kEntryPending;
    default:
        return kEntryInForce;
    }
}

// Right behind the graphic's own entries.
Record* FilterPosition(Record* graphic) {
    // Stops at the first entry that comes from a filter or a group. For own1 own2 filter1 it
    // returns own2, so a new filter entry lands between own2 and filter1, ahead of the older one.
    // Null means the graphic has no entries of its own and the front is used.
    Record* after = nullptr;
    for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr || RecGetOwner(R_EFFCLASSE_EFFDIR, e)) break;
        after = e;
    }
    return after;
}

// These codes concern how the object behaves, not how it is drawn, and ApplyFilterEntryToObject
// passes over them.
bool IsBehaviourCode(int code) {
    return code == FDetectability || code == FVisibility || code == FHighlighting ||
           code == FSelectability || code == FMobility || code == FResizing;
}

} // namespace

// Adds an entry to a discrete filter that must already exist: the result is null if the property
// has none or it is of another type.
Record* AddDiscreteValue(Record* property, int valueType, int number, const char16_t* name,
                         const PropertyValue& value) {
    Record* filter = FirstMemberOrNull(R_VARAPP_VARCODEE, property);
    if (filter == nullptr || filter->tag != T_VARCODEE) return nullptr;
    Record* at = RecGetNthMember(R_VARCODEE_CODE, number, filter);
    Record* entry = RecCreateCODEAfter(filter, at);
    RecSetString(entry, A_CODE_NOM, name != nullptr ? name : u"");
    RecSetInt(entry, A_CODE_ETAT, 1);
    RecSetInt(entry, A_CODE_VISILEG, 1);
    if (valueType == kPropertyInt) RecSetInt(entry, A_CODE_VALINT, value.i);
    if (valueType == kPropertyDouble) RecSetDouble(entry, A_CODE_VALFLOAT, value.d);
    // A null text leaves the value as RecCreateCODEAfter made it.
    if (valueType == kPropertyString && value.s != nullptr)
        RecSetString(entry, A_CODE_VALSTR, value.s);
    return entry;
}

Record* AddBoundedRange(Record* property, int valueType, int number, const char16_t* name,
                        const PropertyValue& lower, const PropertyValue& upper) {
    // As for a discrete value, the filter must exist beforehand, and its tag is tested before a
    // range is hung on it.
    Record* filter = FirstMemberOrNull(R_VARAPP_VARBORNEE, property);
    if (filter == nullptr || filter->tag != T_VARBORNEE) return nullptr;
    Record* at = RecGetNthMember(R_VARBORNEE_PLAGE, number, filter);
    Record* entry = RecCreatePLAGEAfter(filter, at);
    RecSetString(entry, A_PLAGE_NOM, name != nullptr ? name : u"");
    RecSetInt(entry, A_PLAGE_ETAT, 1);
    RecSetInt(entry, A_PLAGE_VISILEG, 1);
    if (valueType == kPropertyInt) {
        RecSetInt(entry, A_PLAGE_INFINT, lower.i);
        RecSetInt(entry, A_PLAGE_SUPINT, upper.i);
    } else if (valueType == kPropertyDouble) {
        RecSetDouble(entry, A_PLAGE_INFFLOAT, lower.d);
        RecSetDouble(entry, A_PLAGE_SUPFLOAT, upper.d);
    } else if (valueType == kPropertyString) {
        // A bound given as null is stored as an empty text.
        RecSetString(entry, A_PLAGE_INFSTR, lower.s != nullptr ? lower.s : u"");
        RecSetString(entry, A_PLAGE_SUPSTR, upper.s != nullptr ? upper.s : u"");
    }
    return entry;
}

Record* AddFilterValueEffect(Record* entry, Record* legend, int code, const char16_t* symbolName,
                             const char16_t* subsymbolName, const AttrListValue* value) {
    Record* effect = RecCreateEFFVAR(entry);
    if (legend != nullptr) RecInsertMember(R_LEGENDE_EFFVAR, legend, effect);
    RecSetInt(effect, A_EFFVAR_TYPEEFF, code);
    RecSetString(effect, A_EFFVAR_NOMFIG, symbolName != nullptr ? symbolName : u"");
    RecSetString(effect, A_EFFVAR_NOMSSFIG, subsymbolName != nullptr ? subsymbolName : u"");
    // The value is optional. Without one the effect keeps its code, names and legend and can still
    // be returned to the caller.
    if (value == nullptr) return effect;
    // Value types other than double and integer are not stored.
    if (value->type == AttrValueType::Double)
        RecSetDouble(effect, A_EFFVAR_VALFLOAT, value->d);
    else if (value->type == AttrValueType::Int)
        RecSetInt(effect, A_EFFVAR_VALINT, value->i);
    return effect;
}

// Gives each live graphic of the object one entry per graphic effect of the filter entry. An
// effect that is not shown still gets its entry, as withdrawn, so ActivateFilterEffect can find it
// later and switch it on.
void ApplyFilterEntryToObject(Record* entry, Record* common, int active) {
    // A direct filter has no state field and counts as enabled, while a value entry or range is
    // enabled when its state is 1.
    const bool enabled = entry->tag == T_VARDIR ||
                         RecGetInt(entry, entry->tag == T_CODE ? A_CODE_ETAT : A_PLAGE_ETAT) == 1;
    const int rel = entry->tag == T_CODE    ? R_CODE_EFFVAR
                    : entry->tag == T_PLAGE ? R_PLAGE_EFFVAR
                                            : R_VARDIR_EFFVAR;
    ForEachMember(rel, entry, [&](Record* effect) {
        const int code = RecGetInt(effect, A_EFFVAR_TYPEEFF);
        const char16_t* sub = RecGetString(effect, A_EFFVAR_NOMSSFIG);
        // An effect aimed at a subsymbol, told by a name that is not empty, is passed over along
        // with the behaviours.
        if (IsBehaviourCode(code) || (sub != nullptr && *sub != 0)) return;
        Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
        // An effect with no legend does not wait for one: a missing legend counts as active.
        const bool shown =
            active == 1 && enabled && (legend == nullptr || RecGetInt(legend, A_LEGENDE_ETAT) == 1);
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            // Obsolete graphics get no new entries.
            if (GetGraphicStatus(g) == kGraphicObsolete) return;
            Record* e = RecCreateEFFDIRAfter(g, FilterPosition(g));
            // This tie is what ActivateFilterEffect follows from the effect back to the graphics.
            RecInsertMember(R_EFFVAR_EFFDIR, effect, e);
            RecSetInt(e, A_EFFDIR_TYPEEFF, code);
            RecSetInt(e, A_EFFDIR_VALINT, RecGetInt(effect, A_EFFVAR_VALINT));
            RecSetDouble(e, A_EFFDIR_VALFLOAT, RecGetDouble(effect, A_EFFVAR_VALFLOAT));
            RecSetInt(e, A_EFFDIR_ETAT, StateFor(g, shown));
        });
    });
}

// Goes over the entries made from one effect and works out their state again as active. Whether
// the filter entry or the legend is enabled is not tested, so the caller decides that beforehand.
void ActivateFilterEffect(Record* effect) {
    ForEachMember(R_EFFVAR_EFFDIR, effect, [](Record* e) {
        Record* g = RecGetOwner(R_OBJGRAPH_EFFDIR, e);
        if (g == nullptr || GetGraphicStatus(g) == kGraphicObsolete) return;
        RecSetInt(e, A_EFFDIR_ETAT, StateFor(g, true));
    });
}

} // namespace vesk
