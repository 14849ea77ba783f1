#include "display/render/link_graphics.h"
#include "display/render/link_pattern_positions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "graph/create/trunk_links.h"
#include "graph/drawings/pattern_gaps.h"
#include "graph/drawings/symbol_contour.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/port_position.h"
#include "graph/symbol_shapes.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/small_vector.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

// Point items of link symbols.
inline constexpr int kItemLinkPoint = 950;
inline constexpr int kItemLinkEnd = 951;

void MarkModified(Record* common, Record* space) {
    if (common == nullptr) return;
    Record* g = FindObjectGraphic(common, space);
    if (g != nullptr && RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
}

// Where the end at the node whose graphic in the space is g lies: the node's position, plus the
// offset for port -1, or its link port n.
Point EndPoint(Record* link, Record* g, int portAttr, int xAttr, int yAttr) {
    const int port = RecGetInt(link, portAttr);
    if (g != nullptr && port > 0) return ComputePortPosition(g, kLinkPortPointKind, port);
    Point p;
    if (g != nullptr) p = {RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)};
    if (port == -1) {
        p.x += RecGetDouble(link, xAttr);
        p.y += RecGetDouble(link, yAttr);
    }
    return p;
}

// The link's own points are recomputed from the link it follows, when it follows one.
void RefreshFollowedPoints(Record* link, Record* space) {
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link));
    if (master != nullptr && RecGetInt(master, A_OBJAPP_TYPEAPP) == T_ARC) {
        if (Record* reference = GetObjectSpecificRecord(master))
            BuildParallelLinkPoints(reference, link, space);
        return;
    }
    if (Record* section = RecGetOwner(R_TRONCON_ARC, link))
        if (Record* carrying = RecGetOwner(R_ARC_TRONCON, section))
            DeriveLinkPointsFromTrunkSection(carrying, link, space);
}

// Cuts the end at the first point (the last with `back`) where the path leaves the node's symbol
// boundary; points wholly inside it go, as long as two points remain. Returns how many points
// went from that end.
std::size_t ClipEnd(Record* nodeGraphic, std::span<Point> points, bool back) {
    const std::size_t n = points.size();
    auto at = [&](std::size_t k) -> Point& { return points[back ? n - 1 - k : k]; };
    std::size_t i = 0;
    while (n - i >= 2) {
        int flag = 0;
        const Point c = GetSymbolContourPoint(nodeGraphic, at(i), at(i + 1), flag);
        if (flag == 0) {
            at(i) = c;
            break;
        }
        if (n - i - 1 < 2) break;
        ++i;
    }
    return i;
}

// A link's path with each point's flag. Most links have few points: these stay off the heap.
struct LinkPath {
    SmallVector<Point, 8> points;
    SmallVector<int, 8> flags;
    std::size_t from = 0; // clipping keeps [from, to)
    std::size_t to = 0;
    std::span<Point> Points() { return {points.data() + from, to - from}; }
    std::span<const int> Flags() const { return {flags.data() + from, to - from}; }
};

// What BuildLinkPolyline computes, into `path`.
void TraceLinkPath(Record* link, Record* space, bool clip, LinkPath& path) {
    RefreshFollowedPoints(link, space);
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
    // Each end's graphic serves its point and its clipping. Both ends are looked up step by
    // step side by side: their records are far apart and rarely cached, so the fetches overlap.
    // The ends are nodes: their type needs no reading.
    Record* oc = origin != nullptr ? CommonOfCore(R_OBJAPP_NOEUD, origin) : nullptr;
    Record* ec = extremity != nullptr ? CommonOfCore(R_OBJAPP_NOEUD, extremity) : nullptr;
    Record* og = FindObjectGraphic(oc, space);
    Record* eg = FindObjectGraphic(ec, space);
    const auto room = static_cast<std::size_t>(std::max(0, RecGetInt(link, A_ARC_NBPOINTS))) + 2;
    path.points.clear();
    path.flags.clear();
    path.points.reserve(room);
    path.flags.reserve(room);
    if (origin != nullptr) {
        path.points.push_back(EndPoint(link, og, A_ARC_PORIG, A_ARC_XORIG, A_ARC_YORIG));
        path.flags.push_back(1);
    }
    // The chain runs from the last link point to the first.
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q)) {
        path.points.push_back({RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
        path.flags.push_back(RecGetInt(q, A_POINTARC_MODE));
    }
    if (extremity != nullptr) {
        path.points.push_back(EndPoint(link, eg, A_ARC_PEXT, A_ARC_XEXT, A_ARC_YEXT));
        path.flags.push_back(1);
    }
    path.from = 0;
    path.to = path.points.size();
    if (clip && path.to >= 2 && DefaultInt(FSymbolClipping) == 1) {
        if (og != nullptr && RecGetInt(link, A_ARC_PORIG) == 0)
            path.from += ClipEnd(og, path.Points(), false);
        if (eg != nullptr && RecGetInt(link, A_ARC_PEXT) == 0 && path.to - path.from >= 2)
            path.to -= ClipEnd(eg, path.Points(), true);
    }
}

// The points in the symbol's item order, of one point-item code.
void AddPointItem(Record* symbol, int code, Point p) {
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, code);
    if (code == kItemLinkEnd) {
        Record* r = RecCreatePTEXTR(item);
        RecSetDouble(r, A_PTEXTR_X, p.x);
        RecSetDouble(r, A_PTEXTR_Y, p.y);
    } else {
        Record* r = RecCreatePTINT(item);
        RecSetDouble(r, A_PTINT_X, p.x);
        RecSetDouble(r, A_PTINT_Y, p.y);
    }
}

