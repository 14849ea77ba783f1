// Reading and changing the attributes of a space.
#include <cstdarg>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kShownXmax = 1200;
constexpr int kShownXmin = 1201;
constexpr int kShownYmax = 1202;
constexpr int kShownYmin = 1203;

// Built on the first call and kept, since the rules hold a pointer to the accepted set and both
// must outlive the decoding.
const AttrDecodeRules& SetSpaceRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FSymbolScaling, FLabelScaling, FXmin, FXmax, FYmin, FYmax,
                         FBackgroundColor, FObjectNumber, FObjectName, FNotes});
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = kSpaceExtraCodes};
    return rules;
}

// The kind tells the caller which field to read: 1 the integer, 2 the real, 3 the text.
void SetInt(FEventParameter* value, int v) {
    value->kind = 1;
    value->integer = v;
}

void SetReal(FEventParameter* value, double v) {
    value->kind = 2;
    value->real = v;
}

// A null string goes out as an empty text, so kind 3 comes with a usable pointer.
void SetText(FEventParameter* value, const char16_t* v) {
    value->kind = 3;
    value->text = v != nullptr ? v : u"";
}

// A space can have several window records; a single one with a backing is enough.
bool HasBacking(Record* space) {
    bool any = false;
    ForEachMember(R_ESPACE_NUMFEN, space, [&](Record* w) { any = any || HasProjection(w); });
    return any;
}

// Extent codes to the index of the side in a rectangle (xmin, xmax, ymin, ymax).
int SideOf(int code) {
    switch (code) {
    case FXmin:
        return 0;
    case FXmax:
        return 1;
    case FYmin:
        return 2;
    case FYmax:
        return 3;
    default:
        return -1;
    }
}

// Same order as SideOf and SpaceRect, as the setter uses one index for record and slot: FYmin
// gives 2, so A_ESPACE_YMIN and window[2].
constexpr int kSideAttributes[] = {A_ESPACE_XMIN, A_ESPACE_XMAX, A_ESPACE_YMIN, A_ESPACE_YMAX};

// The graphics are gathered before the first rebuild, so the walk does not depend on a chain that
// rebuilding might change. Each is tested again at its turn, in case an earlier rebuild removed
// it, and one without an owning element is passed over.
void RebuildScaledSpace(Record* space) {
    std::vector<Record*> graphics;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete) graphics.push_back(g);
    });
    // From the last to the first: the chain runs newest first.
    for (Record* g : graphics)
        if (IsRecordOfType(T_OBJGRAPH, g))
            if (Record* element = RecGetOwner(R_OBJAPP_OBJGRAPH, g))
                RebuildScaledGraphics(element, space);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetSpaceAttribute(void* handle, int code, FEventParameter* value) {
    return RunExport<int>(u"FGetSpaceAttribute", 0, [&](CallFrame& f) -> int {
        // Cleared before the checks, so a failed call leaves kind -1 and integer 0 instead of an
        // earlier answer.
        if (value != nullptr) {
            value->kind = -1;
            value->integer = 0;
        }
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_ESPACE, handle, FERR_NO_SUCH_SPACE)) return 0;
        // The cast below needs a space record whatever CheckRecord answered, so the type is tested
        // once more.
        if (!IsRecordOfType(T_ESPACE, handle) || value == nullptr) return 0;
        Record* space = static_cast<Record*>(handle);
        const SpaceSlot* slot = SlotOfSpace(space);
        // The shown codes answer from the slot's window, which the projection uses, while FXmin
        // and its like answer from the record. Without a slot the space's extent stands in.
        const SpaceRect shown = slot != nullptr ? slot->window : SpaceExtent(space);
        // A scale of 0 counts as not set: the result is 0 with kind still -1, but no error is
        // raised, unlike for an unknown code.
        auto paperScale = [&](int attribute) {
            const double v = RecGetDouble(space, attribute);
            if (v == 0) return 0;
            SetReal(value, v);
            return 1;
        };
        switch (code) {
        case FSymbolScaling:
            SetReal(value, RecGetDouble(space, A_ESPACE_TAILLEFIG));
            return 1;
        case FLabelScaling:
            SetReal(value, RecGetDouble(space, A_ESPACE_TAILLETEXTE));
            return 1;
        case FXmin:
        case FXmax:
        case FYmin:
        case FYmax:
            SetReal(value, RecGetDouble(space, kSideAttributes[SideOf(code)]));
            return 1;
        case kShownXmax:
            SetReal(value, shown[1]);
            return 1;
        case kShownXmin:
            SetReal(value, shown[0]);
            return 1;
        case kShownYmax:
            SetReal(value, shown[3]);
            return 1;
        case kShownYmin:
            SetReal(value, shown[2]);
            return 1;
        case FBackgroundColor:
            // The background belongs to the transformation number, not to the space record, so it
            // is looked up through that number.
            SetInt(value, GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)));
            return 1;
        case FObjectNumber:
            SetInt(value, RecGetInt(space, A_ESPACE_NUM));
            return 1;
        case FObjectName:
            SetText(value, RecGetString(space, A_ESPACE_NOM));
            return 1;
        case FNotes:
            SetText(value, RecGetString(space, A_ESPACE_LIBELLE));
            return 1;
        case kSymbolPaperScale:
            return paperScale(A_ESPACE_ECHELLEPAPIERFIG);
        case kLabelPaperScale:
            return paperScale(A_ESPACE_ECHELLEPAPIERTEXTE);
        case kPaperScale:
            return paperScale(A_ESPACE_ECHELLEPAPIER);
        default:
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return 0;
        }
    });
}

