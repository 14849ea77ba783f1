// Nodes placed on links: the link a node hangs on, and bending a link through a node moved off
// its path.
#include <algorithm>
#include <vector>

#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "graph/geometry.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Gives 0 for fewer than two points; (0, 0), (3, 4), (3, 10) gives 5 + 6 = 11.
double PolylineLength(const std::vector<Point>& p) {
    double total = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        total += GetSegmentLength(p[i - 1], p[i]);
    return total;
}

} // namespace

Record* GetMasterLinkOfNode(Record* node) {
    Record* common = GetObjectCommonRecord(node);
    Record* master = common != nullptr ? RecGetOwner(R_OBJAPP_OBJAPP, common) : nullptr;
    if (master == nullptr || RecGetInt(master, A_OBJAPP_TYPEAPP) != T_ARC) return nullptr;
    return GetObjectSpecificRecord(master);
}

bool BendLinkAtMovedNode(Record* node, double x, double y) {
    Record* link = GetMasterLinkOfNode(node);
    if (link == nullptr) return false;
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(link), GetDefaultSpace());
    if (graphic == nullptr) return false;
    const int mode = RecGetInt(node, A_NOEUD_ASSERVISSEMENT);
    const int k =
        PlaceNodeOnLink(graphic, RecGetDouble(node, A_NOEUD_POSITIONARC), mode, nullptr, nullptr) +
        1;

    // Point k: the chain runs newest first, so it goes right behind the old point k.
    const int count = RecGetInt(link, A_ARC_NBPOINTS);
    // With points P1, P2, P3 the chain is P3, P2, P1. For k = 2 the new point N goes behind P2,
    // giving P3, P2, N, P1, so N becomes point 2. For k = 4 there is no old point and null is
    // passed.
    Record* after = k <= count ? RecGetNthMember(R_ARC_POINTARC, k, link) : nullptr;
    Record* point = RecCreatePOINTARC();
    // Registered at once, so a failure in any later step deletes the point; its own fields
    // therefore need no undo logging.
    MoveRecordCreated(point);
    RecSetDouble(point, A_POINTARC_X, x);
    RecSetDouble(point, A_POINTARC_Y, y);
    RecSetInt(point, A_POINTARC_MODE, 1);
    RecInsertMemberAfter(R_ARC_POINTARC, link, after, point);
    MoveSetInt(link, A_ARC_NBPOINTS, count + 1);

    // Built after the insertion, so the path already runs through the new point, which is p[k]
    // because p[0] is the link's start.
    const std::vector<Point> p = BuildLinkPolyline(link, GetDefaultSpace());
    const std::size_t n = p.size();
    double upTo = 0;
    for (std::size_t i = 1; i < n && i <= static_cast<std::size_t>(k); ++i)
        upTo += GetSegmentLength(p[i - 1], p[i]);
    const double total = PolylineLength(p);
    // F_RELATIVE stores a share of the length, other modes the length itself: 30 out of 120 is
    // stored as 0.25 or as 30. A path of zero length gives 0 in relative mode.
    const double at = mode == F_RELATIVE ? (total > 0 ? upTo / total : 0) : upTo;
    MoveSetDouble(node, A_NOEUD_POSITIONARC, at);
    return true;
}

} // namespace vesk