Record* StartPolyline(Record* symbol, Point p) {
    ItemPlace place{.symbol = symbol};
    Record* line = AddShapeItem(place, kItemPolyline);
    AppendShapePoint(line, p.x, p.y);
    return line;
}

// The corners of a filled triangle whose tip is `tip`, pointing along `from` -> `tip`; false
// when the segment is no longer than the arrow.
bool ArrowCorners(Point from, Point tip, double size, Point (&corners)[3]) {
    Point u{tip.x - from.x, tip.y - from.y};
    const double len = std::hypot(u.x, u.y);
    if (len <= size) return false;
    u = {u.x / len, u.y / len};
    const Point v{-u.y, u.x};
    const Point base{tip.x - u.x * size, tip.y - u.y * size};
    corners[0] = tip;
    corners[1] = {base.x + v.x * size / 2, base.y + v.y * size / 2};
    corners[2] = {base.x - v.x * size / 2, base.y - v.y * size / 2};
    return true;
}

void AddArrow(Record* symbol, Point from, Point tip, double size) {
    Point corners[3];
    if (!ArrowCorners(from, tip, size, corners)) return;
    ItemPlace place{.symbol = symbol};
    AddItemAttribute(place, kItemFillStyle, 1, 0);
    Record* polygon = AddShapeItem(place, kItemPolygon);
    for (const Point& c : corners)
        AppendShapePoint(polygon, c.x, c.y);
}

// The arrow size of links in the space.
double ArrowSize(Record* space) {
    return 2 * RecGetDouble(space, A_ESPACE_ZOOMP) * RecGetDouble(space, A_ESPACE_PRECISION) *
           ArrowScaling();
}

// The patterns of discontinuous models on the link, under which its line is interrupted.
std::vector<Record*> GappedPatterns(Record* link) {
    std::vector<Record*> gapped;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* m) {
        Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, m);
        if (model != nullptr && RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
            gapped.push_back(m);
    });
    return gapped;
}

// The four bounds with one notice to the display's index, which only marks the graphic; none
// when every bound keeps its bits, as the index already holds them.
void SetGraphicBox(Record* graphic, const Box& box) {
    const std::pair<int, double> bounds[] = {{A_OBJGRAPH_XMIN, box.xmin},
                                             {A_OBJGRAPH_XMAX, box.xmax},
                                             {A_OBJGRAPH_YMIN, box.ymin},
                                             {A_OBJGRAPH_YMAX, box.ymax}};
    bool changed = false;
    for (const auto& [attr, value] : bounds) {
        double& field = FieldAt<double>(graphic, CheckedAttribute(graphic, attr, kDouble).offset);
        changed |= std::bit_cast<std::uint64_t>(field) != std::bit_cast<std::uint64_t>(value);
        field = value;
    }
    if (changed) NoteRecordWritten(graphic);
}

