// FMovePort and FMoveLinkPoint: moving a port of an element, and one or all of a link's points.
#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/geometry.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPortMoved = 517;
constexpr int kLinkPointMoved = 1036;

// Both objects are static because rules keeps only a pointer to accepted, and the decoder receives
// a reference to rules. They are built on the first call and shared by later ones.
const AttrDecodeRules& PortMoveRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FMoveMode, FPositionOnLink, FDisplaySpace});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// The cast tests nothing itself: each caller has put the handle through CheckRecord or
// IsRecordOfType before coming here.
Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FMovePort(void* portHandle, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    // The list is decoded out here because va_start works only in the variadic function itself,
    // not inside the lambda, which then reads the finished list.
    const AttrList list = DecodeAttrListArgs(args, PortMoveRules());
    va_end(args);
    RunExport(u"FMovePort", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        if (!f.CheckRecord(T_POINTOBJET, portHandle, FERR_NO_SUCH_OBJECT)) return;
        if (!f.CheckCurrentNet()) return;
        Record* port = AsRecord(portHandle);
        Record* common = GetObjectCommonRecord(port);
        // The owner under R_OBJAPP_OBJAPP is the common record of the element carrying the port,
        // so one more step gives its specific record. A port without an owner yields null and
        // counts as not on a link.
        Record* element = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, common));
        const bool onLink = element != nullptr && element->tag == T_ARC;

        // The whole list is read and checked before anything is stored.
        int mode = F_RELATIVE;
        Record* space = GetDefaultSpace();
        bool placing = false;
        int segment = 0;
        double fraction = 0;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            switch (e.code) {
            case FMoveMode:
                // A bad mode does not end the loop; the Rejected test after it does. If the call
                // goes on regardless, any value but F_ABSOLUTE works as relative.
                mode = e.values[0].i;
                f.Check(mode == F_RELATIVE || mode == F_ABSOLUTE, FERR_POINT_MOVE_MODE);
                break;
            case FPositionOnLink:
                // A port of anything but a link has no place on a link to take.
                if (!f.Check(onLink, FERR_POSITION_ON_SEGMENT)) return;
                placing = true;
                segment = e.values[0].i;
                fraction = e.values[1].d;
                break;
            case FDisplaySpace:
                // A handle that is not a space is passed over, and the default space stays in use.
                if (IsRecordOfType(T_ESPACE, e.values[0].p)) space = AsRecord(e.values[0].p);
                break;
            default:
                break;
            }
        }
        if (f.Rejected()) return;
        // Both modes are reduced to an offset: with the port at x 30, an absolute 50 gives dx 20,
        // while a relative 50 gives dx 50.
        const double dx = mode == F_ABSOLUTE ? x - RecGetDouble(common, A_OBJAPP_X) : x;
        const double dy = mode == F_ABSOLUTE ? y - RecGetDouble(common, A_OBJAPP_Y) : y;
        // The path is the link's shape in the chosen space, so the space decides which segments
        // exist below. For other elements it is empty and goes unread.
        const std::vector<Point> path =
            onLink ? BuildLinkPolyline(element, space) : std::vector<Point>{};
        const int n = static_cast<int>(path.size());
        if (placing) {
            // Segment 0 asks for the middle one. A path of n points has segments 1 to n - 1: five
            // points give 5 / 2 = 2 out of four, and two points give 1. An empty or one-point path
            // leaves 0, which the next test turns away.
            if (segment == 0) segment = n / 2;
            // Checked or not, a segment the path lacks changes nothing.
            if (segment < 1 || n <= segment) {
                f.Check(false, FERR_NO_SUCH_LINK_SEGMENT);
                return;
            }
        } else if (onLink) {
            // Without a placement the port must still land on its link, so the target is looked up
            // on the path first. Only whether a segment was found matters here; the position
            // written to at is not used.
            const Point target{RecGetDouble(common, A_OBJAPP_X) + dx,
                               RecGetDouble(common, A_OBJAPP_Y) + dy};
            double at = 0;
            if (FindSegmentAtPoint(target.x, target.y, path, at) < 1) {
                f.Check(false, FERR_POINT_NOT_ON_LINK);
                return;
            }
        }
        // Journalled only after the last test that can end the call, so a refused move leaves no
        // entry.
        f.Journal({JournalObject(portHandle), JournalDouble(x), JournalDouble(y)}, &list);

        // Opened before the first write: if something throws before Commit, the destructor of an
        // outermost session rolls the logged changes back.
        MoveSession session;
        // With a placement the segment and fraction decide the position and the offset is zero; x
        // and y then serve only the journal and the event.
        if (placing)
            MovePortGraphic(common, 0, 0, segment, fraction);
        else
            MovePortGraphic(common, dx, dy);
        // Built before Commit, so that running out of memory here still undoes the move.
        std::vector<FEventParameter> params{EventMarker(),  EventObject(port),   EventDouble(x),
                                            EventDouble(y), EventInt(FMoveMode), EventInt(mode)};
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            // The event repeats the caller's own values: a segment given as 0 is reported as 0,
            // not as the middle segment worked out above.
            if (e.code == FPositionOnLink) {
                params.push_back(EventInt(FPositionOnLink));
                params.push_back(EventInt(e.values[0].i));
                params.push_back(EventDouble(e.values[1].d));
            } else if (e.code == FDisplaySpace) {
                params.push_back(EventInt(FDisplaySpace));
                params.push_back(EventObject(const_cast<void*>(e.values[0].p)));
            }
        }
        session.Commit();
        // Commit throws when a rebuild fails, so the event is posted only for a move that stands.
        if (IsEventClassEnabled(kPortMoved))
            PostEngineEvent(GetObjectNetForEvents(port), kPortMoved, params);
    });
}

