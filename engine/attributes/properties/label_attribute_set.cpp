// FSetLabelAttribute: the text attributes, visibility, detectability and highlighting of one
// object's labels of one property.
#include <cstdarg>
#include <vector>

#include "attributes/properties/label_attributes.h"
#include "display/render/graphic_object.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event number posted once for each attribute applied.
constexpr int kLabelAttributeSet = 132;

// Built on first use from GetLabelAttributeKind, so a code given a kind there is accepted here
// too. Bit 0 stands for kFirstAttrCode.
const AttrCodeSet& LabelCodes() {
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        for (int code = kFirstAttrCode; code <= kLastAttrCode; ++code)
            if (GetLabelAttributeKind(code) != 0) s.set(code - kFirstAttrCode);
        return s;
    }();
    return set;
}

// Updates the label's first entry of the code or creates one. Both value fields are written, so a
// real 1.5 is stored as VALINT 0 and VALFLOAT 1.5 and no older value lingers in the other field.
void WriteEntry(Record* label, int code, int integer, double real) {
    Record* entry = nullptr;
    ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [&](Record* e) {
        if (entry == nullptr && RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == code) entry = e;
    });
    if (entry == nullptr) {
        entry = RecCreateEFFTEXTEGRAPH(label);
        RecSetInt(entry, A_EFFTEXTEGRAPH_TYPEEFF, code);
    }
    RecSetInt(entry, A_EFFTEXTEGRAPH_VALINT, integer);
    RecSetDouble(entry, A_EFFTEXTEGRAPH_VALFLOAT, real);
}

// Keeps labels that have been drawn apart from those that have not: displayed pairs with hidden,
// new with hidden off screen. A new label that is hidden and shown again is thus new once more,
// not displayed. Values other than 0 and 1 change no status.
void Show(Record* label, int value) {
    const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
    if (value == 0) {
        if (status == kLabelDisplayed || status == kLabelRecompute)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHidden);
        else if (status == kLabelNew)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
    } else if (value == 1) {
        if (status == kLabelHidden)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
        else if (status == kLabelHiddenOffScreen)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
    }
}

// Gives one decoded attribute to the live labels of the text, either in place or on a copy that
// takes the label's place.
void ApplyToLabels(Record* text, const AttrEntry& e) {
    const AttrListValue& v = e.values[0];
    const bool real = v.type == AttrValueType::Double;
    // A separator is cut to 16 bits, as it is read back as a char16_t: 0x1002C is stored as
    // 0x002C.
    const int integer = real ? 0 : (e.code == FSeparator ? (v.i & 0xFFFF) : v.i);
    const double d = real ? v.d : 0.0;
    // Copies made on the way join the text's chain: walk a snapshot.
    for (Record* label : CollectMembers(R_TEXTEVAR_TEXTEGRAPH, text)) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        // Labels already replaced stay in the chain with status kLabelDelete; without this test
        // they would be copied again for the next attribute.
        if (graphic == nullptr || GetGraphicStatus(graphic) == kGraphicObsolete ||
            status == kLabelDelete)
            continue;
        Record* target = label;
        if (e.code == FVisibility) {
            Show(label, integer);
        } else if (e.code != FTextColor && status != kLabelNew && status != kLabelHiddenOffScreen) {
            // Erased with its old look; the copy is drawn with the new one.
            target = CreateLabelGraphic(label, graphic);
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
        }
        // After a replacement the value goes to the copy only, leaving the old label with the
        // entries it was drawn with.
        WriteEntry(target, e.code, integer, d);
        if (GetGraphicStatus(graphic) == kGraphicDisplayed)
            RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
    }
}

// Passes on the decoded value itself, so a separator appears in the event without the 16-bit cut
// made in ApplyToLabels.
FEventParameter EventValueOf(const AttrListValue& v) {
    return v.type == AttrValueType::Double ? EventDouble(v.d) : EventInt(v.i);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetLabelAttribute(void* object, void* property, ...) {
    va_list args;
    va_start(args, property);
    RunExport(u"FSetLabelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // Made whether or not checking is on; only the report depends on it.
        const bool live = IsRecordOfType(T_VARAPP, property) && !IsObjectAbsent(property);
        if (!live) {
            f.Check(false, FERR_NO_SUCH_PROPERTY);
            return;
        }
        // An invalid handle gives a null common record and so ends in the same error as an object
        // being deleted.
        Record* common = IsValidObjectHandle(object) != 0
                             ? GetObjectCommonRecord(static_cast<Record*>(object))
                             : nullptr;
        if (common == nullptr || IsBeingDeleted(common)) {
            f.Check(false, FERR_NO_SUCH_OBJECT);
            return;
        }
        AttrDecodeRules rules;
        rules.accepted = &LabelCodes();
        // The type of the value after an unknown code cannot be known, so nothing beyond it can be
        // read from the arguments.
        rules.unknown = AttrUnknownCode::EndList;
        const AttrList list = DecodeAttrListArgs(args, rules);
        // Comes before the label is looked up, so a call that then fails with FERR_NO_SUCH_LABEL
        // has been handed to the journal as well.
        f.Journal({JournalObject(object), JournalObject(property)}, &list);
        Record* text = FindObjectLabelText(common, static_cast<Record*>(property));
        if (text == nullptr) {
            f.Check(false, FERR_NO_SUCH_LABEL);
            return;
        }
        std::size_t applied = 0;
        for (; applied < list.entries.size(); ++applied) {
            const AttrEntry& e = list.entries.data()[applied];
            if (!e.accepted) {
                // Pairs before it stay applied; no event is posted.
                f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
                return;
            }
            // The labels are collected afresh for each pair, so copies made for one pair are the
            // ones the next pair works on.
            ApplyToLabels(text, e);
        }
        // Events wait until the whole list has been applied, then go out in list order, one per
        // pair: three pairs give three events.
        for (std::size_t i = 0; i < applied; ++i) {
            const AttrEntry& e = list.entries.data()[i];
            f.PostEvent(GetObjectNetForEvents(common), kLabelAttributeSet,
                        {EventMarker(), EventObject(object), EventObject(property),
                         EventInt(e.code), EventValueOf(e.values[0])});
        }
    });
    // The list is decoded inside the call above, so args has to stay open until RunExport returns.
    va_end(args);
}
