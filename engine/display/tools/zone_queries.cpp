// The objects of the current net inside a rectangle or polygon, and where on a link a point of
// a space lies.
#include <algorithm>
#include <cstdarg>
#include <limits>
#include <span>
#include <vector>

#include "display/interaction/graphic_index.h"
#include "display/spaces/spaces.h"
#include "graph/geometry.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/result_list.h"
#include "store/type_order.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPolygonCode = 1102;
constexpr int kRectangleCode = 1116;
constexpr int kDisplaySpaceCode = 1167;
constexpr int kAllKinds = -1;
// A list that never meets its 0 is the caller's fault; reading stops here.
constexpr int kMaxZoneCodes = 4096;
// The far end of the crossing segment from a position, in x and in y.
constexpr double kCrossingReach = 10000.0;

struct Zone {
    bool polygon = false;
    bool rectangle = false;
    int pointCount = 0; // as given, for the check
    std::vector<Point> points;
    Box box;
    bool spaceGiven = false;
    void* space = nullptr;
    bool HasZone() const { return polygon || rectangle; }
};

Zone ReadZone(va_list args) {
    Zone z;
    for (int n = 0; n < kMaxZoneCodes; ++n) {
        const int code = va_arg(args, int);
        if (code == 0) break;
        if (code == kPolygonCode) {
            const auto* xy = va_arg(args, const double*);
            const int count = va_arg(args, int);
            z.polygon = true;
            z.rectangle = false;
            z.pointCount = count;
            z.points.clear();
            for (int i = 0; xy != nullptr && i < count; ++i)
                z.points.push_back({xy[2 * i], xy[2 * i + 1]});
            if (!z.points.empty()) {
                z.box = {z.points[0].x, z.points[0].y, z.points[0].x, z.points[0].y};
                for (const Point& p : z.points) {
                    z.box.xmin = std::min(z.box.xmin, p.x);
                    z.box.xmax = std::max(z.box.xmax, p.x);
                    z.box.ymin = std::min(z.box.ymin, p.y);
                    z.box.ymax = std::max(z.box.ymax, p.y);
                }
            }
        } else if (code == kRectangleCode) {
            const double x1 = va_arg(args, double), y1 = va_arg(args, double);
            const double x2 = va_arg(args, double), y2 = va_arg(args, double);
            z.rectangle = true;
            z.polygon = false;
            z.box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        } else if (code == kDisplaySpaceCode) {
            z.spaceGiven = true;
            z.space = va_arg(args, void*);
        }
    }
    return z;
}

int KindOfType(int type) {
    switch (type) {
    case 2006:
        return T_NOEUD;
    case 2004:
        return T_ARC;
    case 2000:
        return T_DRAPEAU;
    case 2008:
        return T_HABILLAGE;
    case -1:
        return kAllKinds;
    default:
        return 0;
    }
}

bool InBox(const Box& b, Point p) {
    return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax;
}

// Edges of the closed polygon crossed by the segment from p to q. An edge counts when its ends
// lie on opposite sides of the segment's line, one end on the line counting with the side
// below, so that a vertex on the segment is crossed once or not at all.
int CountSegmentPolygonCrossings(std::span<const Point> polygon, Point p, Point q) {
    const Point d{q.x - p.x, q.y - p.y};
    auto side = [&](Point e) { return d.x * (e.y - p.y) - d.y * (e.x - p.x); };
    int crossings = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point e0 = polygon[i], e1 = polygon[(i + 1) % polygon.size()];
        const double s0 = side(e0), s1 = side(e1);
        if ((s0 > 0) == (s1 > 0)) continue;
        // Where along p-q the edge meets the line.
        const Point e{e1.x - e0.x, e1.y - e0.y};
        const double denominator = d.x * e.y - d.y * e.x;
        if (denominator == 0) continue;
        const double t = ((e0.x - p.x) * e.y - (e0.y - p.y) * e.x) / denominator;
        if (t >= 0 && t <= 1) ++crossings;
    }
    return crossings;
}

// Inside the box, and an odd number of polygon edges crossed on the way to a far point.
bool InPolygon(const Zone& z, Point p) {
    if (!InBox(z.box, p)) return false;
    const Point far{p.x + kCrossingReach, p.y + kCrossingReach};
    return CountSegmentPolygonCrossings(z.points, p, far) % 2 == 1;
}

bool PositionInZone(const Zone& z, Point p) {
    return z.polygon ? InPolygon(z, p) : InBox(z.box, p);
}

// Link points of a rectangle zone lie strictly inside it.
bool LinkPointInZone(const Zone& z, Point p) {
    if (z.polygon) return InPolygon(z, p);
    return p.x > z.box.xmin && p.x < z.box.xmax && p.y > z.box.ymin && p.y < z.box.ymax;
}

