/*
 * Spreads links that lie on top of each other into parallel lanes. For each listed link it
 * collects the other listed links between the same ports whose intermediate points coincide,
 * turning opposite ones round for the duration so that all run the same way. Spread then gives
 * each link of the group a lane, adding points near the ends and shifting the existing ones
 * sideways. A link joins one group at most, and links outside the list are never changed.
 */
#include "commands/layout/separate_links.h"

#include "commands/layout/parameters.h"

#include <cmath>
#include <unordered_map>

namespace vesk::objectmodel::commands {
namespace {

constexpr double kTiny = 1e-13;

int PortNumber(void* link, int code) {
    FEventParameter v{};
    v.kind = -1;
    FGetObjectAttribute(link, code, &v);
    // Without an integer value the port number is 0, which is then passed to the port queries.
    return v.kind == 1 ? v.integer : 0;
}

std::vector<Point> PointsOf(void* space, void* link, int count) {
    std::vector<Point> out;
    for (int i = 1; i <= count; ++i) {
        double p[2] = {0, 0};
        FGetLinkPointXY(space, link, i, p);
        out.push_back({p[0], p[1]});
    }
    return out;
}

// Both lists must have the same length, which the caller checks first. The tolerance applies to x
// and y separately, and two links without intermediate points always coincide.
bool Coincide(const std::vector<Point>& a, const std::vector<Point>& b, double t) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > t || std::fabs(a[i].y - b[i].y) > t) return false;
    return true;
}

double Distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The points must be apart, since the distance is the divisor; callers test against kTiny before.
Point Unit(Point from, Point to) {
    const double d = Distance(from, to);
    return {(to.x - from.x) / d, (to.y - from.y) / d};
}

Point LeftNormal(Point u) {
    return {-u.y, u.x};
}

// The lane of the j-th link of n (from 1), in lane spacings left of the way of travel; the
// middle link of an odd group has none.
std::optional<double> Lane(int j, int n) {
    // Lanes alternate left and right, going outwards. Four links get 0.5, -0.5, 1.5 and -1.5;
    // three get none, 1 and -1, so neighbours are one spacing apart in both cases.
    if (n % 2 == 0) return j % 2 == 1 ? j / 2.0 : -(j - 1) / 2.0;
    if (j == 1) return std::nullopt;
    return j % 2 == 0 ? j / 2.0 : -(j - 1) / 2.0;
}

// Where vertex i of the polyline goes when every segment moves by the offset along its left
// normal: the meeting point of the moved segments before and after it.
Point OffsetVertex(const std::vector<Point>& v, std::size_t i, double offset) {
    // Vertices that coincide with this one are passed over on both sides, as a segment without
    // length has no direction.
    std::size_t before = i;
    while (before > 0 && Distance(v[before - 1], v[i]) < kTiny)
        --before;
    std::size_t after = i;
    while (after + 1 < v.size() && Distance(v[i], v[after + 1]) < kTiny)
        ++after;
    const bool hasBefore = before > 0;
    const bool hasAfter = after + 1 < v.size();
    if (!hasBefore && !hasAfter) return v[i];
    // At an end of the polyline only one segment exists, so the vertex moves straight along its
    // normal.
    if (!hasAfter || !hasBefore) {
        const Point u = hasBefore ? Unit(v[before - 1], v[i]) : Unit(v[i], v[after + 1]);
        const Point n = LeftNormal(u);
        return {v[i].x + n.x * offset, v[i].y + n.y * offset};
    }
    const Point d1 = Unit(v[before - 1], v[i]);
    const Point d2 = Unit(v[i], v[after + 1]);
    const Point n1 = LeftNormal(d1);
    const Point n2 = LeftNormal(d2);
    const Point q2{v[i].x + n2.x * offset, v[i].y + n2.y * offset};
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // Parallel segments have no single meeting point, and the division below would fail; the point
    // moved along the later segment's normal is used.
    if (std::fabs(cross) < kTiny) return q2;
    const Point q1{v[i].x + n1.x * offset, v[i].y + n1.y * offset};
    // q1 + a d1 = q2 + b d2
    const double a = ((q2.x - q1.x) * d2.y - (q2.y - q1.y) * d2.x) / cross;
    // For (0,0), (10,0), (10,10) and offset 2, the corner has q1 (10,2), q2 (8,0) and cross 1, so
    // a is -2 and the corner goes to (8,2).
    return {q1.x + a * d1.x, q1.y + a * d1.y};
}