// The box and point count a link's symbol gives its graphic, from the traced path: the same
// whether the symbol is built now or owed.
void SetLinkShapeFigures(Record* link, Record* graphic, std::span<const Point> p) {
    if (p.size() < 2) {
        const Point at = p.size() == 1 ? p[0] : Point{};
        SetGraphicBox(graphic, {at.x, at.y, at.x, at.y});
        RecSetInt(graphic, A_OBJGRAPH_NBPOINTS, 0);
        return;
    }
    int count = 0;
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q))
        ++count;
    RecSetInt(graphic, A_OBJGRAPH_NBPOINTS, count + 2);
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p.subspan(1))
        box = {std::fmin(box.xmin, q.x), std::fmin(box.ymin, q.y), std::fmax(box.xmax, q.x),
               std::fmax(box.ymax, q.y)};
    SetGraphicBox(graphic, box);
}

// ---- Rewriting a link symbol in place ----

// One item of a link symbol without pattern gaps, its points in `points` from `first`.
struct WantedItem {
    int code;
    std::size_t first;
    std::size_t count;
};

// The record type an item of the code holds, the point items' and shapes'.
int ItemPartType(int code) {
    switch (code) {
    case kItemLinkEnd:
        return T_PTEXTR;
    case kItemLinkPoint:
        return T_PTINT;
    case kItemPolyline:
        return T_POLYLINE;
    case kItemPolygon:
        return T_POLYGONE;
    case kItemFillStyle:
        return T_PGINTSTYLE;
    default:
        return 0;
    }
}

// A symbol that only BuildLinkSymbol wrote: unnamed, no box of its own, nothing attached but
// its items and the one graphic.
bool IsPlainLinkSymbol(const Record* symbol, const Record* graphic) {
    if (RecGetString(symbol, A_FIGURINE_NOM) != nullptr ||
        RecGetDouble(symbol, A_FIGURINE_XMIN) != 0 || RecGetDouble(symbol, A_FIGURINE_XMAX) != 0 ||
        RecGetDouble(symbol, A_FIGURINE_YMIN) != 0 || RecGetDouble(symbol, A_FIGURINE_YMAX) != 0)
        return false;
    for (int rel : {R_FIGURINE_CLASSE, R_FIGURINE_TYPEMOTIF, R_FIGURINE_EFFVAR, R_FIGURINE_CTPG,
                    R_FIGURINE_SOUSFIG, R_FIGURINE_FONDPLAN, R_FIGURINE_EFFDIR, R_FIGURINE_CADRE,
                    R_FIGURINE_COUCHE})
        if (RecFirstMember(rel, symbol) != nullptr) return false;
    Record* first = RecFirstMember(R_FIGURINE_OBJGRAPH, symbol);
    return first == graphic && RecNextMember(R_FIGURINE_OBJGRAPH, first) == symbol;
}

// An item of the symbol as found, read once.
struct OldItem {
    Record* item;
    Record* part;
    int code;
};

// Whether the old item can stand for the wanted one: same code, same kind of part, and for the
// fill style the value BuildLinkSymbol gives it.
bool FitsItem(const OldItem& old, int code) {
    if (old.code != code || old.part == nullptr || old.part->tag != ItemPartType(code))
        return false;
    return code != kItemFillStyle || RecGetInt(old.part, A_PGINTSTYLE_N) == 1;
}

// Gives the shape exactly these points, in order: the old point records take the new places,
// the missing ones are added after them, the extra ones go.
void SetShapePoints(Record* shape, int code, std::span<const Point> points) {
    const int rel = code == kItemPolyline ? R_POLYLINE_PTPL : R_POLYGONE_PTPG;
    const int xAttr = code == kItemPolyline ? A_PTPL_X : A_PTPG_X;
    const int yAttr = code == kItemPolyline ? A_PTPL_Y : A_PTPG_Y;
    const int countAttr = code == kItemPolyline ? A_POLYLINE_NBPOINT : A_POLYGONE_NBPOINT;
    std::size_t i = 0;
    // Oldest first, as they were added.
    for (Record* q = RecLastMember(rel, shape); q != nullptr && q != shape;) {
        Record* newer = RecPrevMember(rel, q);
        if (i < points.size()) {
            RecSetDouble(q, xAttr, points[i].x);
            RecSetDouble(q, yAttr, points[i].y);
        } else {
            RecDeleteRecord(q);
        }
        ++i;
        q = newer;
    }
    for (std::size_t k = std::min(i, points.size()); k < points.size(); ++k)
        AddShapePoint(shape, code, points[k].x, points[k].y, static_cast<int>(k) + 1);
    RecSetInt(shape, countAttr, static_cast<int>(points.size()));
}

