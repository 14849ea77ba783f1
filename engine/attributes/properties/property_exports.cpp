// FDeleteProperty, FEnableProperty, FDisableProperty, FGetPropertyAttribute and
// FGetPropertyValue.
#include <limits>

#include "attributes/properties/properties.h"
#include "attributes/properties/property_list.h"
#include "attributes/properties/property_target.h"
#include "graph/delete/clear_context.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Deletes, enables, disables and reads properties. Each call runs inside RunExport and enters the
// frame before it looks at its arguments there; those that change something write the journal
// before they act. The two readers clear the caller's value first, so a failed call leaves no old
// content in it, and then fill it according to the type of what they found.
const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

Record* FirstTextAttribute(Record* property, int code) {
    for (Record* e = FirstMemberOrNull(R_VARAPP_EFFTEXTE, property); e != nullptr && e != property;
         e = RecNextMember(R_VARAPP_EFFTEXTE, e))
        if (RecGetInt(e, A_EFFTEXTE_TYPEEFF) == code) return e;
    return nullptr;
}

// The kind has to match the member that is filled; 4 goes with object.
void SetTypedObject(FEventParameter& value, void* object) {
    value.kind = 4;
    value.object = object;
}

// Fills the value of a readable code; false for a code the property does not answer.
bool ReadPropertyAttribute(Record* property, int code, FEventParameter& value) {
    // Text codes are answered before the switch. One that is not set on the property still returns
    // true and leaves the value cleared, so it differs from an unknown code.
    if (IsPropertyTextCode(code)) {
        if (Record* e = FirstTextAttribute(property, code)) {
            // The separator is stored as an integer like other text attributes but handed out as a
            // character.
            if (code == FSeparator)
                SetTypedCharacter(value, static_cast<char16_t>(RecGetInt(e, A_EFFTEXTE_VALINT)));
            else if (GetAttributeValueKind(code) == 2)
                SetTypedDouble(value, RecGetDouble(e, A_EFFTEXTE_VALFLOAT));
            else
                SetTypedInt(value, RecGetInt(e, A_EFFTEXTE_VALINT));
        }
        return true;
    }
    // The largest double marks a distance that was never set. Both codes that depend on it then
    // return true with the value left cleared.
    const bool distanceSet =
        RecGetDouble(property, A_VARAPP_DISTANCE) != std::numeric_limits<double>::max();
    switch (code) {
    case FStatus:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_ETAT));
        return true;
    case FLabelDisplayMode:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_TEXTE));
        return true;
    case 1048:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_TYPEVAR));
        return true;
    case 1049:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_MODEVAR));
        return true;
    case FDisplayFlagModel:
        // Without a host the labels show on the objects themselves; the code is still answered,
        // with a cleared value.
        if (Record* host = RecGetOwner(R_CLASSE_VARAPP_REF, property)) SetTypedObject(value, host);
        return true;
    case FStringLength:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_NBCAR));
        return true;
    case FDecimalPrecision:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_NBDEC));
        return true;
    case FLabelPlacement:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_POSITION));
        return true;
    case FLabelPort:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_PTATT));
        return true;
    case FObjectNumber:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_NUM));
        return true;
    case FLegendVisibility:
        SetTypedInt(value, RecGetInt(property, A_VARAPP_VISILEG));
        return true;
    case FGroup:
        SetTypedObject(value, RecGetOwner(R_CLASSE_VARAPP, property));
        return true;
    case FGraphicEffect:
        // Only a direct filter answers with an effect code, that of its first effect. For other
        // filters, or with no effect, the value stays cleared.
        if (Record* filter = GetPropertyFilter(property);
            filter != nullptr && filter->tag == T_VARDIR)
            if (Record* effect = FirstMemberOrNull(R_VARDIR_EFFVAR, filter))
                SetTypedInt(value, RecGetInt(effect, A_EFFVAR_TYPEEFF));
        return true;
    case FObjectName:
        SetTypedString(value, OrEmpty(RecGetString(property, A_VARAPP_NOM)));
        return true;
    case FNotes:
        SetTypedString(value, OrEmpty(RecGetString(property, A_VARAPP_LIBELLE)));
        return true;
    case FLabelPositionOnLink:
        if (distanceSet) SetTypedDouble(value, RecGetDouble(property, A_VARAPP_DISTANCE));
        return true;
    case 1239:
        // This number is kept in a double field and cut to an integer on the way out.
        if (distanceSet)
            SetTypedInt(value, static_cast<int>(RecGetDouble(property, A_VARAPP_TYPEDISTANCE)));
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FDeleteProperty(void* property) {
    RunExport(u"FDeleteProperty", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        if (f.Rejected()) return;
        f.Journal({JournalObject(property)});
        Record* p = static_cast<Record*>(property);
        // Has to run while the property record still exists, since it starts from that record.
        ClearPropertyRecords(p);
        DeleteOrNotify(p, [](Record* r) { RecDeleteVARAPP(r); });
    });
}

