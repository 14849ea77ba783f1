// FPrint: a space's contents printed through the window device on the printer's context, on one
// page or on a grid of pages, with every size, status and box the job changes given back.
#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

#include "display/devices/printer/print_job.h"
#include "display/interaction/draw_queue.h"
#include "display/render/background_images.h"
#include "display/spaces/space_slots.h"
#include "display/spaces/spaces.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/transform.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Corners of the print area a drawing can be placed at: tens give the side, units the edge.
constexpr int kLeft = 1, kCentre = 2, kRight = 3;
// A position of 12 is thus the top left corner and 34 the bottom right one.
constexpr int kTop = 2, kBottom = 4;

struct PlacedDrawing {
    int position;
    void* drawing;
};

// Without a rectangle, Print takes the area from the window of the space's slot.
struct PrintRequest {
    bool rectangle = false;
    PrintArea area;
    std::u16string title;
    std::vector<PlacedDrawing> placed;
};

// The codes are read by hand: 1231 carries a position and a drawing, a form no other list has.
PrintRequest ReadPrintList(va_list args) {
    // Arguments must be taken in the order and with the exact types the caller passed, or the
    // codes after them are misread. The list ends at code 0 or after kMaxAttrEntries codes; an
    // unknown code takes no argument with it.
    PrintRequest r;
    for (int code = va_arg(args, int), n = 0; code != 0 && n < kMaxAttrEntries;
         code = va_arg(args, int), ++n) {
        if (code == FRectangle) {
            r.rectangle = true;
            r.area.x0 = va_arg(args, double);
            r.area.x1 = va_arg(args, double);
            r.area.y0 = va_arg(args, double);
            r.area.y1 = va_arg(args, double);
        } else if (code == FTitle) {
            const FChar* title = va_arg(args, const FChar*);
            r.title = title != nullptr ? title : u"";
        } else if (code == FPrintDrawing) {
            const int position = va_arg(args, int);
            r.placed.push_back({position, va_arg(args, void*)});
        }
    }
    return r;
}

// A null container accepts every element. One that is neither a net nor a subnet accepts none.
bool IsElementOfNetOrSubnet(Record* common, Record* container) {
    if (container == nullptr) return true;
    if (container->tag == T_RESEAU) return RecGetOwner(R_RESEAU_OBJAPP, common) == container;
    if (container->tag == T_SOUSRESEAU) return IsObjectInSubnet(common, container) != 0;
    return false;
}

// What the job changes on one graphic, given back after it.
struct KeptGraphic {
    Record* graphic;
    int status;
    double box[4];
};

// The shape is settled before the box is read, so that the box kept is the settled one.
KeptGraphic Keep(Record* g) {
    SettleGraphicShape(g);
    return {g,
            RecGetInt(g, A_OBJGRAPH_STATUT),
            {RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_XMAX),
             RecGetDouble(g, A_OBJGRAPH_YMIN), RecGetDouble(g, A_OBJGRAPH_YMAX)}};
}

void GiveBack(const KeptGraphic& k) {
    RecSetInt(k.graphic, A_OBJGRAPH_STATUT, k.status);
    RecSetDouble(k.graphic, A_OBJGRAPH_XMIN, k.box[0]);
    RecSetDouble(k.graphic, A_OBJGRAPH_XMAX, k.box[1]);
    RecSetDouble(k.graphic, A_OBJGRAPH_YMIN, k.box[2]);
    RecSetDouble(k.graphic, A_OBJGRAPH_YMAX, k.box[3]);
}

// The graphics of the space that are on screen (or about to be when the space is not shown),
// of the net or subnet when one is given.
std::vector<Record*> CollectPrinted(Record* space, Record* container) {
    // One window with a nonzero A_NUMFEN_SSWIN is enough for the space to count as shown.
    bool shown = false;
    ForEachMember(R_ESPACE_NUMFEN, space,
                  [&](Record* w) { shown = shown || RecGetInt(w, A_NUMFEN_SSWIN) != 0; });
    std::vector<Record*> out;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        // A graphic without an owning element is left out, even when no container is given.
        Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
        if (common == nullptr || !IsElementOfNetOrSubnet(common, container)) return;
        const int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        // This reads the statuses as they stood before the job, so it has to run before Print sets
        // them to kGraphicNew.
        const bool printed = shown ? status == kGraphicDisplayed || status == kGraphicRefreshed
                                   : status == kGraphicNew;
        if (printed) out.push_back(g);
    });
    return out;
}

