// A drawing's boundary and frame: explicit geometry, outlines taken from items, the events, the
// symbol's name, and the links stopping at the new boundary.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_support.h"
#include "graph/drawings/symbol_contour.h"
#include "graph/drawings/symbol_outline.h"
#include "graph/graphic_status.h"

namespace vesk::testing {
namespace {

using Points = std::vector<double>;

// Checks how a drawing's boundary and frame are built and stored. The fixture places a drawing at
// (10, 20) and gives it four items, whose order of creation fixes the numbers that the item cases
// use. Tests pass absolute coordinates to FAddDrawingBoundary or FAddDrawingFrame, then read the
// symbol's records through BoundaryShape and FrameShape, where points are relative to the drawing:
// 14 goes in and 4 comes out. Events and contour points are checked against the same geometry.
class DrawingOutlineTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        drawing_ = FCreateDrawing(10.0, 20.0, 0);
        ASSERT_NE(drawing_, nullptr);
        // Drawable items 1 to 4: a triangle, a rectangle, a circle of radius 5 and a text.
        const double triangle[] = {10, 20, 14, 20, 10, 23};
        FAddDrawingItem(drawing_, 0, FPolygon, FPointsArray, 3, triangle, 0);
        FAddDrawingItem(drawing_, 0, FRectangle, 11.0, 21.0, 13.0, 24.0, 0);
        FAddDrawingItem(drawing_, 0, FCircle, 12.0, 22.0, 5.0, 0);
        FAddDrawingItem(drawing_, 0, FText, 10.0, 20.0, u"T", 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    Record* Symbol() { return SymbolOf(drawing_); }
    // Returns null when the symbol has no boundary; BoundaryShape relies on that to report "none".
    Record* Boundary() { return FirstMemberOrNull(R_FIGURINE_CTPG, Symbol()); }
    Record* Frame() { return FirstMemberOrNull(R_FIGURINE_CADRE, Symbol()); }

    // The boundary as stored: "polygon" with its points oldest first, "circle" with its centre
    // and rim point, or "none".
    std::pair<std::string, Points> BoundaryShape() {
        // The record's tag decides how it is read: T_CTCL holds two points in fixed fields, while
        // anything else is taken as a polygon with a list of point records.
        Record* b = Boundary();
        if (b == nullptr) return {"none", {}};
        Points out;
        if (b->tag == T_CTCL) {
            for (int a : {A_CTCL_X1, A_CTCL_Y1, A_CTCL_X2, A_CTCL_Y2})
                out.push_back(RecGetDouble(b, a));
            return {"circle", out};
        }
        // The walk runs from the last member backwards to obtain creation order, and stops on null
        // or on reaching the owner b again.
        for (Record* p = RecLastMember(R_CTPG_PTCT, b); p != nullptr && p != b;
             p = RecPrevMember(R_CTPG_PTCT, p))
            out.insert(out.end(), {RecGetDouble(p, A_PTCT_X), RecGetDouble(p, A_PTCT_Y)});
        // The stored count must agree with the list itself; out holds two numbers for each point,
        // hence the division.
        EXPECT_EQ(RecGetInt(b, A_CTPG_NBPOINT), static_cast<int>(out.size() / 2));
        return {"polygon", out};
    }
    // The frame's shape, outline count and whole table.
    std::tuple<int, int, Points> FrameShape() {
        Record* f = Frame();
        if (f == nullptr) return {0, 0, {}};
        const int shape = RecGetInt(f, A_CADRE_FORME);
        const int n = RecGetInt(f, A_CADRE_NBPOINTS);
        // An ellipse's table has two more pairs than its point count says: the centre and the two
        // half-axes. With 64 points that makes 66 pairs, or 132 doubles.
        const int entries = shape == kFrameEllipse ? n + 2 : n;
        const auto* xy = static_cast<const double*>(RecGetPointer(f, A_CADRE_TABPOINTS));
        // A frame of no points may have no table, so a null pointer is read as an empty one.
        return {shape, n, xy == nullptr ? Points{} : Points(xy, xy + 2 * entries)};
    }
    // Flattens an event's parameters from index from into one list, so codes and coordinates can
    // be compared together. Parameters of type 2 are read as floating point and others as
    // integers; callers pass 2 to skip the leading ones.
    static Points DoubleParams(const PostedEvent& e, std::size_t from) {
        Points out;
        for (std::size_t i = from; i < e.params.size(); ++i)
            out.push_back(RecGetInt(e.params[i], A_PARAMEVT_TYPEVAL) == 2
                              ? RecGetDouble(e.params[i], A_PARAMEVT_VALFLOAT)
                              : RecGetInt(e.params[i], A_PARAMEVT_VALINT));
        return out;
    }

    void* drawing_ = nullptr;
};

// The cases share one drawing and run in order, so each also shows that its boundary replaces the
// one left by the case before.
TEST_F(DrawingOutlineTest, BoundaryFromGeometryOrFromAnItem) {
    const double xy[] = {10, 20, 12, 20};
    struct Case {
        const char* what;
        void (*set)(void* d, const double* xy);
        std::string kind;
        Points stored; // relative to the drawing at (10, 20)
        std::vector<int> events;
    };
    const Case cases[] = {
        {"triangle",
         [](void* d, const double*) {
             // Relative to (10, 20) the point (14, 20) becomes (4, 0) and (10, 23) becomes (0, 3).
             // The whole polygon posts one event, not one for each point.
             FAddDrawingBoundary(d, FPolygonBoundary, FPoint, 10.0, 20.0, FPoint, 14.0, 20.0,
                                 FPoint, 10.0, 23.0, 0);
         },
         "polygon",
         {0, 0, 4, 0, 0, 3},
         {1026}},
        {"array after a single point",
         [](void* d, const double* p) {
             // Single points and arrays add to the same polygon in list order: (11, 22) gives (1,
             // 2), then the array gives (0, 0) and (2, 0).
             FAddDrawingBoundary(d, FPolygonBoundary, FPoint, 11.0, 22.0, FPointsArray, 2, p, 0);
         },
         "polygon",
         {1, 2, 0, 0, 2, 0},
         {1026}},
        {"circle",
         [](void* d, const double*) {
             // A circle is stored as centre and rim point, the rim lying one radius along y:
             // centre (0, 0) and rim (0, 5).
             FAddDrawingBoundary(d, FCircleBoundary, 10.0, 20.0, 5.0, 0);
         },
         "circle",
         {0, 0, 0, 5},
         {1026}},
        {"circle replaced by an empty polygon",
         [](void* d, const double*) {
             // A second boundary code in one list starts a new boundary: the circle is replaced,
             // an event is posted for each, and the polygon stays without points.
             FAddDrawingBoundary(d, FCircleBoundary, 10.0, 20.0, 5.0, FPolygonBoundary, 0);
         },
         "polygon",
         {},
         {1026, 1026}},
        {"points without a polygon go nowhere",
         [](void* d, const double*) {
             // With a circle current, the point is passed over without an error or an event, and
             // the circle keeps its centre (2, 0) and rim (2, 1).
             FAddDrawingBoundary(d, FCircleBoundary, 12.0, 20.0, 1.0, FPoint, 1.0, 1.0, 0);
         },
         "circle",
         {2, 0, 2, 1},
         {1026}},
        {"polygon item, in drawing order",
         [](void* d, const double*) { FAddDrawingBoundary(d, FItemBoundary, 1, 0); },
         "polygon",
         {0, 0, 4, 0, 0, 3},
         {1026}},
        {"rectangle item: its four corners",
         [](void* d, const double*) { FAddDrawingBoundary(d, FItemBoundary, 2, 0); },
         "polygon",
         {1, 1, 1, 4, 3, 4, 3, 1},
         {1026}},
        {"circle item",
         [](void* d, const double*) { FAddDrawingBoundary(d, FItemBoundary, 3, 0); },
         "circle",
         {2, 2, 2, 7},
         {1026}},
        {"points added to a polygon taken from an item",
         [](void* d, const double*) {
             // The copied corners come first and the extra point last, as (0, 0), and both belong
             // to the one event.
             FAddDrawingBoundary(d, FItemBoundary, 2, FPoint, 10.0, 20.0, 0);
         },
         "polygon",
         {1, 1, 1, 4, 3, 4, 3, 1, 0, 0},
         {1026}},
    };
    SetEventMask(0x400);
    for (const Case& c : cases) {
        // The name is set again before each case because changing the boundary clears it;
        // otherwise the last check would pass on a name already empty.
        RecSetString(Symbol(), A_FIGURINE_NOM, u"named");
        const auto mark = Mark();
        c.set(drawing_, xy);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(BoundaryShape(), std::make_pair(c.kind, c.stored)) << c.what;
        EXPECT_EQ(Codes(EventsSince(mark)), c.events) << c.what;
        EXPECT_EQ(std::u16string(RecGetString(Symbol(), A_FIGURINE_NOM)), u"") << c.what;
    }
}

TEST_F(DrawingOutlineTest, BoundaryEventsCarryAbsolutePointsOrTheItemPosition) {
    SetEventMask(0x400);
    auto mark = Mark();
    FAddDrawingBoundary(drawing_, FPolygonBoundary, FPoint, 10.0, 20.0, FPoint, 14.0, 20.0, FPoint,
                        10.0, 23.0, 0);
    auto events = EventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RecGetInt(events[0].params[0], A_PARAMEVT_TYPEVAL), 8);
    EXPECT_EQ(ObjectParam(events[0], 1), drawing_);
    // Each point is preceded by its own 1039, and the coordinates are the absolute ones passed in,
    // not the stored relative ones.
    EXPECT_EQ(DoubleParams(events[0], 2), (Points{1110, 1039, 10, 20, 1039, 14, 20, 1039, 10, 23}));

