// FSetPropertyAttribute and FUnsetPropertyAttribute.
#include <cstdarg>
#include <vector>

#include "attributes/properties/label_attributes.h"
#include "attributes/properties/properties.h"
#include "attributes/properties/property_list.h"
#include "display/render/graphic_object.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Changes or resets the settings of one property. The set call decodes its arguments into a list
// and hands the pairs in order to SetOne, which tries the shared setting routine first and then
// deals with the value type, the kind and the label host itself. The unset call takes a single
// code, puts the default back and refreshes or replaces the labels where the code calls for it.
// Both write the journal before they touch the property.
constexpr int kValueTypeCode = 1048;
constexpr int kKindCode = 1049;

// The old filter goes before the new one is made, so the property does not hold two. A kind
// outside the three tested here leaves it without a filter. The caller must have asked
// CanChangePropertyKind first, because the old filter is deleted without a look at its entries.
void ChangeKind(Record* property, int kind) {
    if (Record* filter = GetPropertyFilter(property)) RecDeleteRecord(filter);
    RecSetInt(property, A_VARAPP_MODEVAR, kind);
    if (kind == F_DISCRETE) RecCreateVARCODEE(property);
    if (kind == F_BOUNDED) RecCreateVARBORNEE(property);
    if (kind == F_DIRECT) RecCreateVARDIR(property);
}

bool IsLabelHostKind(const void* p) {
    if (!IsRecordOfType(T_CLASSE, p) || IsObjectAbsent(p)) return false;
    const int kind = RecGetInt(static_cast<const Record*>(p), A_CLASSE_TYPECL);
    return kind == T_DRAPEAU || kind == T_HABILLAGE;
}

// False when the call stops at this pair.
bool SetOne(CallFrame& f, Record* property, const AttrEntry& e) {
    // Anything but kSettingApplied falls through to the codes handled below.
    if (ApplyPropertySetting(property, e, true) == kSettingApplied) return true;
    if (e.accepted && (e.code == kValueTypeCode || e.code == kKindCode)) {
        if (!CanChangePropertyKind(property)) {
            // The refused pair is dropped and true is returned, so the rest of the list is still
            // applied.
            f.Check(false, FERR_ATTRIBUTE_WITH_VALUES);
            return true;
        }
        if (e.code == kValueTypeCode)
            RecSetInt(property, A_VARAPP_TYPEVAR, e.values[0].i);
        else
            ChangeKind(property, e.values[0].i);
        return true;
    }
    if (e.accepted && e.code == FDisplayFlagModel) {
        Record* host = static_cast<Record*>(const_cast<void*>(e.values[0].p));
        if (!f.Check(IsLabelHostKind(host), FERR_NO_SUCH_FLAG_MODEL)) return true;
        // The property's own group is ignored as a host without an error.
        if (host != RecGetOwner(R_CLASSE_VARAPP, property)) RebuildObjectLabels(property, host);
        return true;
    }
    // An unknown code ends the walk only with checking on; otherwise it is skipped and the next
    // pair follows.
    if (!f.Checking()) return true;
    f.Report(FERR_NO_SUCH_ATTRIBUTE);
    return false;
}

// The walk ends on null or when the chain comes back to its owner, the property.
Record* FirstTextAttribute(Record* property, int code) {
    for (Record* e = FirstMemberOrNull(R_VARAPP_EFFTEXTE, property); e != nullptr && e != property;
         e = RecNextMember(R_VARAPP_EFFTEXTE, e))
        if (RecGetInt(e, A_EFFTEXTE_TYPEEFF) == code) return e;
    return nullptr;
}

bool LabelHasEntry(Record* label, int code) {
    for (Record* e = FirstMemberOrNull(R_TEXTEGRAPH_EFFTEXTEGRAPH, label);
         e != nullptr && e != label; e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
        if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == code) return true;
    return false;
}