void Spread(void* space, const Objects& group, double s, double e) {
    // Any member can serve as reference, since all have the same number of points and run the same
    // way. Its geometry is copied before the first change, so later steps do not depend on points
    // already added or moved.
    void* reference = group.front();
    const int m = FGetNumberOfLinkPoints(reference);
    std::vector<Point> polyline;
    polyline.push_back(LinkEndPoint(space, reference, F_ORIGIN, {}));
    for (const Point& p : PointsOf(space, reference, m))
        polyline.push_back(p);
    polyline.push_back(LinkEndPoint(space, reference, F_EXTREMITY, {}));
    const Point a = polyline.front();
    const Point b = polyline.back();
    const int n = static_cast<int>(group.size());
    const Point firstTarget = polyline[1];
    // With no first direction there is no side to spread to, and the group stays as it is.
    if (Distance(a, firstTarget) < kTiny) return;
    const Point u = Unit(a, firstTarget);
    const Point nu = LeftNormal(u);
    // Goes the end distance along the first segment, then sideways by the lane. From (0,0) heading
    // along x, with spacing 4 and end distance 6, lanes 0.5 and -0.5 start at (6,2) and (6,-2).
    const auto start = [&](double lane) {
        return Point{a.x + u.x * e + nu.x * lane * s, a.y + u.y * e + nu.y * lane * s};
    };
    const Point lastFrom = polyline[polyline.size() - 2];
    const bool lastSegment = Distance(lastFrom, b) >= kTiny;
    // The fallback to the first direction only keeps Unit from dividing by zero; in that case no
    // end points are added.
    const Point v = lastSegment ? Unit(lastFrom, b) : u;
    const Point nv = LeftNormal(v);
    const auto end = [&](double lane) {
        return Point{b.x - v.x * e + nv.x * lane * s, b.y - v.y * e + nv.y * lane * s};
    };
    if (m == 0) {
        // Straight links: the lane's two points go in with one call, as the link's only ones.
        for (int j = 1; j <= n; ++j)
            if (const auto lane = Lane(j, n)) {
                const Point p = start(*lane);
                const Point q = end(*lane);
                FAddLinkPoint(group[j - 1], 1, FLinkPoint, p.x, p.y, FLinkPoint, q.x, q.y, 0);
            }
        return;
    }
    for (int j = 1; j <= n; ++j) {
        if (const auto lane = Lane(j, n)) {
            const Point p = start(*lane);
            FAddLinkPoint(group[j - 1], 1, FLinkPoint, p.x, p.y, 0);
        }
    }
    // Without a usable last segment the links keep their new start points, and their old points
    // are not shifted.
    if (!lastSegment) return;
    for (int j = 1; j <= n; ++j) {
        if (const auto lane = Lane(j, n)) {
            const Point q = end(*lane);
            FAddLinkPoint(group[j - 1], 0, FLinkPoint, q.x, q.y, 0);
        }
    }
    for (int j = 1; j <= n; ++j) {
        const auto lane = Lane(j, n);
        // The middle link of an odd group keeps its course and gets no new points.
        if (!lane) continue;
        for (int i = 1; i <= m; ++i) {
            const Point p = OffsetVertex(polyline, static_cast<std::size_t>(i), *lane * s);
            // The start point added above became point 1, so the former point i is now i + 1.
            FMoveLinkPoint(group[j - 1], i + 1, p.x, p.y, FMoveMode, F_ABSOLUTE, 0);
        }
    }
}

} // namespace

