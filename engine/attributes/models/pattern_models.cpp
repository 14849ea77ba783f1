/*
 * Keeps the graphic entries and the symbol of a pattern model, and carries a change of the model
 * through to its patterns and to the links that bear them. An entry holds a code with an integer
 * and a real value; BuildPatternTextSymbol reads the text ones to make a symbol, and
 * GiveModelColoursToPatterns copies the colour ones onto the patterns. RebuildModelPatterns redoes
 * the pattern graphics first and then deals with the links. Setting an entry or a symbol here asks
 * for no rebuild, so that call has to follow once the model is up to date.
 */
#include "attributes/models/pattern_models.h"

#include <vector>

#include "display/text_extent.h"
#include "graph/context_services.h"
#include "graph/delete/delete_services.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

bool IsPatternIntCode(int code) {
    switch (code) {
    case FLineColor:
    case FLineStyle:
    case FMarkerColor:
    case FMarkerStyle:
    case FFillColor:
    case FFillStyle:
    case FHatchIndex:
    case FTextColor:
    case FTextFont:
    case FTextPrecision:
    case FTextAlignment:
    case FTextPath:
        return true;
    default:
        return false;
    }
}

bool IsPatternDoubleCode(int code) {
    switch (code) {
    case FLineWidth:
    case FMarkerSize:
    case FTextSize:
    case FTextAngle:
    case FCharExpansion:
    case FCharSpacing:
    case FXYScaling:
        return true;
    default:
        return false;
    }
}

// The four colours are also integer codes, so their value is read from VALINT.
bool IsSlaveColourCode(int code) {
    return code == FLineColor || code == FMarkerColor || code == FFillColor || code == FTextColor;
}

bool IsLivePatternModel(const void* model) {
    return IsRecordOfType(T_TYPEMOTIF, model) && !IsObjectAbsent(model);
}

Record* FindPatternModelEntry(Record* model, int code) {
    Record* found = nullptr;
    ForEachMember(R_TYPEMOTIF_EFFTYPEMOTIF, model, [&](Record* e) {
        // The walk has no early exit, so the null test is what keeps the first match rather than
        // the last.
        if (found == nullptr && RecGetInt(e, A_EFFTYPEMOTIF_TYPEEFF) == code) found = e;
    });
    return found;
}

// Both values are written whatever the code's kind, so the caller passes a neutral one for the
// kind the code does not use.
void SetPatternModelEntry(Record* model, int code, int i, double d) {
    Record* entry = FindPatternModelEntry(model, code);
    if (entry == nullptr) {
        entry = RecCreateEFFTYPEMOTIF(model);
        RecSetInt(entry, A_EFFTYPEMOTIF_TYPEEFF, code);
    }
    RecSetInt(entry, A_EFFTYPEMOTIF_VALINT, i);
    RecSetDouble(entry, A_EFFTYPEMOTIF_VALFLOAT, d);
}

Record* GetPatternModelSymbol(Record* model) {
    return RecGetOwner(R_FIGURINE_TYPEMOTIF, model);
}

void SetPatternModelSymbol(Record* model, Record* symbol) {
    Record* old = GetPatternModelSymbol(model);
    // Without this test, setting the same symbol again would unlink it, relink it and then put it
    // up for deletion.
    if (old == symbol) return;
    if (old != nullptr) RecRemoveMember(R_FIGURINE_TYPEMOTIF, old, model);
    if (symbol != nullptr) RecInsertMember(R_FIGURINE_TYPEMOTIF, symbol, model);
    // Tested only after the model has left the old symbol, as the model's own link would otherwise
    // still count as a use. A named symbol stays even when unused.
    if (old != nullptr && RecGetString(old, A_FIGURINE_NOM) == nullptr && IsSymbolDisposable(old))
        RecDeleteFIGURINE(old);
}

