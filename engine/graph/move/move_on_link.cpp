// Nodes placed on links: the point at a position along a link, and bending a link through a
// node moved off its path.
#include <algorithm>
#include <vector>

#include "display/link_graphics.h"
#include "graph/geometry.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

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

int PlaceNodeOnLink(Record* linkGraphic, double position, int mode, Point* point) {
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, linkGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    if (link == nullptr || space == nullptr) return 0;
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const int n = static_cast<int>(p.size());
    if (n < 2) return 0;
    const double total = PolylineLength(p);
    if (mode == F_RELATIVE && position == 1.0) {
        if (point != nullptr) *point = p.back();
        return n - 1;
    }
    double target = mode == F_RELATIVE ? position * total : position;
    if (target <= 0) {
        if (point != nullptr) *point = p.front();
        return 1;
    }
    for (int s = 1; s < n; ++s) {
        const double len = GetSegmentLength(p[s - 1], p[s]);
        if (target <= len || s == n - 1) {
            const double f = len > 0 ? std::min(target / len, 1.0) : 0.0;
            if (point != nullptr)
                *point = {p[s - 1].x + (p[s].x - p[s - 1].x) * f,
                          p[s - 1].y + (p[s].y - p[s - 1].y) * f};
            return s;
        }
        target -= len;
    }
    return n - 1;
}

bool MoveNodeOnLinkToPoint(Record* node, double x, double y) {
    Record* link = GetMasterLinkOfNode(node);
    Record* common = GetObjectCommonRecord(node);
    if (link == nullptr) return false;
    const std::vector<Point> p = BuildLinkPolyline(link, GetDefaultSpace());
    const int n = static_cast<int>(p.size());
    if (n < 2) return false;
    double fraction = 0;
    int segment = FindSegmentAtPoint(RecGetDouble(common, A_OBJAPP_X),
                                     RecGetDouble(common, A_OBJAPP_Y), p, fraction);
    // A node off its link's path (the link was reshaped since) sits at its stored position.
    if (segment < 1)
        if (Record* g = FindObjectGraphic(GetObjectCommonRecord(link), GetDefaultSpace()))
            segment = PlaceNodeOnLink(g, RecGetDouble(node, A_NOEUD_POSITIONARC),
                                      RecGetInt(node, A_NOEUD_ASSERVISSEMENT), nullptr);
    if (segment < 1) segment = n - 1;

    // Point numbers count from the origin end; the origin node's end is not a point.
    const bool hasOrigin = RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr;
    const int number = hasOrigin ? segment : segment + 1;
    const int count = RecGetInt(link, A_ARC_NBPOINTS);
    // The chain runs newest first, so the new point goes right behind the old point `number`.
    Record* after = number <= count ? RecGetNthMember(R_ARC_POINTARC, number, link) : nullptr;
    Record* point = RecCreatePOINTARC();
    MoveRecordCreated(point);
    RecSetDouble(point, A_POINTARC_X, x);
    RecSetDouble(point, A_POINTARC_Y, y);
    RecSetInt(point, A_POINTARC_MODE, 1);
    RecInsertMemberAfter(R_ARC_POINTARC, link, after, point);
    MoveSetInt(link, A_ARC_NBPOINTS, count + 1);

    const Point q{x, y};
    double upTo = 0;
    for (int i = 1; i < segment; ++i)
        upTo += GetSegmentLength(p[i - 1], p[i]);
    upTo += GetSegmentLength(p[segment - 1], q);
    const double total = PolylineLength(p) - GetSegmentLength(p[segment - 1], p[segment]) +
                         GetSegmentLength(p[segment - 1], q) + GetSegmentLength(q, p[segment]);
    const bool relative = RecGetInt(node, A_NOEUD_ASSERVISSEMENT) == F_RELATIVE;
    MoveSetDouble(node, A_NOEUD_POSITIONARC, relative ? (total > 0 ? upTo / total : 0) : upTo);
    return true;
}

} // namespace vesk
