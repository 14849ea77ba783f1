// FGetLabelAttribute, FUnsetLabelAttribute and FGetLabelBoundingBox.
#include "attributes/properties/label_attributes.h"

#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/label_bounding_box.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

Record* FirstEntryOf(Record* label, int code) {
    Record* found = nullptr;
    ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [&](Record* e) {
        if (found == nullptr && RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == code) found = e;
    });
    return found;
}

// The common record of a valid object handle; null otherwise.
Record* CommonOf(void* object) {
    if (IsValidObjectHandle(object) == 0) return nullptr;
    return GetObjectCommonRecord(static_cast<Record*>(object));
}

// Only a displayed graphic is marked; one with another status is left as it is.
void MarkGraphicModified(Record* graphic) {
    if (GetGraphicStatus(graphic) == kGraphicDisplayed)
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

// Takes the effect of the code off one label, as its status allows.
void UnsetOnLabel(Record* label, Record* graphic, int code) {
    Record* entry = FirstEntryOf(label, code);
    // A label without the entry is left alone, and its graphic is not marked as modified.
    if (entry == nullptr) return;
    const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
    // Colour and detectability need no replacement label, so the entry goes in place whatever the
    // status.
    if (code == FTextColor || code == FDetectability) {
        RecDeleteRecord(entry);
    } else if (code == FVisibility) {
        // Read before the deletion, as the entry is gone afterwards and the value decides whether
        // the label has to reappear.
        const int value = RecGetInt(entry, A_EFFTEXTEGRAPH_VALINT);
        RecDeleteRecord(entry);
        // The effect hid the label: it shows again.
        if (value == 0 && status == kLabelHidden)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
        else if (value == 0 && status == kLabelHiddenOffScreen)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
    } else if (status == kLabelNew || status == kLabelHiddenOffScreen) {
        RecDeleteRecord(entry);
    } else {
        // On screen with the old attribute: a copy without it replaces the label.
        Record* copy = CreateLabelGraphic(label, graphic);
        // The entry is dropped from the copy alone; the old label keeps it until it is erased, so
        // that it goes with the look it had.
        if (Record* e = FirstEntryOf(copy, code)) RecDeleteRecord(e);
        RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
    }
    MarkGraphicModified(graphic);
}

// The first test takes every code numbered from FTextColor to FTextPath, so it rests on the
// numbering of the codes. This list is separate from GetLabelAttributeKind: a new label attribute
// has to be added to both to be set and unset.
bool IsUnsettableLabelCode(int code) {
    return (code >= FTextColor && code <= FTextPath) || code == FDetectability ||
           code == FVisibility || code == FHighlighting || code == FSeparator ||
           code == FInterlineSpacing || code == FTextBkColor;
}

} // namespace

// Tells how an entry's value is stored and read: integers and characters in VALINT, reals in
// VALFLOAT. Zero means the code is not a label attribute, which is also how FSetLabelAttribute
// comes to refuse it.
int GetLabelAttributeKind(int code) {
    switch (code) {
    case FTextColor:
    case FTextFont:
    case FTextPrecision:
    case FTextAlignment:
    case FTextPath:
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FTextBkColor:
        return kValueInt;
    case FTextSize:
    case FTextAngle:
    case FCharExpansion:
    case FCharSpacing:
    case FInterlineSpacing:
        return kValueDouble;
    case FSeparator:
        return kValueCharacter;
    default:
        return 0;
    }
}

// Goes through the texts of the object and keeps the first one owned by the property. The text
// belongs to no single space; its labels are what differ from one space to another.
Record* FindObjectLabelText(Record* common, Record* property) {
    if (common == nullptr) return nullptr;
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_TEXTEVAR, common, [&](Record* t) {
        if (found == nullptr && RecGetOwner(R_VARAPP_TEXTEVAR, t) == property) found = t;
    });
    return found;
}

// Goes from the object's text for the property to its labels, and picks the first live one whose
// graphic lies in the space. Null covers both a missing text and a text with no such label.
Record* FindLabelInSpace(Record* space, Record* common, Record* property) {
    Record* text = FindObjectLabelText(common, property);
    if (text == nullptr) return nullptr;
    Record* found = nullptr;
    ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text, [&](Record* label) {
        // A replaced label shares the chain with its copy until it is removed; taking it would
        // give back the old attributes.
        if (found != nullptr || RecGetInt(label, A_TEXTEGRAPH_STATUT) == kLabelDelete) return;
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        if (graphic != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, graphic) == space &&
            GetGraphicStatus(graphic) != kGraphicObsolete)
            found = label;
    });
    return found;
}

} // namespace vesk

using namespace vesk;