Point OwnPosition(const Record* common) {
    return {RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
}

bool LinkInZone(const Zone& z, const Record* link) {
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        if (Record* node = RecGetOwner(rel, link))
            if (!PositionInZone(z, OwnPosition(GetObjectCommonRecord(node)))) return false;
    for (Record* p = RecFirstMember(R_ARC_POINTARC, link); p != nullptr && p != link;
         p = RecNextMember(R_ARC_POINTARC, p))
        if (!LinkPointInZone(z, {RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)}))
            return false;
    return true;
}

// Whether the element, of the kind asked, lies in the zone: by its graphic's drawn position
// when a graphic is given, else by its own.
bool ElementInZone(const Zone& z, int kind, Record* common, const Record* graphic) {
    if (IsBeingDeleted(common) || RecGetInt(common, A_OBJAPP_DETEC) != 1) return false;
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (type != T_NOEUD && type != T_ARC && type != T_DRAPEAU && type != T_HABILLAGE) return false;
    if (kind != kAllKinds && type != kind) return false;
    if (type == T_ARC) return LinkInZone(z, GetObjectSpecificRecord(common));
    const Point at = graphic != nullptr ? Point{RecGetDouble(graphic, A_OBJGRAPH_X),
                                                RecGetDouble(graphic, A_OBJGRAPH_Y)}
                                        : OwnPosition(common);
    return PositionInZone(z, at);
}

bool OnScreen(const Record* graphic) {
    const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
    return status != 2 && status != 5;
}

// The elements found, in the order of the net's chain (newest first).
std::vector<Record*> ElementsInZone(const Zone& z, int kind, Record* net) {
    std::vector<Record*> found;
    if (z.space == nullptr) {
        for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, net); c != nullptr && c != net;
             c = RecNextMember(R_RESEAU_OBJAPP, c))
            if (ElementInZone(z, kind, c, nullptr)) found.push_back(c);
        return found;
    }
    // Shown in a space: what the space's index holds around the zone. A link lies in the zone
    // only when its whole path does, so its graphic's box meets the zone too.
    auto* space = static_cast<Record*>(z.space);
    std::vector<Record*> near;
    CollectGraphicsInBox(space, SpaceRect{z.box.xmin, z.box.xmax, z.box.ymin, z.box.ymax}, near);
    for (Record* g : near) {
        Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
        if (common == nullptr || RecGetOwner(R_RESEAU_OBJAPP, common) != net) continue;
        // One answer per element: the graphic the element shows in the space.
        if (FindObjectGraphic(common, space) != g || !OnScreen(g)) continue;
        if (ElementInZone(z, kind, common, g)) found.push_back(common);
    }
    std::ranges::sort(found, [](const Record* a, const Record* b) {
        return TypeOrderIndex(a) > TypeOrderIndex(b);
    });
    return found;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API FObjectList* FGetObjectsInZone(int type, ...) {
    va_list args;
    va_start(args, type);
    // Read before the frame: the list must be read whatever happens next.
    Zone zone;
    try {
        zone = ReadZone(args);
    } catch (...) {
        va_end(args);
        ReportFrameException(u"FGetObjectsInZone", true);
        return nullptr;
    }
    va_end(args);
    return RunExport<FObjectList*>(
        u"FGetObjectsInZone", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckCurrentNet()) return nullptr;
            const int kind = KindOfType(type);
            if (!f.Check(kind != 0, FERR_MODEL_OBJECT_TYPE)) return nullptr;
            if (zone.polygon && !f.Check(zone.pointCount >= 3, FERR_NUMBER_OF_POINTS))
                return nullptr;
            if (zone.rectangle &&
                !f.Check(zone.box.xmin != zone.box.xmax && zone.box.ymin != zone.box.ymax,
                         FERR_ZONE))
                return nullptr;
            if (zone.spaceGiven && !f.CheckRecord(T_ESPACE, zone.space, FERR_NO_SUCH_SPACE))
                return nullptr;
            // What checking let through unread: no net, no type, no space, no points.
            Record* net = GetCurrentNet();
            if (!IsRecordOfType(T_RESEAU, net) || kind == 0 || !zone.HasZone() ||
                (zone.polygon && zone.points.empty()))
                return nullptr;
            if (zone.spaceGiven && !IsRecordOfType(T_ESPACE, zone.space)) return nullptr;
            ResultCell* chain = nullptr;
            for (Record* common : ElementsInZone(zone, kind, net))
                chain = PrependResult(GetObjectSpecificRecord(common), chain);
            return chain != nullptr ? WrapResultList(chain) : nullptr;
        });
}

