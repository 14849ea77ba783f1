// What a property's label settings do to the labels already shown: the display mode and the
// placement.
#include <vector>

#include "attributes/properties/properties.h"
#include "display/render/graphic_object.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Only a graphic in displayed status becomes modified. A null graphic, or one in any other status,
// is left as it is.
void MarkModified(Record* graphic) {
    if (graphic != nullptr && GetGraphicStatus(graphic) == kGraphicDisplayed)
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

// The property's labels on graphics that are not being erased, taken aside.
std::vector<Record*> LiveLabels(Record* property) {
    // The callers change label statuses and create label copies while they loop, so they walk this
    // separate list and not the relation itself.
    std::vector<Record*> out;
    ForEachMember(R_VARAPP_TEXTEGRAPH, property, [&](Record* label) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        if (graphic != nullptr && GetGraphicStatus(graphic) != kGraphicObsolete)
            out.push_back(label);
    });
    return out;
}

// Any mode but F_PROPERTY_VALUE reads the entry name. A missing text or a missing string gives an
// empty string, so the result is never null.
const char16_t* ShownText(Record* label, int mode) {
    Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
    const char16_t* s =
        text != nullptr
            ? RecGetString(text, mode == F_PROPERTY_VALUE ? A_TEXTEVAR_VALEUR : A_TEXTEVAR_NOM)
            : nullptr;
    return s != nullptr ? s : u"";
}

} // namespace

// Returns the value of the label's own FVisibility effect, or -1 when it has none. Callers need
// the difference: 0 and 1 override the property's mode, -1 follows it. The walk ends on null or
// when the chain comes back to the label.
int GetLabelVisibilityEffect(Record* label) {
    for (Record* e = FirstMemberOrNull(R_TEXTEGRAPH_EFFTEXTEGRAPH, label);
         e != nullptr && e != label; e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
        if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == FVisibility)
            return RecGetInt(e, A_EFFTEXTEGRAPH_VALINT);
    return -1;
}

void SetLabelDisplayMode(Record* property, int mode) {
    RecSetInt(property, A_VARAPP_TEXTE, mode);
    for (Record* label : LiveLabels(property)) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        const int own = GetLabelVisibilityEffect(label);
        if (mode == kLabelsDisabled) {
            // A label with its own visibility of 1 stays shown although the property's labels are
            // disabled.
            if (own == 1) continue;
            if (status == kLabelDisplayed || status == kLabelRecompute) {
                RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHidden);
                MarkModified(graphic);
            } else if (status == kLabelNew) {
                // A label still in new status has nothing on screen to erase, so its graphic isn't
                // marked modified here.
                RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
            }
            continue;
        }
        // A hidden label with no visibility of its own (-1) goes to recompute and is drawn again;
        // with its own 0 it stays hidden.
        if (status == kLabelDisplayed || (status == kLabelHidden && own != 0))
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelRecompute);
        else if (status == kLabelHiddenOffScreen && own != 0)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
        // The status is read again because the branch above may just have turned an off-screen
        // label into a new one, and its text must match the mode now chosen.
        if (RecGetInt(label, A_TEXTEGRAPH_STATUT) == kLabelNew)
            RecSetString(label, A_TEXTEGRAPH_VALTEXTE, ShownText(label, mode));
        MarkModified(graphic);
    }
}

void ReplacePropertyLabels(Record* property) {
    for (Record* label : LiveLabels(property)) {
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        if (status == kLabelDelete) continue;
        Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
        // A nonzero A_TEXTEVAR_DEPLACE on the text keeps its labels where they are.
        if (text != nullptr && RecGetInt(text, A_TEXTEVAR_DEPLACE) != 0) continue;
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        Record* placed = label;
        // A label not drawn yet is simply placed again. Any other status needs a copy, which isn't
        // visited by this loop because the list was taken before it was made.
        if (status != kLabelNew && status != kLabelHiddenOffScreen) {
            // Erased where it was drawn; the copy is drawn at the new place.
            placed = CreateLabelGraphic(label, graphic);
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
        }
        PlaceLabelText(placed);
        MarkModified(graphic);
    }
}

} // namespace vesk
