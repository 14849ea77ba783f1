/*
 * Copies and deletes the graphic that shows an element in a space. Copying creates a record for
 * the same element, takes over position and box, then walks the two chains of effect entries with
 * a shared helper that filters entries and commits their states, and last handles labels and the
 * selection mark. Deleting removes the graphic and, depending on its type, the symbol built for
 * it.
 */
#include "display/render/graphic_object.h"

#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {

namespace {

// A copy has no pending change of its own: a pending entry counts as in force, a pending
// withdrawal as withdrawn, and other states pass unchanged.
int CommittedState(int state) {
    if (state == kEntryPending) return kEntryInForce;
    if (state == kEntryPendingWithdraw) return kEntryWithdrawn;
    return state;
}

// Copies the entries of one chain, oldest first, each to the front, so the order is kept.
template <class CopyOne>
void CopyEntries(int rel, int stateAttr, int filterRel, int groupRel, Record* source, int mode,
                 CopyOne copyOne) {
    // The walk ends at the source itself, because the chain leads back to its owner; the null test
    // covers an empty result.
    for (Record* e = RecLastMember(rel, source); e != nullptr && e != source;
         e = RecPrevMember(rel, e)) {
        if (RecGetInt(e, stateAttr) == kEntryPendingRemoval) continue;
        Record* filter = RecGetOwner(filterRel, e);
        Record* group = RecGetOwner(groupRel, e);
        // Entries tied to a filter or group record are left out unless the copy is full.
        if (mode != kGraphicCopyFull && (filter != nullptr || group != nullptr)) continue;
        Record* copy = copyOne(e);
        RecSetAttribute(copy, stateAttr, CommittedState(RecGetInt(e, stateAttr)));
        // The copy joins the same filter or group as its source. An entry that has both is
        // attached to the filter alone.
        if (filter != nullptr)
            RecInsertMember(filterRel, filter, copy);
        else if (group != nullptr)
            RecInsertMember(groupRel, group, copy);
    }
}

} // namespace