void FillItem(Record* part, const WantedItem& want, std::span<const Point> points) {
    switch (want.code) {
    case kItemLinkEnd:
        RecSetDouble(part, A_PTEXTR_X, points[0].x);
        RecSetDouble(part, A_PTEXTR_Y, points[0].y);
        break;
    case kItemLinkPoint:
        RecSetDouble(part, A_PTINT_X, points[0].x);
        RecSetDouble(part, A_PTINT_Y, points[0].y);
        break;
    case kItemPolyline:
    case kItemPolygon:
        SetShapePoints(part, want.code, points);
        break;
    default: // the fill style keeps its value
        break;
    }
}

// A new item as wanted, just before `at` in drawing order (at the end without one).
Record* NewItem(Record* symbol, Record* at, const WantedItem& want) {
    ItemPlace place{.symbol = symbol, .at = at};
    switch (want.code) {
    case kItemLinkEnd:
    case kItemLinkPoint: {
        Record* item = RecCreateITEMAfter(symbol, at);
        RecSetInt(item, A_ITEM_CODE, want.code);
        if (want.code == kItemLinkEnd)
            RecCreatePTEXTR(item);
        else
            RecCreatePTINT(item);
        return item;
    }
    case kItemFillStyle:
        return AddItemAttribute(place, kItemFillStyle, 1, 0);
    default:
        AddShapeItem(place, want.code);
        return place.first;
    }
}

// Makes the symbol's items the wanted ones, in order, reusing the items that fit.
void ReconcileItems(Record* symbol, std::span<const WantedItem> wanted,
                    std::span<const Point> points) {
    // The engine runs on one thread: the buffer serves every rewrite.
    static std::vector<OldItem> old;
    old.clear();
    for (Record* it = RecLastMember(R_FIGURINE_ITEM, symbol); it != nullptr && it != symbol;
         it = RecPrevMember(R_FIGURINE_ITEM, it))
        old.push_back({it, GetItemRecord(it), RecGetInt(it, A_ITEM_CODE)});
    std::size_t j = 0;
    for (const WantedItem& want : wanted) {
        // An old item that fits neither this wanted item nor, one further, goes; one that fits the
        // next wanted item waits for it.
        if (j + 1 < old.size() && !FitsItem(old[j], want.code) && FitsItem(old[j + 1], want.code))
            RecDeleteRecord(old[j++].item);
        Record* part;
        if (j < old.size() && FitsItem(old[j], want.code)) {
            part = old[j++].part;
        } else {
            part = GetItemRecord(NewItem(symbol, j < old.size() ? old[j].item : nullptr, want));
        }
        FillItem(part, want, points.subspan(want.first, want.count));
    }
    for (; j < old.size(); ++j)
        RecDeleteRecord(old[j].item);
}

// Asks for the cache line of the record that holds the link field, without waiting for it.
void PrefetchLinkField(const Record* r, int rel, int RelationInfo::*field) {
    if (r != nullptr) __builtin_prefetch(&FieldAt<LinkWord>(r, g_relations[rel].*field));
}

} // namespace

void PrefetchLinkRebuild(const Record* link) {
    PrefetchLinkField(RecGetOwner(R_NOEUD_ARC_ORIG, link), R_OBJAPP_NOEUD, &RelationInfo::next);
    PrefetchLinkField(RecGetOwner(R_NOEUD_ARC_EXT, link), R_OBJAPP_NOEUD, &RelationInfo::next);
    if (Record* q = RecLastMember(R_ARC_POINTARC, link); q != link)
        PrefetchLinkField(q, R_ARC_POINTARC, &RelationInfo::prev);
}