extern "C" VESK_API void FSetSpaceAttribute(void* handle, int code, ...) {
    va_list args;
    va_start(args, code);
    // Decoded here because a va_list has to be closed in the function that started it; the lambda
    // then works from the list alone.
    const AttrList list = DecodeAttrList(code, args, SetSpaceRules());
    va_end(args);
    RunExport(u"FSetSpaceAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, handle, FERR_NO_SUCH_SPACE)) return;
        // Journalled before the first change, with the list as the caller gave it.
        f.Journal({JournalObject(handle)}, &list);
        if (!IsRecordOfType(T_ESPACE, handle)) return;
        Record* space = static_cast<Record*>(handle);
        const int slotNumber = RecGetInt(space, A_ESPACE_NUMTRANS);
        SpaceSlot* slot = SlotOfSpace(space);
        const bool zoomed = RecGetInt(space, A_ESPACE_ZOOME) == 1;
        // The loop stores values and raises these flags; the work they call for follows once, so
        // four sides set in one call lead to a single redraw.
        bool scalingChanged = false, labelsChanged = false, extentChanged = false,
             backgroundChanged = false;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            const AttrListValue& v = e.values[0];
            // Read again for each entry, as an earlier one in the same list may have changed it.
            const double scaling = RecGetDouble(space, A_ESPACE_TAILLEFIG);
            switch (e.code) {
            case FSymbolScaling:
                if (v.d != scaling) {
                    RecSetDouble(space, A_ESPACE_TAILLEFIG, v.d);
                    scalingChanged = true;
                }
                break;
            case kSymbolRatio:
                // The ratio becomes a scaling through the space's extent as it is at this point of
                // the list. A ratio that yields no scaling, or the present one, changes nothing.
                if (double s; SymbolScalingForRatio(SpaceExtent(space), v.d, &s) && s != scaling) {
                    RecSetDouble(space, A_ESPACE_TAILLEFIG, s);
                    scalingChanged = true;
                }
                break;
            case FLabelScaling:
                // No comparison here, unlike the symbol scaling: writing the same value again
                // still counts as a change.
                RecSetDouble(space, A_ESPACE_TAILLETEXTE, v.d);
                labelsChanged = true;
                break;
            case FXmin:
            case FXmax:
            case FYmin:
            case FYmax:
                // The rest of the list still applies.
                if (!f.Check(!zoomed, FERR_SPACE_ZOOMED) && f.Checking()) break;
                // Both copies are written: the projection reads the slot's window, and the
                // getter's FXmin family reads the record. Leaving one out would make them
                // disagree.
                RecSetDouble(space, kSideAttributes[SideOf(e.code)], v.d);
                if (slot != nullptr) slot->window[static_cast<std::size_t>(SideOf(e.code))] = v.d;
                extentChanged = true;
                break;
            case FBackgroundColor:
                // The colour is stored under the transformation number, then passed to each of the
                // space's windows.
                SetTransformBackground(slotNumber, v.i);
                ForEachMember(R_ESPACE_NUMFEN, space,
                              [&](Record* w) { FillWindowBacking(w, v.i); });
                backgroundChanged = true;
                break;
            default:
                ApplySharedSpaceEntry(space, e);
                break;
            }
        }
        bool redraw = false;
        // Asked before the release further down, since afterwards the answer could no longer tell
        // whether the space had been drawn.
        const bool hadBacking = HasBacking(space);
        if (scalingChanged || labelsChanged) {
            if (hadBacking) {
                MarkSpaceForRedraw(space);
                redraw = true;
            }
            // Needed even for a space never drawn: it has nothing to redraw, but its graphics
            // still depend on the scaling. A change of label scaling alone does not rebuild them.
            if (scalingChanged) RebuildScaledSpace(space);
        }
        if (extentChanged) {
            if (hadBacking) redraw = true;
            // Backings made for the old extent go, so that the next drawing makes new ones from
            // the new clip rectangle. This has to come before the redraw at the end.
            ForEachMember(R_ESPACE_NUMFEN, space, [](Record* w) { ReleaseWindowBacking(w); });
            UpdateSpacePrecision(space);
        }
        if (backgroundChanged && hadBacking) redraw = true;
        // Runs last, once scalings, extent and backings have all been brought up to date.
        if (redraw) RedrawWholeSpace(space);
    });
}