extern "C" VESK_API void FMoveLinkPoint(void* linkHandle, int number, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveLinkPoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return;
        Record* link = AsRecord(linkHandle);
        // Both tests read the link's records, so they are skipped when checking is off; the null
        // test on the point further down then covers a bad number.
        if (f.Checking()) {
            f.Check(RecGetOwner(R_TRONCON_ARC, link) == nullptr, FERR_SUBLINK);
            f.Check(number == -1 || (number >= 1 && number <= RecGetInt(link, A_ARC_NBPOINTS)),
                    FERR_LINK_POINT_SEQUENCE);
        }
        if (f.Rejected()) return;
        f.Journal(
            {JournalObject(linkHandle), JournalInt(number), JournalDouble(x), JournalDouble(y)},
            &list);
        const int mode = LeadingMoveMode(list, F_RELATIVE);
        Record* point = number >= 1 ? GetLinkPoint(link, number) : nullptr;
        // Unchecked, a point the link lacks changes nothing.
        if (number != -1 && point == nullptr) return;

        // Moved by hand, the link no longer follows the element it was bound to.
        UnbindObject(GetObjectCommonRecord(link));
        MoveSession session;
        // For -1, x and y are handed on unchanged and the mode is not consulted, though the event
        // still reports it.
        if (number == -1) {
            TranslateLinkPoints(link, x, y);
        } else {
            const bool absolute = mode == F_ABSOLUTE;
            // Each coordinate's old value is logged before the write, so a failure between the two
            // restores both. A relative 10 on a point at 40 stores 50.
            MoveSetDouble(point, A_POINTARC_X,
                          absolute ? x : RecGetDouble(point, A_POINTARC_X) + x);
            MoveSetDouble(point, A_POINTARC_Y,
                          absolute ? y : RecGetDouble(point, A_POINTARC_Y) + y);
        }
        // Inside the session this only queues the link; the rebuild runs at Commit, when both
        // coordinates are in place.
        QueueLinkRebuild(link);
        // Queued rather than posted: the outermost Commit sends it after the rebuilds, and a
        // rollback drops it.
        QueueMoveEvent(GetObjectNetForEvents(link), kLinkPointMoved,
                       {EventMarker(), EventObject(link), EventInt(number), EventDouble(x),
                        EventDouble(y), EventInt(FMoveMode), EventInt(mode)});
        session.Commit();
    });
}
