/*
 * Builds the copy of an object's common record in a net together with what hangs on it; the record
 * specific to the object's kind is left to the caller. DuplicateCommonRecord creates the record
 * first, then fills in user data, attribute entries, groups, properties and finally graphics. The
 * copied label texts pass from CopyProperties to CopyGraphics through a map keyed by source text,
 * so the graphics must come after the properties. Properties, groups, filters and named symbols
 * are shared with the source, not copied.
 */
#include "graph/duplicate/duplicate_common.h"

#include <map>
#include <vector>

#include "display/render/graphic_object.h"
#include "graph/context_services.h"
#include "graph/create/node_create.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/store.h"

namespace vesk {
namespace {

// Values of A_UDATA_TYPEVAL, each naming the one attribute that holds the value. Data of another
// type is copied with its name and type but no value.
constexpr int kUserInt = 1;
constexpr int kUserDouble = 2;
constexpr int kUserString = 3;
constexpr int kUserPointer = 6;

// A chain's members, oldest first: copies made in this order and put in front keep it.
std::vector<Record*> OldestFirst(int rel, Record* owner) {
    // Collected before the caller creates anything, so new members cannot disturb the walk. A
    // chain C, B, A is returned as A, B, C; putting each copy in front rebuilds C, B, A.
    std::vector<Record*> out;
    ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
    return {out.rbegin(), out.rend()};
}

void CopyUserData(Record* source, Record* copy) {
    for (Record* d : OldestFirst(R_OBJAPP_UDATA, source)) {
        Record* c = RecCreateUDATA(copy);
        CopyAttributes(d, c, {A_UDATA_NOM, A_UDATA_TYPEVAL});
        switch (RecGetInt(d, A_UDATA_TYPEVAL)) {
        case kUserInt:
            CopyAttributes(d, c, {A_UDATA_VALINT});
            break;
        case kUserDouble:
            CopyAttributes(d, c, {A_UDATA_VALFLOAT});
            break;
        case kUserString:
            CopyAttributes(d, c, {A_UDATA_VALSTR});
            break;
        case kUserPointer:
            CopyAttributes(d, c, {A_UDATA_VALPTR});
            break;
        default:
            break;
        }
    }
}

void CopyOwnEntries(Record* source, Record* copy, int mode) {
    for (Record* e : OldestFirst(R_OBJAPP_EFFOBJAPP, source)) {
        Record* filter = RecGetOwner(R_EFFVAR_EFFOBJAPP, e);
        if (mode == kDuplicateReduced && filter != nullptr) continue;
        Record* c = RecCreateEFFOBJAPP(copy);
        CopyAttributes(e, c, {A_EFFOBJAPP_TYPEEFF, A_EFFOBJAPP_VAL});
        // The copied entry joins the same filter as its source, so it still counts as set by that
        // filter.
        if (filter != nullptr) RecInsertMember(R_EFFVAR_EFFOBJAPP, filter, c);
    }
}

// Each membership gets a new record that points to the same group. Trunks, the groups of type
// T_FAISCEAU, are passed over.
void CopyGroups(Record* source, Record* copy) {
    for (Record* m : OldestFirst(R_OBJAPP_ELTCLASSE, source)) {
        Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        if (group != nullptr && RecGetInt(group, A_CLASSE_TYPECL) != T_FAISCEAU)
            RecCreateELTCLASSE(copy, group);
    }
}

// Values and label texts; the copies of the texts by source text, for the labels.
void CopyProperties(Record* source, Record* copy, std::map<Record*, Record*>& texts) {
    // A value record has two owners, the object and the property; only the object changes for the
    // copy.
    for (Record* v : OldestFirst(R_OBJAPP_VALVAR, source))
        CopyAttributes(v, RecCreateVALVAR(copy, RecGetOwner(R_VARAPP_VALVAR, v)),
                       {A_VALVAR_VALINT, A_VALVAR_VALFLOAT, A_VALVAR_VALSTR});
    for (Record* t : OldestFirst(R_OBJAPP_TEXTEVAR, source)) {
        Record* c = RecCreateTEXTEVAR(copy, RecGetOwner(R_VARAPP_TEXTEVAR, t));
        CopyAttributes(t, c, {A_TEXTEVAR_VALEUR, A_TEXTEVAR_NOM, A_TEXTEVAR_DEPLACE});
        texts[t] = c;
    }
}

// Kinds whose symbol is built for each graphic: the copy's is built by its rebuild.
bool HasOwnSymbol(int kind) {
    return kind == T_ARC || kind == T_MOTIF || kind == T_INDIC || kind == T_HAMPE ||
           kind == T_TRAITUNION;
}

template <class Fn> void ForEachSpaceOfNet(Record* net, Fn fn) {
    // The walk ends on null or on coming back to the net itself. Links without a space are
    // skipped.
    for (Record* a = RecFirstMember(R_RESEAU_RESESP, net); a != nullptr && a != net;
         a = RecNextMember(R_RESEAU_RESESP, a))
        if (Record* space = RecGetOwner(R_ESPACE_RESESP, a)) fn(space);
}

// Without a source graphic in the default space the copy is drawn afresh; otherwise that graphic
// serves as the model for one new graphic in each space of the net.
void CopyGraphics(Record* source, Record* copy, Record* net, int mode,
                  const std::map<Record*, Record*>& texts) {
    const int kind = RecGetInt(source, A_OBJAPP_TYPEAPP);
    Record* model = FindObjectGraphic(source, GetDefaultSpace());
    if (model == nullptr) {
        // Drawn as a new object of its kind is.
        if (!HasOwnSymbol(kind)) {
            CreateObjectGraphics(copy, nullptr);
            ForEachMember(R_OBJAPP_OBJGRAPH, copy, [](Record* g) {
                if (Record* s = FindDisplayedSymbol(g)) RecInsertMember(R_FIGURINE_OBJGRAPH, s, g);
            });
        } else {
            CreateObjectGraphics(copy, nullptr);
        }
        return;
    }
    Record* symbol = nullptr;
    // A drawing with a named symbol shares it. One without a name gets a new symbol, built once
    // before the loop: in a net with three spaces, three graphics use that one symbol.
    if (kind == T_HABILLAGE) {
        symbol = GraphicSymbol(model);
        const char16_t* name = symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
        // A drawing made of its own items gets its own copy of them.
        if (symbol != nullptr && (name == nullptr || name[0] == 0))
            symbol = BuildDrawingGraphics(symbol);
    } else if (mode == kDuplicateFull && !HasOwnSymbol(kind)) {
        symbol = GraphicSymbol(model);
    }
    const int status = GetGraphicStatus(model);
    // Both hidden states of the model become the off-screen one on the copies.
    const bool hidden = status == kGraphicHidden || status == kGraphicHiddenOffScreen;
    ForEachSpaceOfNet(net, [&](Record* space) {
        Record* g = CreateGraphicObject(model, space, mode);
        // The new graphic is taken out of the source's chain and put under the copy, or it would
        // stay with the source.
        RecRemoveMember(R_OBJAPP_OBJGRAPH, source, g);
        RecInsertMember(R_OBJAPP_OBJGRAPH, copy, g);
        if (hidden) RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
        // The copied labels belong to the copied texts.
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [&](Record* label) {
            Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
            if (text == nullptr) return;
            // This changes the chain of the text, not the graphic's chain being walked. A label
            // whose text has no copy ends without a text.
            RecRemoveMember(R_TEXTEVAR_TEXTEGRAPH, text, label);
            if (auto it = texts.find(text); it != texts.end())
                RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, it->second, label);
        });
        if (HasOwnSymbol(kind)) return;
        // The symbol chosen above wins; when there is none, as in the reduced mode for kinds other
        // than drawings, the displayed symbol is looked up for each graphic.
        Record* s = symbol != nullptr ? symbol : FindDisplayedSymbol(g);
        if (s != nullptr) RecInsertMember(R_FIGURINE_OBJGRAPH, s, g);
    });
}

} // namespace

