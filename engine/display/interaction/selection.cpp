/*
 * Keeps selection as mark records, each tied to a graphic and its space, and lets the display act
 * on their statuses. Selecting an object goes from its common record to its graphics, and each one
 * gets a mark or has a pending removal cancelled; unselecting takes the same path to
 * UnselectGraphic. Both then pass highlighting on when the selection style asks for it. One shared
 * pointer remembers the current selection space and must be cleared through ForgetSelectionSpace
 * before that space goes.
 */
#include "display/interaction/selection.h"

#include "display/render/link_graphics.h"
#include "graph/delete/unselect_graphic.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kSelectedEvent = 257;
constexpr int kSelectionStyle = 1234;
// A style of 3 has this bit set and highlights; a style of 1 does not.
constexpr int kHighlightWithSelection = 2; // bit of the selection style

Record* g_selectionSpace = nullptr;

bool HighlightsWithSelection() {
    return (DefaultInt(kSelectionStyle) & kHighlightWithSelection) != 0;
}

// Takes either record of an object, as UnselectSpace passes common records while other callers may
// hold the specific one.
Record* CommonOf(Record* object) {
    return object->tag == T_OBJAPP ? object : GetObjectCommonRecord(object);
}

// Every graphic of the object in the space (any space when null) that is not being erased.
template <class Fn> void ForEachLiveGraphic(Record* common, Record* space, Fn fn) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (GetGraphicStatus(g) == kGraphicObsolete) return;
        if (space != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, g) != space) return;
        fn(g);
    });
}

} // namespace

bool IsSelectableKind(int tag) {
    switch (tag) {
    case T_NOEUD:
    case T_ARC:
    case T_DRAPEAU:
    case T_HABILLAGE:
    case T_HAMPE:
    case T_TRAITUNION:
    case T_INDIC:
        return true;
    default:
        return false;
    }
}

void SelectGraphic(Record* graphic, Record* object) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic);
    if (mark == nullptr) {
        mark = RecCreateSELECTGRAPH(graphic, space);
        RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionToDraw);
        // Only a displayed graphic has to be marked modified; in any other status it is left as it
        // stands. A link's dependants in the same space follow it.
        if (GetGraphicStatus(graphic) == kGraphicDisplayed) {
            RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
            if (object->tag == T_ARC && space != nullptr)
                MarkDependantGraphicsModified(object, space);
        }
    } else if (RecGetInt(mark, A_SELECTGRAPH_STATUT) == kSelectionRemoving) {
        // The mark was waiting to be erased, so it goes back to drawn and no new one is made.
        RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionDrawn);
    }
    // Posted even when the graphic already had its mark, so listeners may hear of the same
    // selection twice.
    if (space != nullptr && space != GetDefaultSpace() && IsEventClassEnabled(kSelectedEvent)) {
        const FEventParameter params[] = {EventMarker(), EventObject(object), EventObject(space)};
        PostEngineEvent(space, kSelectedEvent, params);
    }
}

void SelectObjectGraphics(Record* object, Record* space) {
    Record* common = CommonOf(object);
    if (common == nullptr) return;
    Record* specific = GetObjectSpecificRecord(common);
    if (specific != nullptr && IsSelectable(common)) {
        if (space != nullptr) {
            if (Record* g = FindObjectGraphic(common, space)) SelectGraphic(g, specific);
        } else {
            ForEachLiveGraphic(common, nullptr, [&](Record* g) { SelectGraphic(g, specific); });
        }
    }
    // Outside the test above: highlighting spreads even from an object that got no mark.
    if (HighlightsWithSelection()) PropagateHighlighting(common, 1);
}

void UnselectObjectGraphics(Record* object, Record* space) {
    Record* common = CommonOf(object);
    if (common == nullptr) return;
    Record* specific = GetObjectSpecificRecord(common);
    // Unlike selecting, unselecting goes on without a specific record and uses the object it was
    // given.
    if (specific == nullptr) specific = object;
    if (space != nullptr) {
        if (Record* g = FindObjectGraphic(common, space)) UnselectGraphic(g, specific);
    } else {
        ForEachLiveGraphic(common, nullptr, [&](Record* g) { UnselectGraphic(g, specific); });
    }
    if (HighlightsWithSelection()) PropagateHighlighting(common, 0);
}

void UnselectSpace(Record* space) {
    // Taking the next mark first: unselecting may delete the current one.
    ForEachMember(R_ESPACE_SELECTGRAPH, space, [&](Record* mark) {
        Record* g = RecGetOwner(R_OBJGRAPH_SELECTGRAPH, mark);
        if (g == nullptr || GetGraphicStatus(g) == kGraphicObsolete) return;
        if (Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g))
            UnselectObjectGraphics(common, space);
    });
}

Record* GetSelectionSpace() {
    return g_selectionSpace;
}

void SetSelectionSpace(Record* space) {
    g_selectionSpace = space;
}

void ForgetSelectionSpace(const Record* space) {
    // Null forgets whichever space is held; another space leaves the pointer alone.
    if (space == nullptr || space == g_selectionSpace) g_selectionSpace = nullptr;
}

} // namespace vesk