bool ReshapeLinkSymbol(Record* link, Record* graphic) {
    Record* symbol = BuiltGraphicSymbol(graphic);
    if (symbol == nullptr || !IsPlainLinkSymbol(symbol, graphic) || !GappedPatterns(link).empty())
        return false;
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    // The items are read last; their fetch overlaps the path's.
    PrefetchLinkField(RecLastMember(R_FIGURINE_ITEM, symbol), R_FIGURINE_ITEM, &RelationInfo::prev);
    LinkPath path;
    TraceLinkPath(link, space, true, path);
    const std::span<const Point> p = path.Points();
    const std::span<const int> flags = path.Flags();
    const std::size_t n = p.size();
    static std::vector<WantedItem> wanted;
    static std::vector<Point> points;
    static std::vector<Point> line;
    wanted.clear();
    points.clear();
    line.clear();
    auto add = [&](int code, std::span<const Point> at) {
        wanted.push_back({code, points.size(), at.size()});
        points.insert(points.end(), at.begin(), at.end());
    };
    auto addPoint = [&](int code, Point at) { add(code, std::span<const Point>(&at, 1)); };
    if (n < 2) {
        const Point at = n == 1 ? p[0] : Point{};
        SetGraphicBox(graphic, {at.x, at.y, at.x, at.y});
        RecSetInt(graphic, A_OBJGRAPH_NBPOINTS, 0);
        if (n == 1) {
            addPoint(kItemLinkEnd, at);
            addPoint(kItemLinkEnd, at);
        }
        ReconcileItems(symbol, wanted, points);
        return true;
    }
    // The same items, in the same order, as BuildLinkSymbol below.
    addPoint(kItemLinkEnd, p.front());
    int count = 0;
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q), ++count)
        addPoint(kItemLinkPoint, {RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
    addPoint(kItemLinkEnd, p.back());
    RecSetInt(graphic, A_OBJGRAPH_NBPOINTS, count + 2);

    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    bool open = flags[0] == 1;
    if (open) line.push_back(p[0]);
    auto closeLine = [&] {
        if (open && line.size() >= 2) add(kItemPolyline, line);
        line.clear();
    };
    for (std::size_t i = 1; i < n; ++i) {
        box = {std::fmin(box.xmin, p[i].x), std::fmin(box.ymin, p[i].y),
               std::fmax(box.xmax, p[i].x), std::fmax(box.ymax, p[i].y)};
        if (flags[i - 1] == 1 && open) {
            line.push_back(p[i]);
        } else if (flags[i] == 1) {
            closeLine();
            open = true;
            line.push_back(p[i]);
        } else {
            closeLine();
            open = false;
        }
    }
    closeLine();

    const int arrows = RecGetInt(link, A_ARC_TYPEFLECHE);
    if (arrows != F_NO_ARROW && space != nullptr) {
        const double size = ArrowSize(space);
        auto arrow = [&](Point from, Point tip) {
            Point corners[3];
            if (!ArrowCorners(from, tip, size, corners)) return;
            add(kItemFillStyle, {});
            add(kItemPolygon, corners);
        };
        if (arrows == F_ORIGIN || arrows == F_ENDPOINTS) arrow(p[1], p[0]);
        if (arrows == F_EXTREMITY || arrows == F_ENDPOINTS) arrow(p[n - 2], p[n - 1]);
    }
    SetGraphicBox(graphic, box);
    ReconcileItems(symbol, wanted, points);
    return true;
}

namespace {
std::uint64_t g_linkSymbolWork = 0;
} // namespace

std::uint64_t LinkSymbolWork() {
    return g_linkSymbolWork;
}

void BuildLinkSymbol(Record* link, Record*, Record*, Record* graphic) {
    ++g_linkSymbolWork;
    Record* symbol = RecCreateFIGURINE();
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    LinkPath path;
    TraceLinkPath(link, space, true, path);
    const std::span<const Point> p = path.Points();
    const std::span<const int> flags = path.Flags();
    const std::size_t n = p.size();
    SetLinkShapeFigures(link, graphic, p);
    if (n < 2) {
        if (n == 1) {
            AddPointItem(symbol, kItemLinkEnd, p[0]);
            AddPointItem(symbol, kItemLinkEnd, p[0]);
        }
        return;
    }
    // Link points keep their stored places, whatever clipping did to the ends.
    AddPointItem(symbol, kItemLinkEnd, p.front());
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q))
        AddPointItem(symbol, kItemLinkPoint,
                     {RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
    AddPointItem(symbol, kItemLinkEnd, p.back());

    const std::vector<Record*> gapped = GappedPatterns(link);
    Record* line = flags[0] == 1 ? StartPolyline(symbol, p[0]) : nullptr;
    for (std::size_t i = 1; i < n; ++i) {
        if (flags[i - 1] == 1 && line != nullptr) {
            if (!gapped.empty()) CutPolylineAtPatternGaps(gapped, space, p[i - 1], p[i], line);
            AppendShapePoint(line, p[i].x, p[i].y);
        } else if (flags[i] == 1)
            line = StartPolyline(symbol, p[i]);
        else
            line = nullptr;
    }
    // A polyline left with its first point alone draws nothing.
    if (line != nullptr && RecGetInt(line, A_POLYLINE_NBPOINT) < 2)
        RecDeleteRecord(RecGetOwner(R_ITEM_POLYLINE, line));

    const int arrows = RecGetInt(link, A_ARC_TYPEFLECHE);
    if (arrows != F_NO_ARROW && space != nullptr) {
        const double size = ArrowSize(space);
        if (arrows == F_ORIGIN || arrows == F_ENDPOINTS) AddArrow(symbol, p[1], p[0], size);
        if (arrows == F_EXTREMITY || arrows == F_ENDPOINTS)
            AddArrow(symbol, p[n - 2], p[n - 1], size);
    }
}

void DeferLinkSymbol(Record* link, Record* graphic) {
    ++g_linkSymbolWork;
    LinkPath path;
    TraceLinkPath(link, RecGetOwner(R_ESPACE_OBJGRAPH, graphic), true, path);
    SetLinkShapeFigures(link, graphic, path.Points());
}

void BuildLinkPatternSymbol(Record* link, Record* patternModel, Record* graphic) {
    Record* symbol = RecCreateFIGURINE();
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    Record* drawn = RecGetOwner(R_FIGURINE_TYPEMOTIF, patternModel);
    if (space == nullptr || space == GetDefaultSpace() || drawn == nullptr) return;
    const double k = PatternScale(patternModel, space);
    if (k == 0) return;
    const PatternModelPlacement model{.mode = RecGetInt(patternModel, A_TYPEMOTIF_MODE),
                                      .oriented = RecGetInt(patternModel, A_TYPEMOTIF_ORIENT) !=
                                                  F_NOT_ORIENTED,
                                      .xmin = k * RecGetDouble(drawn, A_FIGURINE_XMIN),
                                      .xmax = k * RecGetDouble(drawn, A_FIGURINE_XMAX),
                                      .dist = RecGetDouble(patternModel, A_TYPEMOTIF_DIST),
                                      .pos = RecGetDouble(patternModel, A_TYPEMOTIF_POS),
                                      .maxCount = RecGetInt(patternModel, A_TYPEMOTIF_ELTMAX)};
    if (model.mode == kPatternWidthSpacing && model.xmax - model.xmin == 0) return;

    std::vector<int> flags;
    const std::vector<Point> p = BuildLinkPolyline(link, space, &flags, true);
    if (p.size() < 2) return;
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p)
        box = {std::fmin(box.xmin, q.x), std::fmin(box.ymin, q.y), std::fmax(box.xmax, q.x),
               std::fmax(box.ymax, q.y)};
    RecSetDouble(graphic, A_OBJGRAPH_XMIN, box.xmin);
    RecSetDouble(graphic, A_OBJGRAPH_XMAX, box.xmax);
    RecSetDouble(graphic, A_OBJGRAPH_YMIN, box.ymin);
    RecSetDouble(graphic, A_OBJGRAPH_YMAX, box.ymax);

    ItemPlace place{.symbol = symbol};
    for (const PatternOccurrence& o : PlacePatternsAlongPolyline(model, p, flags)) {
        Record* sub = AddSubsymbolItemOf(place, u"", drawn, o.at.x / k, o.at.y / k, o.direction.x,
                                         o.direction.y);
        RecSetInt(sub, A_SOUSFIG_FLAG, o.flag);
    }
}