Record* CreateGraphicObject(Record* graphic, Record* space, int mode) {
    Record* element = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    Record* copy = RecCreateOBJGRAPH(element, space);
    RecSetInt(copy, A_OBJGRAPH_TYPEGRAPH, RecGetInt(element, A_OBJAPP_TYPEAPP));
    // The source's new position goes into both pairs, so the copy starts with no difference
    // between them: X 10 and NEWX 25 become 25 and 25.
    const double x = RecGetDouble(graphic, A_OBJGRAPH_NEWX);
    const double y = RecGetDouble(graphic, A_OBJGRAPH_NEWY);
    RecSetDouble(copy, A_OBJGRAPH_X, x);
    RecSetDouble(copy, A_OBJGRAPH_NEWX, x);
    RecSetDouble(copy, A_OBJGRAPH_Y, y);
    RecSetDouble(copy, A_OBJGRAPH_NEWY, y);
    // Must precede the loop below, which reads the box and contour coefficient from the source.
    SettleGraphicShape(graphic);
    for (int a : {A_OBJGRAPH_XMIN, A_OBJGRAPH_XMAX, A_OBJGRAPH_YMIN, A_OBJGRAPH_YMAX,
                  A_OBJGRAPH_COEFCONTOUR})
        RecSetDouble(copy, a, RecGetDouble(graphic, a));
    RecSetInt(copy, A_OBJGRAPH_STATUT, kGraphicNew);

    CopyEntries(R_OBJGRAPH_EFFDIR, A_EFFDIR_ETAT, R_EFFVAR_EFFDIR, R_EFFCLASSE_EFFDIR, graphic,
                mode, [&](Record* e) {
                    Record* c = RecCreateEFFDIR(copy);
                    RecSetInt(c, A_EFFDIR_TYPEEFF, RecGetInt(e, A_EFFDIR_TYPEEFF));
                    RecSetInt(c, A_EFFDIR_VALINT, RecGetInt(e, A_EFFDIR_VALINT));
                    RecSetDouble(c, A_EFFDIR_VALFLOAT, RecGetDouble(e, A_EFFDIR_VALFLOAT));
                    // Symbol and model are shared, not duplicated: the new entry becomes one more
                    // member of the same owner.
                    if (Record* symbol = RecGetOwner(R_FIGURINE_EFFDIR, e))
                        RecInsertMember(R_FIGURINE_EFFDIR, symbol, c);
                    if (Record* model = RecGetOwner(R_TYPEMOTIF_EFFDIR, e))
                        RecInsertMember(R_TYPEMOTIF_EFFDIR, model, c);
                    return c;
                });
    CopyEntries(R_OBJGRAPH_EFFSSFIG, A_EFFSSFIG_ETAT, R_EFFVAR_EFFSSFIG, R_EFFCLASSE_EFFSSFIG,
                graphic, mode, [&](Record* e) {
                    Record* c = RecCreateEFFSSFIG(copy);
                    const char16_t* symbol = RecGetString(e, A_EFFSSFIG_NOMFIG);
                    const char16_t* sub = RecGetString(e, A_EFFSSFIG_NOMSSFIG);
                    // A missing name is stored as an empty string.
                    RecSetString(c, A_EFFSSFIG_NOMFIG, symbol ? symbol : u"");
                    RecSetString(c, A_EFFSSFIG_NOMSSFIG, sub ? sub : u"");
                    RecSetInt(c, A_EFFSSFIG_TYPEEFF, RecGetInt(e, A_EFFSSFIG_TYPEEFF));
                    RecSetInt(c, A_EFFSSFIG_VALINT, RecGetInt(e, A_EFFSSFIG_VALINT));
                    RecSetDouble(c, A_EFFSSFIG_VALFLOAT, RecGetDouble(e, A_EFFSSFIG_VALFLOAT));
                    return c;
                });

    if (mode == kGraphicCopyFull) {
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* l) {
            // Labels already waiting for deletion are not carried over.
            if (RecGetInt(l, A_TEXTEGRAPH_STATUT) != kLabelDelete) CreateLabelGraphic(l, copy);
        });
    }
    // The mode is not tested here, so a selected graphic gives a selected copy in partial mode
    // too. The new mark starts as still to be drawn, whatever the status of the source's mark, and
    // one being removed is skipped.
    Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic);
    if (mark != nullptr && RecGetInt(mark, A_SELECTGRAPH_STATUT) != kSelectionRemoving) {
        Record* m = RecCreateSELECTGRAPH(copy, space);
        RecSetInt(m, A_SELECTGRAPH_STATUT, kSelectionToDraw);
    }
    return copy;
}

void DeleteGraphicObject(Record* graphic) {
    // Fetched first, since the way from the graphic to its symbol is gone once the graphic is
    // deleted.
    Record* symbol = BuiltGraphicSymbol(graphic);
    bool dropSymbol = false;
    switch (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH)) {
    case T_ARC:
    case T_MOTIF:
    case T_INDIC:
    case T_HAMPE:
    case T_TRAITUNION:
        dropSymbol = symbol != nullptr;
        break;
    case T_POINTOBJET:
        // True when the graphic is the first member and the next step leads back to the symbol,
        // that is, when it is the sole member. Other types keep their symbol.
        dropSymbol = symbol != nullptr && RecFirstMember(R_FIGURINE_OBJGRAPH, symbol) == graphic &&
                     RecNextMember(R_FIGURINE_OBJGRAPH, graphic) == symbol;
        break;
    default:
        break;
    }
    // The graphic goes before its symbol, so the symbol is not deleted while this graphic still
    // belongs to it.
    RecDeleteOBJGRAPH(graphic);
    if (dropSymbol) RecDeleteFIGURINE(symbol);
}

} // namespace vesk
