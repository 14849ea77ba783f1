// RebuildObjectLabels: moving a property's labels onto a flag model's flags and back.
#include <vector>

#include "attributes/properties/label_attributes.h"
#include "display/render/graphic_object.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/relation.h"
#include "store/store.h"

namespace vesk {
namespace {

// Moves a property's labels from one host to another. The R_CLASSE_VARAPP_REF link is switched
// first, then each label text is handled in turn: its labels outside the default space are
// retired, and the one kept from the default space is copied onto the graphics of the object, or
// of its child in the model. Member lists are copied before they are walked, because the loops
// delete and create members.
std::vector<Record*> Members(int rel, Record* owner) {
    std::vector<Record*> out;
    ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
    return out;
}

void MarkModified(Record* graphic) {
    if (graphic != nullptr && GetGraphicStatus(graphic) == kGraphicDisplayed)
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

// Retires the text's labels outside the default space; returns its label in the default space.
Record* RetireOtherLabels(Record* text, Record* defaultSpace) {
    Record* kept = nullptr;
    for (Record* label : Members(R_TEXTEVAR_TEXTEGRAPH, text)) {
        Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
        // A label without a graphic belongs to no space, so it is retired like one in another
        // space.
        if (graphic != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, graphic) == defaultSpace) {
            if (kept == nullptr) kept = label;
            continue;
        }
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        if (status == kLabelDisplayed || status == kLabelHidden || status == kLabelRecompute) {
            // Still on screen: it stays until it is erased.
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
            MarkModified(graphic);
        } else {
            RecDeleteRecord(label);
        }
    }
    return kept;
}

} // namespace

void RebuildObjectLabels(Record* property, Record* model) {
    Record* old = RecGetOwner(R_CLASSE_VARAPP_REF, property);
    if (old == model) return;
    // A null old or new model stands for the objects themselves, which have no link to remove or
    // insert.
    if (old != nullptr) RecRemoveMember(R_CLASSE_VARAPP_REF, old, property);
    if (model != nullptr) RecInsertMember(R_CLASSE_VARAPP_REF, model, property);
    Record* defaultSpace = GetDefaultSpace();
    for (Record* text : Members(R_VARAPP_TEXTEVAR, property)) {
        Record* templ = RetireOtherLabels(text, defaultSpace);
        if (templ == nullptr) {
            CreateValueLabelGraphics(text);
            continue;
        }
        Record* target = RecGetOwner(R_OBJAPP_TEXTEVAR, text);
        // Without a model the target stays the object that owns the text. A null target yields no
        // new labels, but the template still goes.
        if (model != nullptr && target != nullptr) target = FindChildOfGroup(target, model);
        if (target != nullptr)
            for (Record* graphic : Members(R_OBJAPP_OBJGRAPH, target)) {
                if (GetGraphicStatus(graphic) == kGraphicObsolete) continue;
                PlaceLabelText(CreateLabelGraphic(templ, graphic));
                MarkModified(graphic);
            }
        // Deleted only after the loop, since each new label is made from it.
        RecDeleteRecord(templ);
    }
}

} // namespace vesk