std::vector<Point> BuildLinkPolyline(Record* link, Record* space, std::vector<int>* flags,
                                     bool clip) {
    LinkPath path;
    TraceLinkPath(link, space, clip, path);
    const std::span<const Point> points = path.Points();
    if (flags != nullptr) flags->assign(path.Flags().begin(), path.Flags().end());
    return {points.begin(), points.end()};
}

std::size_t LinkPolylineHead(Record* link, Record* space, Point (&head)[2]) {
    LinkPath path;
    TraceLinkPath(link, space, false, path);
    const std::span<const Point> points = path.Points();
    for (std::size_t i = 0; i < 2 && i < points.size(); ++i)
        head[i] = points[i];
    return points.size();
}

bool LinkPathEnd(Record* link, Record* space, bool last, Point& out) {
    Record* common = GetObjectCommonRecord(link);
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, common);
    const bool follows = (master != nullptr && RecGetInt(master, A_OBJAPP_TYPEAPP) == T_ARC) ||
                         RecGetOwner(R_TRONCON_ARC, link) != nullptr;
    if (follows || DefaultInt(FSymbolClipping) == 1) {
        // Its points are refreshed, or an end may be cut, as the whole path is traced.
        LinkPath path;
        TraceLinkPath(link, space, true, path);
        const std::span<Point> p = path.Points();
        if (p.empty()) return false;
        out = last ? p.back() : p.front();
        return true;
    }
    // Unclipped, an end of the path is the link's end there, else its nearest point.
    Record* node = RecGetOwner(last ? R_NOEUD_ARC_EXT : R_NOEUD_ARC_ORIG, link);
    if (node != nullptr) {
        Record* g = FindObjectGraphic(CommonOfCore(R_OBJAPP_NOEUD, node), space);
        out = last ? EndPoint(link, g, A_ARC_PEXT, A_ARC_XEXT, A_ARC_YEXT)
                   : EndPoint(link, g, A_ARC_PORIG, A_ARC_XORIG, A_ARC_YORIG);
        return true;
    }
    // The chain runs from the last link point to the first.
    Record* q = last ? RecFirstMember(R_ARC_POINTARC, link) : RecLastMember(R_ARC_POINTARC, link);
    if (q != nullptr && q != link) {
        out = {RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)};
        return true;
    }
    Record* other = RecGetOwner(last ? R_NOEUD_ARC_ORIG : R_NOEUD_ARC_EXT, link);
    if (other == nullptr) return false;
    Record* g = FindObjectGraphic(CommonOfCore(R_OBJAPP_NOEUD, other), space);
    out = last ? EndPoint(link, g, A_ARC_PORIG, A_ARC_XORIG, A_ARC_YORIG)
               : EndPoint(link, g, A_ARC_PEXT, A_ARC_XEXT, A_ARC_YEXT);
    return true;
}

