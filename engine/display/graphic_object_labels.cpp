/*
 * Copies a label onto another graphic by creating a fresh record there and carrying over the text,
 * geometry, links and attribute entries, while the status is worked out anew.
 */
#include "display/graphic_object.h"

#include <vector>

#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/constructors.h"
#include "store/store.h"

namespace vesk {

Record* CreateLabelGraphic(Record* label, Record* graphic) {
    Record* copy = RecCreateTEXTEGRAPH(graphic);
    if (const char16_t* text = RecGetString(label, A_TEXTEGRAPH_VALTEXTE))
        RecSetString(copy, A_TEXTEGRAPH_VALTEXTE, text);
    for (int a : {A_TEXTEGRAPH_X, A_TEXTEGRAPH_Y, A_TEXTEGRAPH_XORIENT, A_TEXTEGRAPH_YORIENT})
        RecSetDouble(copy, a, RecGetDouble(label, a));
    const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
    // The copy does not inherit a displayed status: either of the two hidden statuses becomes
    // hidden off screen, and every other one becomes new, so that a later pass treats the copy as
    // not yet drawn.
    RecSetInt(copy, A_TEXTEGRAPH_STATUT,
              status == kLabelHidden || status == kLabelHiddenOffScreen ? kLabelHiddenOffScreen
                                                                        : kLabelNew);
    // Links are made only where the template has an owner, so a label tied to no text or property
    // gives a copy tied to none.
    if (Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label))
        RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, copy);
    if (Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label))
        RecInsertMember(R_VARAPP_TEXTEGRAPH, property, copy);
    // Attribute entries, oldest first so that each copy at the front keeps the order.
    std::vector<Record*> entries;
    ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [&](Record* e) { entries.push_back(e); });
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Record* c = RecCreateEFFTEXTEGRAPH(copy);
        RecSetInt(c, A_EFFTEXTEGRAPH_TYPEEFF, RecGetInt(*it, A_EFFTEXTEGRAPH_TYPEEFF));
        RecSetInt(c, A_EFFTEXTEGRAPH_VALINT, RecGetInt(*it, A_EFFTEXTEGRAPH_VALINT));
        RecSetDouble(c, A_EFFTEXTEGRAPH_VALFLOAT, RecGetDouble(*it, A_EFFTEXTEGRAPH_VALFLOAT));
    }
    return copy;
}

void PlaceLabelText(Record*) {}

} // namespace vesk