void CopyAttributes(const Record* from, Record* to, std::initializer_list<int> attributes) {
    for (int a : attributes)
        RecCopyAttribute(from, to, a);
}

// The caller must record the link from source to copy itself. For a flag, the carrier's copy has
// to be recorded beforehand, or the flag's copy is left without a parent.
Record* DuplicateCommonRecord(Record* source, Record* net, int mode) {
    Record* copy = RecCreateOBJAPP(net);
    CopyAttributes(source, copy,
                   {A_OBJAPP_TYPEAPP, A_OBJAPP_X, A_OBJAPP_Y, A_OBJAPP_NUM, A_OBJAPP_PRIOR,
                    A_OBJAPP_DETEC, A_OBJAPP_VISIB, A_OBJAPP_EVID, A_OBJAPP_MASQUEETAT});
    const char16_t* name = RecGetString(source, A_OBJAPP_NOM);
    RecSetString(copy, A_OBJAPP_NOM, name != nullptr ? name : u"");
    CopyUserData(source, copy);
    CopyOwnEntries(source, copy, mode);
    const bool flag = RecGetInt(source, A_OBJAPP_TYPEAPP) == T_DRAPEAU;
    if (mode == kDuplicateFull || flag) CopyGroups(source, copy);
    std::map<Record*, Record*> texts;
    if (mode == kDuplicateFull) CopyProperties(source, copy, texts);
    if (flag)
        if (Record* carrier = RecGetOwner(R_OBJAPP_OBJAPP, source))
            if (Record* carrierCopy = GetObjectCommonRecord(GetDuplicateOf(carrier)))
                RecInsertMember(R_OBJAPP_OBJAPP, carrierCopy, copy);
    // Comes last because it needs the copied texts and works on the filled record.
    CopyGraphics(source, copy, net, mode, texts);
    return copy;
}

} // namespace vesk
