// The graphic's attribute entries, its subsymbol entries and the highlighting effect as
// current attributes, attribute locks, frame settings and placement changes.
#include <string_view>

#include "display/render/renderer.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/open/engine_defaults.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Turns stored entries into current attributes, locks, frame settings and a placement change, for
// a whole graphic or for one of its subsymbols. Both walks run from the last entry to the first,
// use those that are on the screen, then move entry states on, so a second call may give another
// result. Placement changes gather in a transform of their own and are composed with t once the
// walk is over. Highlighting comes from engine settings instead and replaces only what is set
// there.
std::u16string_view Text(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// An entry awaiting withdrawal or removal still counts. One in kEntryPending does not: both walks
// test the state before committing it, so it has no effect in the pass that moves it on.
bool OnScreen(int state) {
    return state == kEntryInForce || state == kEntryPendingWithdraw ||
           state == kEntryPendingRemoval;
}

void SetFrameField(FrameSettings& f, int code, int i, double d) {
    switch (code) {
    case FFrameVisibility:
        f.visibility = i;
        break;
    case FFrameFillColor:
        f.fillColor = i;
        break;
    case FFrameLineColor:
        f.lineColor = i;
        break;
    case FFrameFillStyle:
        f.fillStyle = i;
        break;
    case FFrameLineStyle:
        f.lineStyle = i;
        break;
    case FFrameLineWidth:
        f.lineWidth = d;
        break;
    case FFrameHatchIndex:
        f.hatchIndex = i;
        break;
    default:
        break;
    }
}

} // namespace

int ApplySubsymbolEffects(Record* graphic, const Record* subsymbolItem, PlacementTransform& t,
                          AttributeLocks& locks) {
    PlacementTransform e;
    int draw = 1;
    const Record* sub = subsymbolItem != nullptr ? GetItemRecord(subsymbolItem) : nullptr;
    // Without a graphic or a subsymbol record the subsymbol is drawn, with t and locks untouched.
    if (graphic == nullptr || sub == nullptr) return draw;
    const std::u16string_view name = Text(RecGetString(sub, A_SOUSFIG_NOM));
    const Record* symbol = GraphicSymbol(graphic);
    const std::u16string_view symbolName =
        symbol != nullptr ? Text(RecGetString(symbol, A_FIGURINE_NOM)) : std::u16string_view();
    // Oldest first: the order in which they were added.
    for (Record* entry = RecLastMember(R_OBJGRAPH_EFFSSFIG, graphic);
         entry != nullptr && entry != graphic;) {
        // Fetched first, because committing the state can delete the entry.
        Record* previous = RecPrevMember(R_OBJGRAPH_EFFSSFIG, entry);
        const std::u16string_view of = Text(RecGetString(entry, A_EFFSSFIG_NOMFIG));
        // An entry without a symbol name applies whatever symbol the graphic has; otherwise both
        // names must match.
        if (Text(RecGetString(entry, A_EFFSSFIG_NOMSSFIG)) == name &&
            (of.empty() || of == symbolName)) {
            if (OnScreen(RecGetInt(entry, A_EFFSSFIG_ETAT))) {
                const int code = RecGetInt(entry, A_EFFSSFIG_TYPEEFF);
                const int i = RecGetInt(entry, A_EFFSSFIG_VALINT);
                const double d = RecGetDouble(entry, A_EFFSSFIG_VALFLOAT);
                // With several visibility entries the one met last decides. During the erase pass
                // attributes are skipped, or an entry's colour would replace the background colour
                // the symbol is being drawn in.
                if (code == FVisibility)
                    draw = i;
                else if (!InEraseMode())
                    locks |= SetAttributeByCode(code, i, d, t);
                // Done in the erase pass too, so that the subsymbol is drawn over in its changed
                // place.
                ApplyPlacementEntry(e, code, i, d);
            }
            // Outside the screen test, so that pending entries advance as well; entries for other
            // subsymbols keep their state.
            CommitEntryState(entry, A_EFFSSFIG_ETAT);
        }
        entry = previous;
    }
    t = ComposeTransforms(t, e);
    return draw;
}

void ApplyGraphicEffects(Record* graphic, PlacementTransform& t, AttributeLocks& locks,
                         FrameSettings& frame) {
    if (graphic == nullptr) return;
    PlacementTransform e;
    // Last to first: group entries first, own entries last, so that an own value wins.
    for (Record* entry = RecLastMember(R_OBJGRAPH_EFFDIR, graphic);
         entry != nullptr && entry != graphic;) {
        Record* previous = RecPrevMember(R_OBJGRAPH_EFFDIR, entry);
        if (OnScreen(RecGetInt(entry, A_EFFDIR_ETAT))) {
            const int code = RecGetInt(entry, A_EFFDIR_TYPEEFF);
            const int i = RecGetInt(entry, A_EFFDIR_VALINT);
            const double d = RecGetDouble(entry, A_EFFDIR_VALFLOAT);
            // The code is offered to all three steps without sorting. This relies on each of them
            // ignoring codes it does not know.
            locks |= SetAttributeByCode(code, i, d, t);
            ApplyPlacementEntry(e, code, i, d);
            SetFrameField(frame, code, i, d);
        }
        CommitEntryState(entry, A_EFFDIR_ETAT);
        entry = previous;
    }
    // Attributes above were set with t as it came in, so a rotation entry does not affect the
    // transform handed over with a text angle.
    t = ComposeTransforms(t, e);
}

void ApplyHighlightingEffect(bool lineLike, AttributeLocks& locks, FrameSettings& frame) {
    const HighlightingAttributes& h = Highlighting();
    // The identity transform will do, since none of the codes passed here reads it.
    const auto Int = [&](int code, std::int32_t value) {
        // An unset value leaves what the graphic's own entries have set, and adds no lock.
        if (value != kUnsetInt) locks |= SetAttributeByCode(code, value, 0, IdentityTransform());
    };
    if (lineLike) {
        Int(FLineColor, h.lineColor);
        Int(FLineStyle, h.lineStyle);
        if (h.lineWidth != kUnsetDouble)
            locks |= SetAttributeByCode(FLineWidth, 0, h.lineWidth, IdentityTransform());
    }
    Int(FFillColor, h.fillColor);
    Int(FTextColor, h.textColor);
    Int(FFillStyle, h.fillStyle);
    Int(FHatchIndex, h.hatchIndex);
    if (h.frameVisibility != kUnsetInt) frame.visibility = h.frameVisibility;
    if (h.frameLineColor != kUnsetInt) frame.lineColor = h.frameLineColor;
    if (h.frameFillStyle != kUnsetInt) frame.fillStyle = h.frameFillStyle;
    if (h.frameFillColor != kUnsetInt) frame.fillColor = h.frameFillColor;
    if (h.frameLineStyle != kUnsetInt) frame.lineStyle = h.frameLineStyle;
    if (h.frameHatchIndex != kUnsetInt) frame.hatchIndex = h.frameHatchIndex;
    if (h.frameLineWidth != kUnsetDouble) frame.lineWidth = h.frameLineWidth;
}

} // namespace vesk