// Moves the drawing so that its symbol's box sits at the corner of the area; a position that
// names no corner leaves it where it is.
void PlaceDrawing(Record* graphic, Record* common, int position, const PrintArea& r) {
    const Box b = GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    // Both digits must be known before anything moves: 13 has a valid side but no valid edge, and
    // the drawing stays in place. For the centre, an area from 0 to 100 and a box from 10 to 30
    // give dx = (100 - 10 - 30) / 2 = 30, which puts the box at 40 to 60.
    const int side = position / 10, edge = position % 10;
    double dx = 0, dy = 0;
    if (side == kLeft)
        dx = r.x0 - b.xmin;
    else if (side == kCentre)
        dx = ((r.x1 + r.x0) - b.xmin - b.xmax) / 2;
    else if (side == kRight)
        dx = r.x1 - b.xmax;
    else
        return;
    if (edge == kTop)
        dy = r.y1 - b.ymax;
    else if (edge == kBottom)
        dy = r.y0 - b.ymin;
    else
        return;
    MoveDrawingGraphic(common, dx, dy);
}

// The space's sizes that printing on paper changes for the job.
struct SpaceSizes {
    double textSize, symbolSize, zoomP, zoomL;
    int zoomE;
};

SpaceSizes KeepSizes(Record* s) {
    return {RecGetDouble(s, A_ESPACE_TAILLETEXTE), RecGetDouble(s, A_ESPACE_TAILLEFIG),
            RecGetDouble(s, A_ESPACE_ZOOMP), RecGetDouble(s, A_ESPACE_ZOOML),
            RecGetInt(s, A_ESPACE_ZOOME)};
}

// The rebuild works from each graphic's element and reads the space's sizes, so those must be set
// beforehand.
void RebuildAll(const std::vector<Record*>& graphics, Record* space) {
    for (Record* g : graphics)
        RebuildScaledGraphics(RecGetOwner(R_OBJAPP_OBJGRAPH, g), space);
}

