// RemovePropertyValue: an object's value of a property goes with its label text and labels and
// the filter entry it selected.
#include "attributes/filters/filter_effects.h"
#include "attributes/properties/properties.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/destructors.h"
#include "store/store.h"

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
                // Erased by the next display pass, then deleted.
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
        // The labels left stay in their graphics, detached from the text.
        RecDeleteTEXTEVAR(text);
    }
    Record* value = FindPropertyValueRecord(common, property);
    if (value == nullptr) return;
    if (Record* entry = FindSelectedFilterEntry(property, value))
        WithdrawFilterEntryFromObject(entry, common);
    RecDeleteVALVAR(value);
}

} // namespace vesk
