/*
 * Removes the selection mark of a graphic in the way its display status demands, then tells the
 * graphic's space. A mark that has been drawn is not deleted but set to kSelectionRemoving, so
 * that it can still be erased. The event is posted whether or not a mark was found.
 */
#include "graph/delete/unselect_graphic.h"

#include "display/render/link_graphics.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kSelectionEvent = 258;

} // namespace

void UnselectGraphic(Record* graphic, Record* element) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    if (Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic)) {
        // An obsolete graphic matches none of the branches below, so its mark is left as it is
        // unless it was never drawn.
        const int status = GetGraphicStatus(graphic);
        if (RecGetInt(mark, A_SELECTGRAPH_STATUT) == kSelectionToDraw) {
            RecDeleteSELECTGRAPH(mark);
        } else if (status == kGraphicDisplayed) {
            RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionRemoving);
            // A displayed graphic has to become modified as well. One already hidden or modified
            // keeps its status, and only its mark changes.
            RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
            Record* object = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, graphic));
            // For a link, the graphics that depend on it in the same space are marked modified
            // too.
            if (object != nullptr && object->tag == T_ARC && space != nullptr)
                MarkDependantGraphicsModified(object, space);
        } else if (status == kGraphicHidden || status == kGraphicModified) {
            RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionRemoving);
        } else if (status != kGraphicObsolete) {
            RecDeleteSELECTGRAPH(mark);
        }
    }
    if (space != nullptr && space != GetDefaultSpace() && IsEventClassEnabled(kSelectionEvent)) {
        const FEventParameter params[] = {EventMarker(), EventObject(element), EventObject(space)};
        PostEngineEvent(space, kSelectionEvent, params);
    }
}

} // namespace vesk