// Checks that there is something to print, starts the job, changes statuses and sizes, fills the
// draw queue, draws it once for each page and then undoes the changes in the space. The early
// returns all come before the first change, so they need no undoing.
void Print(Record* space, Record* container, bool dialog, PrintRequest& request, CallFrame& f) {
    const SpaceSlot* slot = SlotOfSpace(space);
    PrintArea r = request.area;
    if (!request.rectangle) {
        if (slot == nullptr) return;
        r = {slot->window[0], slot->window[1], slot->window[2], slot->window[3]};
    }
    // An empty area has nothing to print.
    if (!(r.x1 > r.x0) || !(r.y1 > r.y0)) return;
    const std::vector<Record*> printed = CollectPrinted(space, container);
    if (printed.empty()) return;
    PrintPages pages;
    // The job may enlarge r to the paper's proportions or to whole sheets; the placing of drawings
    // and the page loop below rely on that enlarged area.
    if (!BeginPrintJob(space, dialog, r, pages)) return;

    std::vector<KeptGraphic> kept;
    kept.reserve(printed.size());
    for (Record* g : printed) {
        // The old status must be copied before the next line overwrites it.
        kept.push_back(Keep(g));
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
    }
    const SpaceSizes sizes = KeepSizes(space);
    const double paper = RecGetDouble(space, A_ESPACE_ECHELLEPAPIER);
    // A paper scale of 0 means no fixed scale, and the paper sizes are then taken as they are.
    // With a scale of 10 units per centimetre, a paper text size of 0.3 becomes 3 world units.
    const double factor = paper != 0 ? paper : 1.0;
    const double paperText = RecGetDouble(space, A_ESPACE_ECHELLEPAPIERTEXTE);
    const double paperSymbols = RecGetDouble(space, A_ESPACE_ECHELLEPAPIERFIG);
    if (paperText != 0) RecSetDouble(space, A_ESPACE_TAILLETEXTE, paperText * factor);
    // The zooms are neutralised so that they do not multiply the paper size again. The graphics
    // are rebuilt only once all the values are in place.
    if (paperSymbols != 0) {
        RecSetDouble(space, A_ESPACE_TAILLEFIG, paperSymbols * factor);
        RecSetDouble(space, A_ESPACE_ZOOMP, 1.0);
        RecSetDouble(space, A_ESPACE_ZOOML, 1.0);
        RecSetInt(space, A_ESPACE_ZOOME, 0);
        RebuildAll(printed, space);
    }
    // Queued after the rebuild, so that the queue follows the sizes used on paper.
    for (Record* g : printed)
        QueueGraphicForDrawing(g);

    for (const PlacedDrawing& p : request.placed) {
        // The type is tested a second time so that the cast below is reached only by a real
        // drawing record, whatever Check answers.
        if (!f.Check(IsRecordOfType(T_HABILLAGE, p.drawing) && !IsObjectAbsent(p.drawing),
                     FERR_NO_SUCH_DRAWING) ||
            !IsRecordOfType(T_HABILLAGE, p.drawing))
            continue;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(p.drawing));
        Record* g = FindObjectGraphic(common, space);
        if (g == nullptr) {
            // A drawing that cannot be placed is reported and skipped; the others and the job
            // itself go on.
            f.Check(false, FERR_DRAWING_NOT_IN_SPACE);
            continue;
        }
        kept.push_back(Keep(g));
        QueueGraphicForDrawing(g);
        PlaceDrawing(g, common, p.position, r);
    }

    // Pages go from left to right and from the bottom row up. An area from 0 to 30 on sheets 10
    // wide gives 0 to 10, 10 to 20 and 20 to 30; the min keeps rounding from carrying the last
    // page past the area. The queue has to last through all the pages, so it is cleared only after
    // the loop.
    for (int row = 0; row < pages.rows; ++row)
        for (int column = 0; column < pages.columns; ++column) {
            PrintArea page;
            page.x0 = r.x0 + column * pages.width;
            page.x1 = std::min(r.x1, page.x0 + pages.width);
            page.y0 = r.y0 + row * pages.height;
            page.y1 = std::min(r.y1, page.y0 + pages.height);
            BeginPrintPage(request.title, page);
            DrawSpaceBackgroundImages(space);
            DrawQueuedGraphicsKeep(space);
            EndPrintPage();
        }

    // The text size is put back even when it was not changed, which is harmless; the symbol sizes
    // and zooms only when they were, because that also calls for a rebuild.
    RecSetDouble(space, A_ESPACE_TAILLETEXTE, sizes.textSize);
    if (paperSymbols != 0) {
        RecSetDouble(space, A_ESPACE_TAILLEFIG, sizes.symbolSize);
        RecSetDouble(space, A_ESPACE_ZOOMP, sizes.zoomP);
        RecSetDouble(space, A_ESPACE_ZOOML, sizes.zoomL);
        RecSetInt(space, A_ESPACE_ZOOME, sizes.zoomE);
        // The rebuild runs under the same status as the first one. The kept statuses and boxes are
        // written after it, so that nothing it does to them remains.
        for (Record* g : printed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
        RebuildAll(printed, space);
    }
    for (const KeptGraphic& k : kept)
        GiveBack(k);
    ClearDrawQueue();
    EndPrintJob(space);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FPrint(void* net, void* space, int dialog, ...) {
    va_list args;
    va_start(args, dialog);
    // va_start works only in the variadic function itself, so the whole list is read into a
    // request here, before the lambda and its checks run.
    PrintRequest request = ReadPrintList(args);
    va_end(args);
    RunExport(u"FPrint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!f.Check(net == nullptr || IsRecordOfType(T_RESEAU, net) ||
                         IsRecordOfType(T_SOUSRESEAU, net),
                     FERR_NO_SUCH_NETWORK_OR_SUBNETWORK))
            return;
        f.Journal({JournalObject(net), JournalObject(space), JournalInt(dialog)});
        // Tested again, so that the cast below only ever sees a space record.
        if (!IsRecordOfType(T_ESPACE, space)) return;
        // A null net becomes a null container, which prints the elements of every net in the
        // space.
        Record* container = IsRecordOfType(T_RESEAU, net) || IsRecordOfType(T_SOUSRESEAU, net)
                                ? static_cast<Record*>(net)
                                : nullptr;
        Print(static_cast<Record*>(space), container, dialog != 0, request, f);
    });
}
