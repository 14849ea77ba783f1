#include "graph/filter_services.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "graph/context_services.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kIntValue = 1;
constexpr int kDoubleValue = 2;

int EffectRelationOf(const Record* entry) {
    switch (entry->tag) {
    case T_CODE:
        return R_CODE_EFFVAR;
    case T_PLAGE:
        return R_PLAGE_EFFVAR;
    default:
        return R_VARDIR_EFFVAR;
    }
}

std::vector<Record*> EffectsOf(Record* entry) {
    std::vector<Record*> out;
    ForEachMember(EffectRelationOf(entry), entry, [&](Record* f) { out.push_back(f); });
    return out;
}

std::u16string_view Text(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

bool Selects(Record* entry, int type, Record* value) {
    if (entry->tag == T_CODE) {
        if (type == kIntValue)
            return RecGetInt(entry, A_CODE_VALINT) == RecGetInt(value, A_VALVAR_VALINT);
        if (type == kDoubleValue)
            return RecGetDouble(entry, A_CODE_VALFLOAT) == RecGetDouble(value, A_VALVAR_VALFLOAT);
        return Text(RecGetString(entry, A_CODE_VALSTR)) ==
               Text(RecGetString(value, A_VALVAR_VALSTR));
    }
    if (type == kIntValue) {
        const int v = RecGetInt(value, A_VALVAR_VALINT);
        return RecGetInt(entry, A_PLAGE_INFINT) <= v && v <= RecGetInt(entry, A_PLAGE_SUPINT);
    }
    if (type == kDoubleValue) {
        const double v = RecGetDouble(value, A_VALVAR_VALFLOAT);
        return RecGetDouble(entry, A_PLAGE_INFFLOAT) <= v &&
               v < RecGetDouble(entry, A_PLAGE_SUPFLOAT);
    }
    const std::u16string_view v = Text(RecGetString(value, A_VALVAR_VALSTR));
    return Text(RecGetString(entry, A_PLAGE_INFSTR)) <= v &&
           v <= Text(RecGetString(entry, A_PLAGE_SUPSTR));
}

Record* FilterOf(Record* property, int rel, int type) {
    Record* f = RecFirstMember(rel, property);
    return f != nullptr && f != property && f->tag == type ? f : nullptr;
}

// The entries of a graphic that one of the effects set, collected first.
template <class Fn>
void ForEachEntryOfEffects(Record* graphic, const std::vector<Record*>& effects, int rel,
                           int ownerRel, Fn fn) {
    std::vector<Record*> found;
    ForEachMember(rel, graphic, [&](Record* e) {
        if (std::ranges::find(effects, RecGetOwner(ownerRel, e)) != effects.end())
            found.push_back(e);
    });
    for (Record* e : found)
        fn(e);
}

// The state an entry takes when its effect goes inactive, by its graphic's status.
void DeactivateEntry(Record* entry, int stateAttr, Record* graphic) {
    switch (GetGraphicStatus(graphic)) {
    case kGraphicDisplayed:
        RecSetInt(entry, stateAttr, kEntryPendingWithdraw);
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
        break;
    case kGraphicHidden:
    case kGraphicModified:
        RecSetInt(entry, stateAttr, kEntryPendingWithdraw);
        break;
    case kGraphicObsolete:
        break;
    default:
        RecSetInt(entry, stateAttr, kEntryWithdrawn);
        break;
    }
}

void GiveSymbolInForce(Record* graphic) {
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    if (common == nullptr) return;
    Record* symbol = FindDisplayedSymbol(graphic);
    switch (RecGetInt(common, A_OBJAPP_TYPEAPP)) {
    case T_NOEUD:
        SetNodeGraphicSymbol(graphic, symbol);
        break;
    case T_DRAPEAU:
        SetFlagGraphicSymbol(graphic, symbol);
        break;
    case T_HABILLAGE:
        SetDrawingGraphicSymbol(graphic, symbol);
        break;
    default:
        break;
    }
}

bool IsGeometric(int code) {
    return code == FRotation || code == FSymmetry || code == FXYScaling || code == FXScaling ||
           code == FYScaling;
}

} // namespace