// Returns 1 when the label was found and 0 otherwise. A result of 1 with kind kValueNone means
// that the label has no entry of its own for the code.
extern "C" VESK_API int FGetLabelAttribute(void* object, void* property, int code,
                                           FEventParameter* value) {
    if (value == nullptr) return 0;
    // Cleared before the checks, so a call that fails leaves no stale value with the caller.
    value->kind = kValueNone;
    value->integer = 0;
    return RunExport<int>(u"FGetLabelAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckObject(object, FERR_NO_SUCH_OBJECT);
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        if (f.Rejected()) return 0;
        Record* common = CommonOf(object);
        // Repeats the conditions of the checks, so that the cast below holds even when no check
        // has rejected the call.
        if (common == nullptr || !IsRecordOfType(T_VARAPP, property)) return 0;
        Record* p = static_cast<Record*>(property);
        if (!f.Check(FindObjectLabelText(common, p) != nullptr, FERR_NO_SUCH_LABEL)) return 0;
        if (FindObjectLabelText(common, p) == nullptr) return 0;
        // Only the default space is looked at: a label shown solely in another space gives 0 here,
        // though FGetLabelBoundingBox can find it.
        Record* label = FindLabelInSpace(GetDefaultSpace(), common, p);
        if (label == nullptr) return 0;
        Record* entry = FirstEntryOf(label, code);
        if (entry == nullptr) return 1;
        switch (GetLabelAttributeKind(code)) {
        case kValueInt:
            SetTypedInt(*value, RecGetInt(entry, A_EFFTEXTEGRAPH_VALINT));
            break;
        case kValueDouble:
            SetTypedDouble(*value, RecGetDouble(entry, A_EFFTEXTEGRAPH_VALFLOAT));
            break;
        case kValueCharacter:
            SetTypedCharacter(*value,
                              static_cast<char16_t>(RecGetInt(entry, A_EFFTEXTEGRAPH_VALINT)));
            break;
        default:
            break;
        }
        return 1;
    });
}

// Takes one attribute off the live labels of the object's text for the property, in whatever space
// they are. The code is examined only after the journal call and the label lookup, so a missing
// label is reported ahead of a bad code.
extern "C" VESK_API void FUnsetLabelAttribute(void* object, void* property, int code) {
    RunExport(u"FUnsetLabelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        f.CheckObject(object, FERR_NO_SUCH_OBJECT);
        if (f.Rejected()) return;
        Record* common = CommonOf(object);
        if (common == nullptr || IsBeingDeleted(common) || !IsRecordOfType(T_VARAPP, property))
            return;
        f.Journal({JournalObject(object), JournalObject(property), JournalInt(code)});
        Record* text = FindObjectLabelText(common, static_cast<Record*>(property));
        // The second test stops the call on a null text even if Check lets it pass; the code test
        // below is doubled for the same reason.
        if (!f.Check(text != nullptr, FERR_NO_SUCH_LABEL) || text == nullptr) return;
        if (!f.Check(IsUnsettableLabelCode(code), FERR_NO_SUCH_ATTRIBUTE) ||
            !IsUnsettableLabelCode(code))
            return;
        // Copies made on the way join the text's chain: walk a snapshot.
        std::vector<Record*> labels;
        ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text, [&](Record* l) { labels.push_back(l); });
        for (Record* label : labels) {
            Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
            // Labels awaiting deletion have already been replaced, and those of an obsolete
            // graphic are kept only for erasing, so neither is touched.
            if (graphic == nullptr || RecGetInt(label, A_TEXTEGRAPH_STATUT) == kLabelDelete ||
                GetGraphicStatus(graphic) == kGraphicObsolete)
                continue;
            UnsetOnLabel(label, graphic, code);
        }
    });
}

// Writes the corners of the label's box in the given space as x, y pairs. The caller's array needs
// two doubles per corner; it is left untouched when the result is 0.
extern "C" VESK_API int FGetLabelBoundingBox(void* space, void* object, void* property,
                                             double* box) {
    return RunExport<int>(u"FGetLabelBoundingBox", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        f.CheckObject(object, FERR_NO_SUCH_OBJECT);
        f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY);
        // A null box is tested after the checks, so errors in the other arguments are still
        // reported.
        if (f.Rejected() || box == nullptr) return 0;
        Record* common = CommonOf(object);
        if (common == nullptr || !IsRecordOfType(T_ESPACE, space) ||
            !IsRecordOfType(T_VARAPP, property))
            return 0;
        Record* label =
            FindLabelInSpace(static_cast<Record*>(space), common, static_cast<Record*>(property));
        if (!f.Check(label != nullptr, FERR_NO_SUCH_LABEL) || label == nullptr) return 0;
        const auto corners = ComputeLabelBoundingBox(label);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // Corner 0 fills box[0] and box[1], corner 1 fills box[2] and box[3], and so on.
            box[2 * i] = corners[i].x;
            box[2 * i + 1] = corners[i].y;
        }
        return 1;
    });
}