int DeriveLinkPointsFromTrunkSection(Record* carryingLink, Record* link, Record* space) {
    while (Record* q = FirstMemberOrNull(R_ARC_POINTARC, link))
        RemoveLinkPoint(q);
    RecSetInt(link, A_ARC_NBPOINTS, 0);
    const std::vector<Point> p = BuildLinkPolyline(carryingLink, space);
    const std::size_t n = p.size();
    if (n < 3) return 0;
    std::vector<double> along(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + GetSegmentLength(p[i - 1], p[i]);
    const double total = along[n - 1];
    // A node that is not slaved sits at its own end of the carrying link; any other at the end
    // of the link it stands for.
    Record* carrierOrigin = RecGetOwner(R_NOEUD_ARC_ORIG, carryingLink);
    Record* carrierExtremity = RecGetOwner(R_NOEUD_ARC_EXT, carryingLink);
    auto position = [&](Record* node, double unslaved) {
        if (node == nullptr) return unslaved;
        if (node == carrierOrigin) unslaved = 0;
        if (node == carrierExtremity) unslaved = total;
        const double at = RecGetDouble(node, A_NOEUD_POSITIONARC);
        switch (RecGetInt(node, A_NOEUD_ASSERVISSEMENT)) {
        case F_RELATIVE:
            return std::min(at * total, total);
        case F_ABSOLUTE:
            return std::min(at, total);
        default:
            return std::min(unslaved, total);
        }
    };
    const double s = position(RecGetOwner(R_NOEUD_ARC_ORIG, link), 0.0);
    const double e = position(RecGetOwner(R_NOEUD_ARC_EXT, link), total);
    if (s < e) {
        for (std::size_t i = 1; i < n; ++i)
            if (s < along[i] && along[i] < e) AddLinkPoint(link, 0, p[i].x, p[i].y, 1);
    } else {
        for (std::size_t i = n - 1; i-- > 0;)
            if (e < along[i] && along[i] < s) AddLinkPoint(link, 0, p[i].x, p[i].y, 1);
    }
    return 1;
}

void MarkDependantGraphicsModified(Record* link, Record* space) {
    ForEachMember(R_ARC_MOTIF, link,
                  [&](Record* m) { MarkModified(GetObjectCommonRecord(m), space); });
    for (int rel : {R_ARC_INDIC_1, R_ARC_INDIC_2})
        ForEachMember(rel, link, [&](Record* r) { MarkModified(GetObjectCommonRecord(r), space); });
    ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link),
                  [&](Record* bound) { MarkModified(bound, space); });
    for (int rel : {R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2})
        ForEachMember(rel, link, [&](Record* r) { MarkModified(GetObjectCommonRecord(r), space); });
}

} // namespace vesk
