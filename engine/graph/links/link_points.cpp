// FAddLinkPoint and FDeleteLinkPoint, and the point operations other edits share.
#include "graph/links/link_points.h"

#include <cstdarg>
#include <limits>

#include "graph/create/trunk_links.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLinkPointAdded = 1025;
constexpr int kLinkPointDeleted = 1033;

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// Both objects are static because the rules hold a pointer to the code set, which has to live as
// long as they do.
const AttrDecodeRules& AddPointRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FLinkPoint, FSegmentVisibility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// A link owned through R_TRONCON_ARC is a sublink; both exports reject it with FERR_SUBLINK when
// checks are on.
bool IsSublink(Record* link) {
    return RecGetOwner(R_TRONCON_ARC, link) != nullptr;
}

} // namespace

Record* GetLinkPoint(Record* link, int number) {
    return RecGetNthMember(R_ARC_POINTARC, number, link);
}

Record* AddLinkPoint(Record* link, int number, double x, double y, int mode) {
    Record* point = RecCreatePOINTARC();
    RecSetDouble(point, A_POINTARC_X, x);
    RecSetDouble(point, A_POINTARC_Y, y);
    RecSetInt(point, A_POINTARC_MODE, mode);
    // Inserted after point n in chain order it sits between point n and the older ones, so it
    // takes number n.
    Record* after = number >= 1 ? GetLinkPoint(link, number) : nullptr;
    // With points 1, 2, 3 the chain reads 3, 2, 1; number 2 gives 3, 2, new, 1, so the new point
    // is 2 and the old 2 becomes 3. Number 0, or one with no point, goes to the front of the
    // chain.
    if (after != nullptr)
        RecInsertMemberAfter(R_ARC_POINTARC, link, after, point);
    else
        RecInsertMember(R_ARC_POINTARC, link, point);
    // NBPOINTS is kept by hand beside the chain, so each insertion or removal has to adjust it;
    // DeleteInnerLinkPoints reads it.
    RecSetInt(link, A_ARC_NBPOINTS, RecGetInt(link, A_ARC_NBPOINTS) + 1);
    return point;
}

void RemoveLinkPoint(Record* point) {
    // The owner is read while the point still exists; a point on no link is just deleted.
    if (Record* link = RecGetOwner(R_ARC_POINTARC, point))
        RecSetInt(link, A_ARC_NBPOINTS, RecGetInt(link, A_ARC_NBPOINTS) - 1);
    RecDeletePOINTARC(point);
}

void DeleteInnerLinkPoints(Record* link) {
    const bool origin = RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr;
    const bool extremity = RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr;
    const int count = RecGetInt(link, A_ARC_NBPOINTS);
    // A lone point would be both the first and the last and so be kept below; this case removes it
    // instead.
    if (!origin && !extremity && count == 1) {
        RemoveLinkPoint(FirstMemberOrNull(R_ARC_POINTARC, link));
        return;
    }
    // Kept: point 1 for a loose origin, the last point for a loose extremity.
    Record* keepFirst = !origin ? GetLinkPoint(link, 1) : nullptr;
    Record* keepLast = !extremity ? FirstMemberOrNull(R_ARC_POINTARC, link) : nullptr;
    // The kept points were looked up beforehand because numbers shift as points go. With four
    // points, a loose origin and a node at the extremity, point 1 stays and 2 to 4 go. The
    // callback deletes the member being visited, so the walk has to allow that.
    ForEachMember(R_ARC_POINTARC, link, [&](Record* p) {
        if (p != keepFirst && p != keepLast) RemoveLinkPoint(p);
    });
}

void UnbindObject(Record* common) {
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, common);
    if (master == nullptr) return;
    // A trunk link that no longer follows the axis is no trunk link: it leaves the trunk first.
    LeaveTrunk(common);
    RecRemoveMember(R_OBJAPP_OBJAPP, master, common);
}

void RebuildLinkInEverySpace(Record* link) {
    // When either call returns true, nothing is rebuilt here.
    if (DeferLinkRebuild(link) || OweLinkShapesEverywhere(link)) return;
    Record* head = RecTypeHead(T_ESPACE);
    // The walk ends at null or on reaching the list head, which is not itself rebuilt.
    for (Record* space = RecFirstOfType(T_ESPACE); space != nullptr && space != head;
         space = RecNextOfType(T_ESPACE, space))
        RebuildLinkGraphics(link, space);
}

} // namespace vesk

using namespace vesk;

