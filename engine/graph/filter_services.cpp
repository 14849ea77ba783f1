/*
 * Takes one property's value off an object, along with the text and labels that show it. The value
 * record is deleted last, because FindSelectedFilterEntry needs it to find the filter entry to
 * withdraw from the object.
 */
#include "graph/filter_services.h"

#include "attributes/filter_effects.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

void RemovePropertyValue(Record* property, Record* common) {
    Record* text = nullptr;
    ForEachMember(R_OBJAPP_TEXTEVAR, common, [&](Record* t) {
        if (RecGetOwner(R_VARAPP_TEXTEVAR, t) == property) text = t;
    });
    if (text != nullptr) {
        ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text, [](Record* label) {
            switch (RecGetInt(label, A_TEXTEGRAPH_STATUT)) {
            case kLabelDisplayed:
            case kLabelRecompute:
                // A displayed label is only marked for deletion, and its graphic, if displayed, is
                // set to modified; labels in other states, except hidden or already marked ones,
                // are deleted at once.
                RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
                if (Record* g = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
                    g != nullptr && GetGraphicStatus(g) == kGraphicDisplayed)
                    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
                break;
            case kLabelHidden:
            case kLabelDelete:
                break;
            default:
                RecDeleteTEXTEGRAPH(label);
                break;
            }
        });
        RecDeleteTEXTEVAR(text);
    }
    Record* value = nullptr;
    for (Record* v = RecFirstMember(R_OBJAPP_VALVAR, common); v != nullptr && v != common;
         v = RecNextMember(R_OBJAPP_VALVAR, v))
        if (RecGetOwner(R_VARAPP_VALVAR, v) == property) {
            value = v;
            break;
        }
    // Without a value there is no filter entry to withdraw, though the text has already been
    // removed.
    if (value == nullptr) return;
    if (Record* entry = FindSelectedFilterEntry(property, value))
        WithdrawFilterEntryFromObject(entry, common);
    RecDeleteVALVAR(value);
}

} // namespace vesk