    mark = Mark();
    // Two boundaries in one list, so two events in the same order.
    FAddDrawingBoundary(drawing_, FCircleBoundary, 11.0, 22.0, 5.0, FItemBoundary, 3, 0);
    events = EventsSince(mark);
    ASSERT_EQ(events.size(), 2u);
    // Unlike polygon points, the circle's centre is reported relative to the drawing: 11 - 10 = 1
    // and 22 - 20 = 2, followed by the radius instead of a rim point.
    EXPECT_EQ(DoubleParams(events[0], 2), (Points{1111, 1, 2, 5}));
    // The circle's group starts after those of the polygon and the rectangle, seven items each.
    EXPECT_EQ(DoubleParams(events[1], 2), (Points{1113, 15}));
}

TEST_F(DrawingOutlineTest, LinksStopAtTheNewBoundary) {
    Record* g = FindObjectGraphic(Common(drawing_), GetDefaultSpace());
    FAddDrawingBoundary(drawing_, FCircleBoundary, 10.0, 20.0, 5.0, 0);
    // Starts at a value the test does not expect, so a 0 afterwards must have been written by the
    // call.
    int flag = -1;
    // From the centre (10, 20) towards (30, 20), a circle of radius 5 is left at x = 10 + 5 = 15.
    Point at = GetSymbolContourPoint(g, {10, 20}, {30, 20}, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(at.x, 15, 1e-9);
    EXPECT_NEAR(at.y, 20, 1e-9);
    FAddDrawingBoundary(drawing_, FItemBoundary, 2, 0);
    // The rectangle spans y from 21 to 24 in absolute terms, so a line from (12, 22) towards (12,
    // 40) leaves it at y = 24. The same graphic is used as before, so it must follow the replaced
    // boundary.
    at = GetSymbolContourPoint(g, {12, 22}, {12, 40}, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(at.x, 12, 1e-9);
    EXPECT_NEAR(at.y, 24, 1e-9);
}

TEST_F(DrawingOutlineTest, FrameFromGeometryOrFromAnItem) {
    const double xy[] = {10, 20, 12, 20, 12, 23};
    // head is compared with a small tolerance because circle points come from sine and cosine;
    // tail is compared exactly.
    struct Case {
        const char* what;
        void (*set)(void* d, const double* xy);
        int shape;
        int count;
        Points head; // the first entries of the table, relative
        Points tail; // the last two entries
    };
    // For the circle at (11, 22) with radius 3, the first outline point is (1 + 3, 2) = (4, 2),
    // and the table ends with the centre (1, 2) and the half-axes (3, 3). Code 1238 copies an
    // item, and the stored shape is then 1236 or 1237, never 1238.
    const Case cases[] = {
        {"polygon",
         [](void* d, const double* p) { FAddDrawingFrame(d, 1236, 3, p, 0); },
         1236,
         3,
         {0, 0, 2, 0, 2, 3},
         {2, 0, 2, 3}},
        {"polygon of no point",
         [](void* d, const double* p) { FAddDrawingFrame(d, 1236, 0, p, 0); },
         1236,
         0,
         {},
         {}},
        {"circle",
         [](void* d, const double*) { FAddDrawingFrame(d, 1237, 11.0, 22.0, 3.0, 0); },
         1237,
         64,
         {4, 2},
         {1, 2, 3, 3}},
        {"polygon item",
         [](void* d, const double*) { FAddDrawingFrame(d, 1238, 1, 0); },
         1236,
         3,
         {0, 0, 4, 0, 0, 3},
         {4, 0, 0, 3}},
        {"rectangle item",
         [](void* d, const double*) { FAddDrawingFrame(d, 1238, 2, 0); },
         1236,
         4,
         {1, 1, 1, 4, 3, 4, 3, 1},
         {3, 4, 3, 1}},
        {"circle item of radius 5",
         [](void* d, const double*) { FAddDrawingFrame(d, 1238, 3, 0); },
         1237,
         64,
         {7, 2},
         {2, 2, 5, 5}},
    };
    SetEventMask(0x400);
    for (const Case& c : cases) {
        const auto mark = Mark();
        c.set(drawing_, xy);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        const auto [shape, count, table] = FrameShape();
        EXPECT_EQ(shape, c.shape) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // Stops the test before the loop could read past a table that is too short.
        ASSERT_GE(table.size(), c.head.size()) << c.what;
        for (std::size_t i = 0; i < c.head.size(); ++i)
            EXPECT_NEAR(table[i], c.head[i], 1e-12) << c.what << " " << i;
        // Without a tail the table may be empty, and stepping back four doubles from its end would
        // be out of range.
        if (!c.tail.empty()) {
            EXPECT_EQ(Points(table.end() - 4, table.end()), c.tail) << c.what;
        }
        EXPECT_EQ(Codes(EventsSince(mark)), (std::vector<int>{1042})) << c.what;
    }
    // The polygon's event carries its points absolute.
    const auto mark = Mark();
    // The count rules, not the array: xy holds three points, but only the first two reach the
    // event.
    FAddDrawingFrame(drawing_, 1236, 2, xy, 0);
    const auto events = EventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(DoubleParams(events[0], 2), (Points{1236, 1039, 10, 20, 1039, 12, 20}));
}

TEST_F(DrawingOutlineTest, EllipseFrameOutline) {
    Record* symbol = RecCreateFIGURINE();
    // Called directly on a bare symbol, with centre (1, 2) and unequal half-axes 3 and 4, so that
    // swapped axes would show.
    BuildEllipseFrame(symbol, 1, 2, 3, 4);
    Record* f = FirstMemberOrNull(R_FIGURINE_CADRE, symbol);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(RecGetInt(f, A_CADRE_FORME), 1237);
    EXPECT_EQ(RecGetInt(f, A_CADRE_NBPOINTS), 64);
    const auto* xy = static_cast<const double*>(RecGetPointer(f, A_CADRE_TABPOINTS));
    // This is a full turn divided by 64. Point 0 lies at (4, 2), point 16 a quarter turn on at
    // about (1, 6), and point 63 one step short of the start, so the outline does not repeat its
    // first point.
    const double step = 0.09817477042468103;
    for (int k : {0, 1, 16, 33, 63}) {
        EXPECT_DOUBLE_EQ(xy[2 * k], 1 + 3 * std::cos(k * step)) << k;
        EXPECT_DOUBLE_EQ(xy[2 * k + 1], 2 + 4 * std::sin(k * step)) << k;
    }
    // The 64 points fill doubles 0 to 127, so centre and half-axes begin at 128.
    EXPECT_EQ(Points(xy + 128, xy + 132), (Points{1, 2, 3, 4}));
    // A second frame replaces the first.
    BuildEllipseFrame(symbol, 0, 0, 1, 1);
    EXPECT_EQ(RecGetNthMember(R_FIGURINE_CADRE, 2, symbol), nullptr);
    // The test created this symbol itself, outside any drawing, and so has to delete it.
    RecDeleteFIGURINE(symbol);
}

TEST_F(DrawingOutlineTest, BadInputGivesItsErrorAndChangesNothing) {
    FAddDrawingBoundary(drawing_, FCircleBoundary, 10.0, 20.0, 5.0, 0);
    FAddDrawingFrame(drawing_, 1237, 10.0, 20.0, 2.0, 0);
    // Set after the boundary is added, since adding one clears the name.
    RecSetString(Symbol(), A_FIGURINE_NOM, u"named");
    const auto boundary = BoundaryShape();
    const auto frame = FrameShape();
    void* node = Node(u"N");
    // Taken after the node is created, so that the node is part of the expected count.
    const std::size_t withNode = Live();
    struct Case {
        const char* what;
        void (*call)(void* drawing, void* node);
        int code;
    };
    const Case cases[] = {
        {"boundary: null", [](void*, void*) { FAddDrawingBoundary(nullptr, FPolygonBoundary, 0); },
         FERR_NO_SUCH_DRAWING},
        {"boundary: a node", [](void*, void* n) { FAddDrawingBoundary(n, FPolygonBoundary, 0); },
         FERR_NO_SUCH_DRAWING},
        {"frame: a node", [](void*, void* n) { FAddDrawingFrame(n, 1237, 1.0, 1.0, 1.0, 0); },
         FERR_NO_SUCH_DRAWING},
        {"boundary: no item 9", [](void* d, void*) { FAddDrawingBoundary(d, FItemBoundary, 9, 0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"boundary: item 0", [](void* d, void*) { FAddDrawingBoundary(d, FItemBoundary, 0, 0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"frame: no item 9", [](void* d, void*) { FAddDrawingFrame(d, 1238, 9, 0); },
         FERR_DRAWING_ITEM_NUMBER},
        {"boundary: a text item",
         [](void* d, void*) { FAddDrawingBoundary(d, FItemBoundary, 4, 0); }, FERR_DRAWING_ITEM},
        {"frame: a text item", [](void* d, void*) { FAddDrawingFrame(d, 1238, 4, 0); },
         FERR_DRAWING_ITEM},
    };
    // Boundary and frame are both compared after each call, so a refused frame must not disturb
    // the boundary either.
    for (const Case& c : cases) {
        c.call(drawing_, node);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), withNode) << c.what;
        EXPECT_EQ(BoundaryShape(), boundary) << c.what;
        EXPECT_EQ(FrameShape(), frame) << c.what;
    }
    // Only the item that names no record keeps the name; a frame item skipped does not.
    EXPECT_EQ(std::u16string(RecGetString(Symbol(), A_FIGURINE_NOM)), u"");

    // A text item is refused even without argument checking, and ends the boundary list.
    SetArgumentChecking(0);
    FErrorCode = 0;
    // Had the list gone on after the text item, FPolygonBoundary would have replaced the circle
    // with an empty polygon.
    FAddDrawingBoundary(drawing_, FItemBoundary, 4, FPolygonBoundary, 0);
    EXPECT_EQ(FErrorCode, FERR_DRAWING_ITEM);
    EXPECT_EQ(BoundaryShape(), boundary);
    FErrorCode = 0;
    FAddDrawingFrame(drawing_, 1238, 4, 0);
    // An item number that does not exist also ends the list here: the polygon code behind it
    // leaves the circle in place, this time with no error.
    FAddDrawingBoundary(drawing_, FItemBoundary, 9, FPolygonBoundary, 0);
    FAddDrawingBoundary(node, FPolygonBoundary, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FrameShape(), frame);
    EXPECT_EQ(BoundaryShape(), boundary);
    // Checking is a global setting, so it is turned on again before the remaining calls.
    SetArgumentChecking(1);

    // Unknown codes are reported and skipped, taking no value.
    FAddDrawingBoundary(drawing_, 1500, FPolygonBoundary, FPoint, 10.0, 20.0, 0);
    EXPECT_EQ(FErrorCode, FERR_DRAWING_ITEM);
    EXPECT_EQ(BoundaryShape(), std::make_pair(std::string("polygon"), Points{0, 0}));
    // FPolygonBoundary is accepted in a boundary list but not in a frame list, where it counts as
    // unknown.
    FAddDrawingFrame(drawing_, FPolygonBoundary, 1237, 10.0, 20.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, FERR_DRAWING_ITEM);
    EXPECT_EQ(std::get<0>(FrameShape()), 1237);
}

} // namespace
} // namespace vesk::testing
