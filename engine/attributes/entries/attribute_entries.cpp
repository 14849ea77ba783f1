// The readers of an element's graphic entries, its own behaviour entries and its default colours.
#include "attributes/entries/attribute_entries.h"

#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

bool IsInForce(const Record* entry) {
    const int state = RecGetInt(entry, A_EFFDIR_ETAT);
    return state == kEntryInForce || state == kEntryPending;
}

// Neither a filter effect nor a group set it.
bool IsOwnEntry(const Record* entry) {
    return RecGetOwner(R_EFFVAR_EFFDIR, entry) == nullptr &&
           RecGetOwner(R_EFFCLASSE_EFFDIR, entry) == nullptr;
}

// Calls fn on every entry in force of the element's graphic in the default space, in list order,
// until it returns false.
template <class Fn> void ForEachEntryInForce(Record* common, bool own, Fn fn) {
    Record* graphic = common != nullptr ? FindObjectGraphic(common, GetDefaultSpace()) : nullptr;
    if (graphic == nullptr) return;
    // The loop ends on null or on coming back to the owner, so the graphic itself is never read as
    // an entry.
    for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        if (!IsInForce(e) || (own && !IsOwnEntry(e))) continue;
        if (!fn(e)) return;
    }
}

// The callback returns true to go on and false to stop, so the walk ends at the first entry of the
// code; null when none matches or the element has no graphic.
Record* FirstEntryOfCode(Record* common, int code, bool own) {
    Record* found = nullptr;
    ForEachEntryInForce(common, own, [&](Record* e) {
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) != code) return true;
        found = e;
        return false;
    });
    return found;
}

} // namespace

// A value other than the three symmetries is neutral and gives back the other argument. For
// example 2039 with -1 gives 2039, and 2039 with 2040 gives 6120 - 2039 - 2040 = 2041.
int CombineSymmetries(int a, int b) {
    const auto isSymmetry = [](int s) {
        return s == kSymmetryHorizontal || s == kSymmetryVertical || s == kSymmetryCentered;
    };
    if (!isSymmetry(a)) return b;
    if (!isSymmetry(b)) return a;
    if (a == b) return -1;
    // The three values sum to 6120: two different ones give the third.
    return kSymmetryHorizontal + kSymmetryVertical + kSymmetryCentered - a - b;
}

std::int32_t GetGraphicIntegerAttribute(Record* common, int code, bool own) {
    if (own || code != FSymmetry) {
        Record* e = FirstEntryOfCode(common, code, own);
        // A stored -1 cannot be told from a missing entry here; a caller that needs the difference
        // must look at the entry itself.
        return e != nullptr ? RecGetInt(e, A_EFFDIR_VALINT) : -1;
    }
    // Starting from the neutral -1 takes the first symmetry as it is. Entries 2039, 2040, 2041 run
    // through 2039 and 2041 and end at -1, as the last two cancel.
    int symmetry = -1;
    ForEachEntryInForce(common, false, [&](Record* e) {
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == FSymmetry)
            symmetry = CombineSymmetries(symmetry, RecGetInt(e, A_EFFDIR_VALINT));
        return true;
    });
    return symmetry;
}

double GetGraphicDoubleAttribute(Record* common, int code, bool own) {
    const bool axisScaling = code == FXScaling || code == FYScaling;
    if (own || (code != FRotation && code != FXYScaling && !axisScaling)) {
        Record* e = FirstEntryOfCode(common, code, own);
        return e != nullptr ? RecGetDouble(e, A_EFFDIR_VALFLOAT) : kNoValueDouble;
    }
    // The neutral element of the sum or the product, which is also the result when no entry
    // contributes.
    double value = code == FRotation ? 0.0 : 1.0;
    ForEachEntryInForce(common, false, [&](Record* e) {
        const int c = RecGetInt(e, A_EFFDIR_TYPEEFF);
        const double v = RecGetDouble(e, A_EFFDIR_VALFLOAT);
        // An axis scaling takes its own entries and the FXYScaling ones: for FXScaling, entries X
        // 2.0, Y 5.0 and XY 3.0 give 6.0. Asking for FXYScaling counts only FXYScaling entries,
        // since axisScaling is then false.
        if (code == FRotation && c == FRotation)
            value += v;
        else if (c == code || (axisScaling && c == FXYScaling))
            value *= v;
        return true;
    });
    return value;
}

const char16_t* GetGraphicSymbolName(Record* common, bool own) {
    Record* symbol = nullptr;
    if (own) {
        // The symbol is the entry's owner through a link, not a value in the entry, so an entry
        // linked to no symbol gives null.
        if (Record* e = FirstEntryOfCode(common, FSymbol, true))
            symbol = RecGetOwner(R_FIGURINE_EFFDIR, e);
    } else if (common != nullptr) {
        if (Record* graphic = FindObjectGraphic(common, GetDefaultSpace()))
            symbol = GraphicSymbol(graphic);
    }
    // The engine's default symbol counts as no symbol, so null means none while an empty string
    // means a real symbol without a name.
    if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return nullptr;
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    return name != nullptr ? name : u"";
}

void SetOwnAttributeEntry(Record* common, int code, std::int32_t value) {
    for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
         e = RecNextMember(R_OBJAPP_EFFOBJAPP, e)) {
        if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) != code) continue;
        // An entry set by a filter effect is passed over and stays in the list beside the new one.
        if (RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != nullptr) continue;
        // The loop must end here, because the deleted entry can no longer lead to the next one.
        // Further entries of the same code are left in place.
        RecDeleteEFFOBJAPP(e);
        break;
    }
    Record* entry = RecCreateEFFOBJAPP(common);
    RecSetInt(entry, A_EFFOBJAPP_TYPEEFF, code);
    RecSetInt(entry, A_EFFOBJAPP_VAL, value);
}

void InitDefaultColors(Record* referenceCommon, Record* common, Record* lineColorEntry) {
    EffectValue value;
    // A given entry is used without checking its state, and the reference element is then not read
    // at all. A null reference element finds no entry and so ends at the engine default.
    if (lineColorEntry != nullptr) {
        value.i = RecGetInt(lineColorEntry, A_EFFDIR_VALINT);
    } else {
        Record* e = FirstEntryOfCode(referenceCommon, FLineColor, false);
        value.i = e != nullptr ? RecGetInt(e, A_EFFDIR_VALINT) : DefaultInt(FLineColor);
    }
    for (int code : {FLineColor, FFillColor, FTextColor, FMarkerColor})
        SetObjectGraphicEffect(common, code, kEffectInt, value);
}

// Unlike the graphic readers, this one does not test the state of the entry: the first of the code
// decides.
std::int32_t GetObjectDetectability(Record* label) {
    if (label == nullptr) return 1;
    for (Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label); e != nullptr && e != label;
         e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
        if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == FDetectability)
            return RecGetInt(e, A_EFFTEXTEGRAPH_VALINT);
    return 1;
}

} // namespace vesk