namespace {

// FAddLinkPoint on a decoded list.
void AddLinkPointsWithList(void* linkHandle, int number, const AttrList& list) {
    RunExport(u"FAddLinkPoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // The handle is checked before it is cast and its records are read.
        if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return;
        Record* link = AsRecord(linkHandle);
        Record* common = GetObjectCommonRecord(link);
        if (f.Checking()) {
            f.Check(!IsSublink(link), FERR_SUBLINK);
            // Numbers 0 and 1 pass even on a link without points. Testing number - 1 also admits
            // the place just past the end, such as 4 on a link of three points; the limit test
            // keeps that subtraction from overflowing.
            if (number != 0 && number != 1)
                f.Check(IsValidPointNumber(common, kLinkPointKind, number) ||
                            (number > std::numeric_limits<int>::min() &&
                             IsValidPointNumber(common, kLinkPointKind, number - 1)),
                        FERR_LINK_POINT_NUMBER);
        }
        if (f.Rejected()) return;
        // Rejected calls have already returned, so they are not journaled; the list is journaled
        // whole, including entries skipped below.
        f.Journal({JournalObject(link), JournalInt(number)}, &list);

        UnbindObject(common);
        Record* net = RecGetOwner(R_RESEAU_OBJAPP, common);
        int mode = 1;
        // Successive points take rising numbers: starting at 2, three points become 2, 3 and 4 in
        // list order.
        int counter = number;
        Record* last = nullptr;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            if (e.code == FLinkPoint) {
                const double x = e.values[0].d;
                const double y = e.values[1].d;
                last = AddLinkPoint(link, counter, x, y, mode);
                // The event carries the mode in force when the point is added, before any later
                // visibility entry is read.
                f.PostEvent(net, kLinkPointAdded,
                            {EventMarker(), EventObject(link), EventInt(counter),
                             EventInt(FLinkPoint), EventDouble(x), EventDouble(y),
                             EventInt(FSegmentVisibility), EventInt(mode)});
                ++counter;
            } else if (e.code == FSegmentVisibility) {
                mode = e.values[0].i;
                // A visibility entry changes the point just added and sets the mode for those
                // after it. For point A, visibility 0, point B, A goes from 1 to 0 and B starts at
                // 0. Ahead of the first point it only sets the mode.
                if (last != nullptr) RecSetInt(last, A_POINTARC_MODE, mode);
            }
        }
        // One rebuild after the whole list covers all the added points.
        RebuildLinkInEverySpace(link);
    });
}

} // namespace

void vesk::AddOneLinkPoint(void* link, int number, double x, double y) {
    // What FAddLinkPoint(link, number, FLinkPoint, x, y, 0) decodes: made once, the point put in.
    static const AttrList onePoint = [] {
        const FAttrSlot slots[] = {{.i = FLinkPoint}, {.d = 0}, {.d = 0}, {.i = 0}};
        return DecodeAttrSlots(slots, AddPointRules());
    }();
    // The shared template is copied so that writing the coordinates leaves it unchanged for the
    // next call.
    AttrList list = onePoint;
    list.entries.front().values[0].d = x;
    list.entries.front().values[1].d = y;
    AddLinkPointsWithList(link, number, list);
}

extern "C" VESK_API void FAddLinkPoint(void* linkHandle, int number, ...) {
    va_list args;
    va_start(args, number);
    // The arguments are decoded here because only the variadic function itself can start its
    // va_list; the lambda run later gets the finished list.
    const AttrList list = DecodeAttrListArgs(args, AddPointRules());
    va_end(args);
    AddLinkPointsWithList(linkHandle, number, list);
}

extern "C" VESK_API void FDeleteLinkPoint(void* linkHandle, int number) {
    RunExport(u"FDeleteLinkPoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return;
        Record* link = AsRecord(linkHandle);
        Record* common = GetObjectCommonRecord(link);
        if (f.Checking()) {
            f.Check(!IsSublink(link), FERR_SUBLINK);
            // -1 asks for the inner points to be removed, so it is exempt from the number check.
            if (number != -1)
                f.Check(IsValidPointNumber(common, kLinkPointKind, number), FERR_LINK_POINT_NUMBER);
        }
        if (f.Rejected()) return;
        f.Journal({JournalObject(link), JournalInt(number)});

        if (number == -1) {
            DeleteInnerLinkPoints(link);
        } else {
            Record* point = GetLinkPoint(link, number);
            // Reached with an unknown number when checks are off; the link then keeps its binding
            // and no event is posted.
            if (point == nullptr) return;
            RemoveLinkPoint(point);
        }
        UnbindObject(common);
        RebuildLinkInEverySpace(link);
        // One event is posted per call, after the rebuild; for -1 it carries -1 rather than the
        // numbers of the removed points.
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kLinkPointDeleted,
                    {EventMarker(), EventObject(link), EventInt(number)});
    });
}