void BuildPatternTextSymbol(Record* model) {
    TextAttributes a = DefaultTextAttributes();
    // The alignment pair 2, 3 has to match the one given to the symbol's item below, or the stored
    // box would not fit the text as drawn. Angle and alignment are fixed here: the loop does not
    // read the model's entries for them.
    a.horizontal = 2;
    a.vertical = 3;
    a.angle = 0;
    // A code without an entry keeps the value from DefaultTextAttributes.
    for (int code : {FTextSize, FTextFont, FTextPrecision, FCharExpansion, FCharSpacing, FTextPath})
        if (Record* e = FindPatternModelEntry(model, code))
            SetTextAttributeByCode(a, code, RecGetInt(e, A_EFFTYPEMOTIF_VALINT),
                                   RecGetDouble(e, A_EFFTYPEMOTIF_VALFLOAT));
    const char16_t* text = RecGetString(model, A_TYPEMOTIF_TEXTE);
    // A model without text still gets a symbol, holding an empty text item.
    if (text == nullptr) text = u"";
    Record* symbol = RecCreateFIGURINE();
    ItemPlace place{symbol, nullptr, nullptr};
    AddItemAttribute(place, kItemTextOrientation, 0, 0);
    AddItemAttribute(place, kItemTextHeight, 0, a.size);
    AddItemAttribute(place, kItemTextAlignment, 2, 3);
    AddTextItem(place, 0, 0, text);
    StoreSymbolBox(symbol, TextBoundingBox(Point{0, 0}, text, a));
    // The new symbol is given no name here, which lets a later call drop it when it is replaced in
    // turn.
    SetPatternModelSymbol(model, symbol);
}

namespace {

// The pattern graphics of the model not kept only for erasing, with their patterns, taken
// aside: rebuilding makes copies.
std::vector<Record*> LiveGraphicsOf(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete) out.push_back(g);
    });
    return out;
}

std::vector<Record*> ModelLinks(Record* model) {
    std::vector<Record*> links;
    ForEachMember(R_TYPEMOTIF_MOTIF, model, [&](Record* p) {
        Record* link = RecGetOwner(R_ARC_MOTIF, p);
        // Only neighbouring repeats are dropped: patterns on links A, A, B, A give A, B, A, so the
        // work done for a link must bear being repeated.
        if (link != nullptr && (links.empty() || links.back() != link)) links.push_back(link);
    });
    return links;
}

} // namespace

void RebuildModelLinkShapes(Record* model) {
    for (Record* link : ModelLinks(model))
        for (Record* g : LiveGraphicsOf(GetObjectCommonRecord(link)))
            RebuildLinkShape(g);
}

void RebuildModelPatterns(Record* model, bool drawModeChanged) {
    ForEachMember(R_TYPEMOTIF_MOTIF, model, [&](Record* p) {
        for (Record* g : LiveGraphicsOf(GetObjectCommonRecord(p)))
            RebuildPatternGraphic(p, RecGetOwner(R_ESPACE_OBJGRAPH, g));
    });
    // A discontinuous model needs its link shapes redone whatever drawModeChanged says; returning
    // here avoids doing them a second time below.
    if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS) {
        RebuildModelLinkShapes(model);
        return;
    }
    for (Record* link : ModelLinks(model))
        for (Record* g : LiveGraphicsOf(GetObjectCommonRecord(link)))
            if (GetGraphicStatus(g) == kGraphicDisplayed)
                RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    if (drawModeChanged) RebuildModelLinkShapes(model);
}

void RemoveFirstDirectEntry(Record* common, int code) {
    for (Record* g : LiveGraphicsOf(common)) {
        Record* found = nullptr;
        ForEachMember(R_OBJGRAPH_EFFDIR, g, [&](Record* e) {
            if (found != nullptr || RecGetInt(e, A_EFFDIR_TYPEEFF) != code) return;
            // An entry owned by an EFFCLASSE or EFFVAR record did not come from the object itself
            // and is passed over, even if it is the first of the code.
            if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr ||
                RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr)
                return;
            const int state = RecGetInt(e, A_EFFDIR_ETAT);
            if (state == kEntryInForce || state == kEntryPending) found = e;
        });
        // Removal waits until the walk is over, so the chain is not changed while it is being
        // followed.
        if (found != nullptr) RemoveAppliedEffect(found);
    }
}

void GiveModelColoursToPatterns(Record* model) {
    ForEachMember(R_TYPEMOTIF_MOTIF, model, [&](Record* p) {
        Record* common = GetObjectCommonRecord(p);
        // With an FLineColor entry of 5 and no FFillColor entry, each pattern gets line colour 5
        // and loses its own first fill entry on its live graphics.
        for (int code : {FLineColor, FMarkerColor, FFillColor, FTextColor}) {
            if (Record* e = FindPatternModelEntry(model, code)) {
                EffectValue value;
                value.i = RecGetInt(e, A_EFFTYPEMOTIF_VALINT);
                SetObjectGraphicEffect(common, code, kEffectInt, value);
            } else {
                RemoveFirstDirectEntry(common, code);
            }
        }
    });
}

} // namespace vesk