namespace vesk {
namespace {

struct LinkPoint {
    Point at;
    int number;
    int end; // 2045 the origin end, 2044 the extremity end, -1 a link point
};

// The link's points in the space: its origin end, its link points, its extremity end.
std::vector<LinkPoint> LinkPointsInSpace(const Record* link, const Record* graphic) {
    std::vector<LinkPoint> out;
    if (RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr)
        out.push_back({ComputePortPosition(graphic, kLinkEndKind, 1), 0, 2045});
    int number = 0;
    // The chain runs newest first: point 1 is its last member.
    for (Record* p = RecLastMember(R_ARC_POINTARC, link); p != nullptr && p != link;
         p = RecPrevMember(R_ARC_POINTARC, p))
        out.push_back(
            {{RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)}, ++number, -1});
    if (RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr)
        out.push_back({ComputePortPosition(graphic, kLinkEndKind, 2), 0, 2044});
    return out;
}

struct SegmentAnswer {
    Point projection{0, 0};
    int firstNumber = -1, secondNumber = -1;
    Point first{0, 0}, second{0, 0};
    int result = -1;
    bool found = false;
};

SegmentAnswer FindLinkSegment(const Record* space, const std::vector<LinkPoint>& points, Point p) {
    SegmentAnswer a;
    const double near = 2 * RecGetDouble(space, A_ESPACE_PRECISION);
    auto hit = [&](const LinkPoint& q) {
        if (GetSegmentLength(q.at, p) > near) return false;
        a = {q.at, q.number, q.number, q.at, q.at, q.end, true};
        return true;
    };
    double best = std::numeric_limits<double>::infinity();
    int candidate = -1;
    Point foot{0, 0};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (i == 0 && hit(points[0])) return a;
        if (hit(points[i + 1])) return a;
        if (IsPointNearSegment(space, points[i].at, points[i + 1].at, p) == 0) continue;
        double t = 0;
        const Point f = ProjectPointOnLine(points[i].at, points[i + 1].at, p, t);
        const double d = GetSegmentLength(f, p);
        if (candidate == -1 || d < best) {
            candidate = static_cast<int>(i);
            best = d;
            foot = f;
        }
    }
    if (candidate == -1) return a;
    const auto c = static_cast<std::size_t>(candidate);
    a.projection = foot;
    a.firstNumber = points[c].number;
    a.secondNumber = points[c + 1].number;
    a.first = points[c].at;
    a.second = points[c + 1].at;
    a.found = true;
    return a;
}

void PutPoint(double* out, Point p) {
    if (out == nullptr) return;
    out[0] = p.x;
    out[1] = p.y;
}

} // namespace
} // namespace vesk

extern "C" VESK_API int FGetLinkSegmentAtPoint(void* space, void* link, const double* point,
                                               double* projection, int* firstNumber,
                                               double* firstPoint, int* secondNumber,
                                               double* secondPoint) {
    return RunExport<int>(u"FGetLinkSegmentAtPoint", -1, [&](CallFrame& f) -> int {
        SegmentAnswer a;
        auto put = [&](const SegmentAnswer& s) {
            PutPoint(projection, s.projection);
            PutPoint(firstPoint, s.first);
            PutPoint(secondPoint, s.second);
            if (firstNumber != nullptr) *firstNumber = s.firstNumber;
            if (secondNumber != nullptr) *secondNumber = s.secondNumber;
        };
        put(a);
        if (!f.Enter()) return -1;
        if (!f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK)) return -1;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return -1;
        if (!IsRecordOfType(T_ARC, link) || !IsRecordOfType(T_ESPACE, space) || point == nullptr)
            return -1;
        auto* s = static_cast<Record*>(space);
        auto* l = static_cast<Record*>(link);
        Record* common = GetObjectCommonRecord(l);
        const bool shown = SpaceShowsNet(s, RecGetOwner(R_RESEAU_OBJAPP, common));
        if (!f.Check(shown, FERR_NETWORK_SPACE_NOT_ASSOCIATED) || !shown) return -1;
        // A link of a net the space shows has a graphic there unless it is folded away.
        Record* graphic = FindObjectGraphic(common, s);
        if (graphic == nullptr) {
            f.Check(false, FERR_POINT_NOT_ON_LINK);
            return -1;
        }
        const std::vector<LinkPoint> points = LinkPointsInSpace(l, graphic);
        if (!f.Check(points.size() >= 2, FERR_POINT_NOT_ON_LINK) || points.size() < 2) return -1;
        a = FindLinkSegment(s, points, {point[0], point[1]});
        if (!a.found) {
            f.Check(false, FERR_POINT_NOT_ON_LINK);
            return -1;
        }
        put(a);
        return a.result;
    });
}