extern "C" VESK_API void FEnableProperty(void* property) {
    RunExport(u"FEnableProperty", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        if (f.Rejected()) return;
        f.Journal({JournalObject(property)});
        Record* p = static_cast<Record*>(property);
        // An enabled property is left alone, so its effects are not activated a second time. The
        // call has been journaled by then.
        if (RecGetInt(p, A_VARAPP_ETAT) == 1) return;
        RecSetInt(p, A_VARAPP_ETAT, 1);
        ActivatePropertyEffects(p);
    });
}

extern "C" VESK_API void FDisableProperty(void* property) {
    RunExport(u"FDisableProperty", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        if (f.Rejected()) return;
        f.Journal({JournalObject(property)});
        Record* p = static_cast<Record*>(property);
        // WithdrawPropertyEffects sets the state to 0 itself, so nothing is stored here. A
        // property already at 0 is skipped.
        if (RecGetInt(p, A_VARAPP_ETAT) != 0) WithdrawPropertyEffects(p);
    });
}

extern "C" VESK_API int FGetPropertyAttribute(void* property, int code, FEventParameter* value) {
    // Without a place for the result the call returns 0 before it enters the frame, and no error
    // is reported.
    if (value == nullptr) return 0;
    ClearTypedValue(*value);
    return RunExport<int>(u"FGetPropertyAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        if (f.Rejected()) return 0;
        // Codes outside this range are turned away before any lookup; the upper bound 1239 is
        // itself a readable code.
        const bool inRange = code >= FTextColor && code <= 1239;
        if (!inRange || !ReadPropertyAttribute(static_cast<Record*>(property), code, *value)) {
            // With checking off an unknown code returns 1 and a cleared value, so 1 alone does not
            // tell the caller that something was read. With checking on it is reported and gives
            // 0.
            if (!f.Checking()) return 1;
            f.Report(FERR_NO_SUCH_ATTRIBUTE);
            return 0;
        }
        return 1;
    });
}

extern "C" VESK_API int FGetPropertyValue(void* object, void* property, FEventParameter* value) {
    if (value == nullptr) return 0;
    ClearTypedValue(*value);
    return RunExport<int>(u"FGetPropertyValue", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        // These tests run only with checking on. With it off, the caller has to pass a real object
        // and a real property, as both pointers are cast and used directly.
        if (f.Checking()) {
            if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT)) return 0;
            if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return 0;
            const int error = CheckPropertyObject(static_cast<Record*>(property),
                                                  static_cast<Record*>(object), false);
            if (error != 0) {
                f.Report(error);
                return 0;
            }
        }
        Record* p = static_cast<Record*>(property);
        Record* v = FindPropertyValueRecord(GetObjectCommonRecord(static_cast<Record*>(object)), p);
        // An object without a value for the property gives 0 without an error, and the caller's
        // value stays cleared.
        if (v == nullptr) return 0;
        switch (RecGetInt(p, A_VARAPP_TYPEVAR)) {
        case kPropertyInt:
            SetTypedInt(*value, RecGetInt(v, A_VALVAR_VALINT));
            break;
        case kPropertyDouble:
            SetTypedDouble(*value, RecGetDouble(v, A_VALVAR_VALFLOAT));
            break;
        // Each type other than integer and double is read as a string, with a null string handed
        // out as an empty one.
        default:
            SetTypedString(*value, OrEmpty(RecGetString(v, A_VALVAR_VALSTR)));
            break;
        }
        return 1;
    });
}