Record* FindSelectedFilterEntry(Record* property, Record* value) {
    const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
    switch (RecGetInt(property, A_VARAPP_MODEVAR)) {
    case F_DISCRETE:
        if (Record* filter = FilterOf(property, R_VARAPP_VARCODEE, T_VARCODEE))
            for (Record* c = RecFirstMember(R_VARCODEE_CODE, filter); c != nullptr && c != filter;
                 c = RecNextMember(R_VARCODEE_CODE, c))
                if (Selects(c, type, value)) return c;
        return nullptr;
    case F_BOUNDED:
        if (Record* filter = FilterOf(property, R_VARAPP_VARBORNEE, T_VARBORNEE))
            for (Record* r = RecFirstMember(R_VARBORNEE_PLAGE, filter); r != nullptr && r != filter;
                 r = RecNextMember(R_VARBORNEE_PLAGE, r))
                if (Selects(r, type, value)) return r;
        return nullptr;
    case F_DIRECT:
        return FilterOf(property, R_VARAPP_VARDIR, T_VARDIR);
    default:
        return nullptr;
    }
}

void WithdrawFilterEntryFromObject(Record* entry, Record* common) {
    const std::vector<Record*> effects = EffectsOf(entry);
    if (effects.empty()) return;
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) { graphics.push_back(g); });
    for (Record* g : graphics) {
        ForEachEntryOfEffects(g, effects, R_OBJGRAPH_EFFDIR, R_EFFVAR_EFFDIR,
                              [](Record* e) { RemoveAppliedEffect(e); });
        ForEachEntryOfEffects(g, effects, R_OBJGRAPH_EFFSSFIG, R_EFFVAR_EFFSSFIG,
                              [](Record* e) { DeleteSubsymbolEffectOfGraphic(e); });
    }
    for (Record* f : effects)
        RemoveFilterAttributeValues(f, common);
    // A link's slave patterns took their colours from the entry's line colour.
    if (std::ranges::any_of(effects,
                            [](Record* f) { return RecGetInt(f, A_EFFVAR_TYPEEFF) == FLineColor; }))
        RecolourSlavePatterns(common);
}

void DeactivateFilterEffect(Record* filterEffect) {
    const int code = RecGetInt(filterEffect, A_EFFVAR_TYPEEFF);
    Record* model = code == FPatternModel ? RecGetOwner(R_TYPEMOTIF_EFFVAR, filterEffect) : nullptr;
    ForEachMember(R_EFFVAR_EFFDIR, filterEffect, [&](Record* e) {
        if (e->tag == T_EFFSSFIG) {
            if (Record* g = RecGetOwner(R_OBJGRAPH_EFFSSFIG, e))
                DeactivateEntry(e, A_EFFSSFIG_ETAT, g);
            return;
        }
        Record* g = RecGetOwner(R_OBJGRAPH_EFFDIR, e);
        if (g == nullptr || GetGraphicStatus(g) == kGraphicObsolete) return;
        if (code == FSymbol) {
            RecSetInt(e, A_EFFDIR_ETAT, kEntryWithdrawn);
            GiveSymbolInForce(g);
            return;
        }
        if (code == FPatternModel) {
            RecSetInt(e, A_EFFDIR_ETAT, kEntryWithdrawn);
            Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, g));
            if (model == nullptr || link == nullptr || link->tag != T_ARC) return;
            ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
                if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) DeletePatternCascade(p);
            });
            if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS) RebuildLinkShape(g);
            return;
        }
        DeactivateEntry(e, A_EFFDIR_ETAT, g);
        if (!IsGeometric(code)) return;
        const int kind = RecGetInt(RecGetOwner(R_OBJAPP_OBJGRAPH, g), A_OBJAPP_TYPEAPP);
        if (kind == T_NOEUD)
            RebuildNodeDependants(g);
        else if (kind == T_DRAPEAU)
            RebuildFlagDependants(g);
    });
    if (code == FDetectability || code == FVisibility || code == FHighlighting)
        ForEachMember(R_EFFVAR_EFFOBJAPP, filterEffect, [&](Record* v) {
            if (Record* object = RecGetOwner(R_OBJAPP_EFFOBJAPP, v))
                RestoreBehaviourValue(object, code, filterEffect);
        });
}

} // namespace vesk