void SeparateOverlappingLinks(void* space, const Objects& links, const LaneOptions& options) {
    // The listed links, each with whether a group has taken it already.
    std::unordered_map<void*, bool> marked;
    marked.reserve(links.size());
    for (void* link : links)
        marked.emplace(link, false);
    const auto listedAndFree = [&marked](void* link) {
        const auto found = marked.find(link);
        return found != marked.end() && !found->second;
    };
    for (void* link : links) {
        if (marked[link]) continue;
        // Marked before the search, so the link cannot turn up as its own candidate.
        marked[link] = true;
        const int m = FGetNumberOfLinkPoints(link);
        const auto [o, x] = LinkEnds(link);
        if (o == nullptr || x == nullptr) continue;
        const int po = PortNumber(link, FOriginPortNumber);
        const int pe = PortNumber(link, FExtremityPortNumber);
        const Objects same = TakeObjects(FGetLinksBetweenPorts(o, po, x, pe, F_ORIENTED));
        // A link from a node to itself gets no opposite list; with equal ports the second query
        // would repeat the first.
        const Objects opposite =
            o == x ? Objects{} : TakeObjects(FGetLinksBetweenPorts(x, pe, o, po, F_ORIENTED));
        if (same.empty() && opposite.empty()) continue;
        for (void* r : opposite)
            if (listedAndFree(r)) FReverseLink(r);
        const std::vector<Point> points = PointsOf(space, link, m);
        Objects group;
        Objects reversed;
        for (const Objects* part : {&same, &opposite}) {
            for (void* candidate : *part) {
                if (!listedAndFree(candidate)) continue;
                // Noted before the geometry test, because candidates that fail it were reversed
                // too and must be turned back.
                if (part == &opposite) reversed.push_back(candidate);
                if (FGetNumberOfLinkPoints(candidate) != m ||
                    !Coincide(points, PointsOf(space, candidate, m), options.tolerance))
                    continue;
                group.push_back(candidate);
                marked[candidate] = true;
            }
        }
        if (!group.empty()) {
            // The group holds only other links until here, so an empty one means nothing overlaps,
            // and Spread gets two links or more.
            group.push_back(link);
            Spread(space, group, options.spacing, options.endDistance);
        }
        // Only after Spread, whose point numbers and lanes count on the common direction.
        for (void* r : reversed)
            FReverseLink(r);
    }
}

bool SeparateOverlappingLinkCommand::Initialize(std::u16string_view parameters) {
    options_ = {};
    if (parameters.empty()) return true;
    const StringList fields = SplitFields(parameters);
    SetNumber(fields, 0, options_.spacing);
    // The end distance follows the spacing unless given: "8" sets both to 8, while "8#3" sets 8
    // and 3. The tolerance keeps its default when absent.
    options_.endDistance = options_.spacing;
    SetNumber(fields, 1, options_.endDistance);
    SetNumber(fields, 2, options_.tolerance);
    return true;
}

std::u16string SeparateOverlappingLinkCommand::GetCommandText() const {
    return CommandText(kName, {FormatNumber(options_.spacing), FormatNumber(options_.endDistance),
                               FormatNumber(options_.tolerance)});
}

bool SeparateOverlappingLinkCommand::IsEnabled() {
    return IsSessionOpen() && !ContextValue(u"CVG_ViewName").empty();
}

void SeparateOverlappingLinkCommand::Execute() {
    if (const auto document = FindDocument(ContextValue(u"CVG_ViewName"))) Separate(*document);
}

void SeparateOverlappingLinkCommand::ExecuteEvent(int, std::u16string_view typeName,
                                                  std::u16string_view objectName,
                                                  std::u16string_view) {
    auto document = FindDocument(objectName);
    // The object name is tried alone first, then together with the type name; if neither finds a
    // document, nothing happens.
    if (!document) document = FindDocument(typeName, objectName);
    if (document) Separate(*document);
}

void SeparateOverlappingLinkCommand::Separate(const LayoutDocument& document) {
    void* net = FindNet(document.key);
    if (net == nullptr) return;
    const Objects spaces = TakeObjects(FGetSpacesAssociatedWithNet(net));
    if (spaces.empty()) return;
    // Links are measured, and the selection is read, in the net's first space only.
    void* space = spaces.front();
    LayoutWaitCursor wait;
    Objects links = TakeObjects(FGetSelectedObjects(space, F_LINK_TYPE));
    if (links.empty()) links = TakeObjects(FGetObjectsInNetByType(net, F_LINK_TYPE));
    SeparateOverlappingLinks(space, links, options_);
    FDisplayNet(nullptr, space, 0);
    MarkModified(document.key);
}

} // namespace vesk::objectmodel::commands