void MarkModified(Record* graphic) {
    if (graphic != nullptr && GetGraphicStatus(graphic) == kGraphicDisplayed)
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

// The labels drawn with the removed value are erased with it and drawn again without it.
void RemoveTextAttribute(Record* property, int code) {
    Record* removed = FirstTextAttribute(property, code);
    if (removed == nullptr) return;
    // Read before the record is deleted, because both numbers are written into the labels' own
    // entries below.
    const int integer = RecGetInt(removed, A_EFFTEXTE_VALINT);
    const double real = RecGetDouble(removed, A_EFFTEXTE_VALFLOAT);
    RecDeleteRecord(removed);
    std::vector<Record*> labels = CollectMembers(R_VARAPP_TEXTEGRAPH, property);
    for (Record* label : labels) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        // A colour change needs no second label: the label stays and its displayed graphic is
        // marked modified.
        if (code == FTextColor) {
            MarkModified(graphic);
            continue;
        }
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        const bool shown = status == kLabelDisplayed || status == kLabelRecompute;
        // A label with its own entry for the code does not draw with the property's value, so
        // removing that value changes nothing on it.
        if (!shown || graphic == nullptr || LabelHasEntry(label, code)) continue;
        // The replacement is made while the old label still has no entry for the code. Only
        // afterwards does the old one get the removed value as its own entry, which keeps its
        // former look until it is erased.
        CreateLabelGraphic(label, graphic);
        RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
        Record* entry = RecCreateEFFTEXTEGRAPH(label);
        RecSetInt(entry, A_EFFTEXTEGRAPH_TYPEEFF, code);
        RecSetInt(entry, A_EFFTEXTEGRAPH_VALINT, integer);
        RecSetDouble(entry, A_EFFTEXTEGRAPH_VALFLOAT, real);
        MarkModified(graphic);
    }
}

// False for a code that cannot be unset.
bool UnsetOne(Record* property, int code) {
    if (IsPropertyTextCode(code)) {
        RemoveTextAttribute(property, code);
        return true;
    }
    // Returns whether the stored value really changed, so that labels are redone only then. With a
    // string length of 8, resetting to -1 returns true and the texts are formatted again; a second
    // reset returns false.
    auto reset = [&](int attr, int value) {
        const bool changed = RecGetInt(property, attr) != value;
        RecSetInt(property, attr, value);
        return changed;
    };
    switch (code) {
    case FLabelDisplayMode:
        if (RecGetInt(property, A_VARAPP_TEXTE) != F_PROPERTY_VALUE)
            SetLabelDisplayMode(property, F_PROPERTY_VALUE);
        return true;
    case FDisplayFlagModel:
        RebuildObjectLabels(property, nullptr);
        return true;
    case FStringLength:
        if (reset(A_VARAPP_NBCAR, -1)) RefreshPropertyLabelTexts(property);
        return true;
    case FDecimalPrecision:
        // Only the text of a double depends on the decimal precision, so other types store the
        // default and stop there.
        if (reset(A_VARAPP_NBDEC, -1) && RecGetInt(property, A_VARAPP_TYPEVAR) == kPropertyDouble)
            RefreshPropertyLabelTexts(property);
        return true;
    case FLabelPlacement:
        if (reset(A_VARAPP_POSITION, F_ABOVE)) ReplacePropertyLabels(property);
        return true;
    case FLabelPort:
        if (reset(A_VARAPP_PTATT, 0)) ReplacePropertyLabels(property);
        return true;
    case FObjectNumber:
        RecSetInt(property, A_VARAPP_NUM, 0);
        return true;
    case FObjectName:
        RecSetString(property, A_VARAPP_NOM, u"");
        return true;
    case FNotes:
        RecSetString(property, A_VARAPP_LIBELLE, u"");
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetPropertyAttribute(void* property, ...) {
    va_list args;
    va_start(args, property);
    RunExport(u"FSetPropertyAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return;
        Record* p = static_cast<Record*>(property);
        // The rules come from the kind and value type held when the call starts. The whole list is
        // decoded before the first pair is applied, so a pair that changes the type has no
        // influence on how later pairs are read.
        AttrDecodeRules rules =
            PropertyListRules(RecGetInt(p, A_VARAPP_MODEVAR), RecGetInt(p, A_VARAPP_TYPEVAR));
        if (f.Checking()) rules.unknown = AttrUnknownCode::EndList;
        const AttrList list = DecodeAttrListArgs(args, rules);
        f.Journal({JournalObject(property)}, &list);
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            if (!SetOne(f, p, list.entries.data()[i])) break;
    });
    va_end(args);
}

extern "C" VESK_API void FUnsetPropertyAttribute(void* property, int code) {
    RunExport(u"FUnsetPropertyAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return;
        f.Journal({JournalObject(property), JournalInt(code)});
        if (!UnsetOne(static_cast<Record*>(property), code)) f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
    });
}
