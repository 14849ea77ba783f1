/*
 * Checks the lines drawn between objects: relaters, which join two objects, and rerouters, which
 * join two links at a common node; it also covers binding objects to a master and looking up
 * ports. A test creates the object, then follows its graphic in the default space to the symbol
 * and compares the shapes found there. Refusals come in two forms: some return null and must leave
 * the record count unchanged, while others set an error code but still make the object with a
 * default value. That is why the tests check the handle and the code separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flag_support.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/symbol_shapes.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

class RelaterTest : public FlagTest {
  protected:
    static Record* Drawn(void* object) { return GraphicIn(object, GetDefaultSpace()); }
    // The item codes of the graphic's symbol in drawing order.
    static std::vector<int> ItemCodes(Record* graphic) {
        // Runs from the last member to the first, since the item drawn first is the last in the
        // chain.
        std::vector<int> out;
        Record* symbol = GraphicSymbol(graphic);
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(RecGetInt(i, A_ITEM_CODE));
        return out;
    }
    // Returns null when no item has the code. The relation must be the one that belongs to the
    // code, such as R_ITEM_POLYGONE with kItemPolygon.
    static Record* FirstShape(Record* graphic, int code, int rel) {
        Record* symbol = GraphicSymbol(graphic);
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            if (RecGetInt(i, A_ITEM_CODE) == code) return RecFirstMember(rel, i);
        return nullptr;
    }
    // The two points of the relater's line.
    static PoleSegment RelaterLine(void* relater) {
        // Starts from a point that no test uses, so a line that could not be read fails the
        // comparison instead of passing as the origin.
        PoleSegment s{{-999, -999}, {-999, -999}};
        ReadPoleLine(Drawn(relater), s);
        return s;
    }
    // The coordinates are those of the net, not offsets from the object: on a node at x 10, a port
    // given x 8 is met at 8.
    void* PolePort(void* object, int number, double x, double y) {
        return FCreatePort(object, number, 2028, FXYPosition, x, y, 0);
    }
};

TEST_F(RelaterTest, ARelaterJoinsTheClosestCandidatePointsWithItsArrows) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    // From the port of b at x 8, port 1 of a is 13 away and port 2 only 5, so the free choice must
    // fall on port 2.
    PolePort(a, 1, -5, 0);
    PolePort(a, 2, 3, 0);
    PolePort(b, 1, 8, 0);
    void* relater = FCreateRelater(a, b, FArrowMode, F_ENDPOINTS, 0);
    ASSERT_NE(relater, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    PoleSegment line = RelaterLine(relater);
    EXPECT_POINT(line.objectEnd, 3, 0);
    EXPECT_POINT(line.flagEnd, 8, 0);
    // The line comes first, then a fill style and a polygon for each of the two arrows.
    EXPECT_EQ(ItemCodes(Drawn(relater)),
              (std::vector<int>{kItemPolyline, kItemFillStyle, kItemPolygon, kItemFillStyle,
                                kItemPolygon}));
    // The first arrow's tip is the first end and its base lies toward the second.
    Record* arrow = FirstShape(Drawn(relater), kItemPolygon, R_ITEM_POLYGONE);
    // The last member is the polygon's first point, its tip; the next point back belongs to the
    // base.
    Record* tip = RecLastMember(R_POLYGONE_PTPG, arrow);
    EXPECT_EQ(RecGetDouble(tip, A_PTPG_X), 3.0);
    EXPECT_GT(RecGetDouble(RecPrevMember(R_POLYGONE_PTPG, tip), A_PTPG_X), 3.0);

    // Ports named by number are the only candidates; moving an end node redraws the line.
    void* fixed = FCreateRelater(a, b, FOriginPortNumber, 1, FExtremityPortNumber, 1, 0);
    line = RelaterLine(fixed);
    EXPECT_POINT(line.objectEnd, -5, 0);
    EXPECT_POINT(line.flagEnd, 8, 0);
    // Moves b by (0, 2), taking its port from (8, 0) to (8, 2). The relater itself is not touched,
    // so its line must be redrawn through its end node.
    FMoveNode(b, 0.0, 2.0, 2059, 0);
    line = RelaterLine(fixed);
    EXPECT_POINT(line.flagEnd, 8, 2);
}

TEST_F(RelaterTest, CoincidingEndsGiveALineWithoutArrows) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 5, 0);
    // The port of a lies exactly on b, which has no port, so the closest points are one and the
    // same. A line of no length has no direction to point an arrow along.
    PolePort(a, 1, 5, 0);
    void* relater = FCreateRelater(a, b, FArrowMode, F_ENDPOINTS, 0);
    const PoleSegment line = RelaterLine(relater);
    EXPECT_POINT(line.objectEnd, 5, 0);
    EXPECT_POINT(line.flagEnd, 5, 0);
    EXPECT_EQ(ItemCodes(Drawn(relater)), std::vector<int>{kItemPolyline});
}

TEST_F(RelaterTest, RelaterEdgeCases) {
    void* node = Node(u"n", 0, 0);
    void* other = Node(u"o", 10, 0);
    void* drawing = FCreateDrawing(20.0, 0.0, 0);
    void* link = Link(node, other);
    PolePort(node, 2, 1, 1);

    const std::size_t before = Live();
    // An object cannot be joined to itself, and this refusal makes nothing.
    EXPECT_EQ(FCreateRelater(node, node, 0), nullptr);
    EXPECT_EQ(FErrorCode, 608);
    EXPECT_EQ(Live(), before);

    void* r = FCreateRelater(node, drawing, FOriginPortNumber, 2, 0);
    ASSERT_NE(r, nullptr);
    // The number given is stored as it is; an end without one holds -1.
    EXPECT_EQ(RecGetInt(R(r), A_TRAITUNION_NUMPT1), 2);
    EXPECT_EQ(RecGetInt(R(r), A_TRAITUNION_NUMPT2), -1);
    void *o1 = nullptr, *o2 = nullptr;
    FGetObjectsConnectedToRelater(r, &o1, &o2);
    EXPECT_EQ(o1, node);
    EXPECT_EQ(o2, drawing);

    // A link is not accepted as an end without error, but the relater is still returned, so a null
    // test alone would miss the 606.
    void* onLink = FCreateRelater(link, drawing, 0);
    EXPECT_NE(onLink, nullptr) << "made all the same";
    EXPECT_EQ(FErrorCode, 606);
    // Port 4 does not exist on the node, so the end falls back to -1, as if no number had been
    // given.
    void* badPort = FCreateRelater(node, other, FExtremityPortNumber, 4, 0);
    EXPECT_NE(badPort, nullptr);
    EXPECT_EQ(FErrorCode, 607);
    EXPECT_EQ(RecGetInt(R(badPort), A_TRAITUNION_NUMPT2), -1);

    // Changing an end: a pole port of that end's object, or nothing changes.
    PolePort(other, 3, 9, 1);
    FChangeRelaterEndpoint(badPort, F_EXTREMITY, FPortNumber, 3, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetInt(R(badPort), A_TRAITUNION_NUMPT2), 3);
    EXPECT_POINT(RelaterLine(badPort).flagEnd, 9, 1);
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The last two rows differ in where the port is missing: number 5 exists on neither object and
    // gives 607, while number 3 exists but on the other end's object and gives 606.
    const Row rows[] = {
        {"end", [&] { FChangeRelaterEndpoint(badPort, 2045, FPortNumber, 3, 0); }, 502},
        {"not a relater", [&] { FChangeRelaterEndpoint(node, F_ORIGIN, FPortNumber, 2, 0); }, 1401},
        {"no such port", [&] { FChangeRelaterEndpoint(badPort, F_EXTREMITY, FPortNumber, 5, 0); },
         607},
        {"port of the other end",
         [&] { FChangeRelaterEndpoint(badPort, F_ORIGIN, FPortNumber, 3, 0); }, 606},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t live = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), live);
        // The extremity must still hold the 3 set before the table, whichever end the failed call
        // named.
        EXPECT_EQ(RecGetInt(R(badPort), A_TRAITUNION_NUMPT2), 3);
    }

    // Counted with the earlier relaters in place, so that making and deleting one more must come
    // back to the same number.
    const std::size_t withRelaters = Live();
    void* extra = FCreateRelater(other, drawing, 0);
    FDeleteRelater(extra);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Live(), withRelaters);
}

// Node at the origin, the first link 10 long along x, the second 4 long along y: the arc joins
// the points 2 from the node on each and bulges away from it.
TEST_F(RelaterTest, TheRerouterArcJoinsPointsAtTheSameDistanceOnBothLinks) {
    void* node = Node(u"n", 0, 0);
    void* east = Node(u"e", 10, 0);
    void* north = Node(u"N", 0, 4);
    void* l1 = Link(node, east);
    // The second link arrives at the node while the first leaves it, so the direction of a link
    // must not matter.
    void* l2 = Link(north, node);
    // The distance is half of the shorter link, 0.5 * 4 = 2, so the arc runs between (2, 0) and
    // (0, 2).
    void* rerouter =
        FCreateRerouter(l1, l2, node, FPositionOnSegment, 0.5, FArrowMode, F_EXTREMITY, 0);
    ASSERT_NE(rerouter, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    Record* g = Drawn(rerouter);
    Record* arc = FirstShape(g, kItemArc, R_ITEM_ARCCERCLE);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_XC), -1);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_YC), -1);
    // The two end pairs are offsets from the centre: (-1, -1) + (3, 1) = (2, 0) and (-1, -1) + (1,
    // 3) = (0, 2). Both offsets are the square root of 10 long, which is the radius.
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_X1), 3);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_Y1), 1);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_X2), 1);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_Y2), 3);
    EXPECT_DOUBLE_EQ(RecGetDouble(arc, A_ARCCERCLE_R), std::sqrt(10.0));
    // The left bound is that of the whole circle, about -4.16, although the arc itself does not go
    // left of x 0.
    EXPECT_DOUBLE_EQ(RecGetDouble(g, A_OBJGRAPH_XMIN), -1 - std::sqrt(10.0));
    EXPECT_EQ(ItemCodes(g), (std::vector<int>{kItemArc, kItemFillStyle, kItemPolygon}));
    void *n = nullptr, *a = nullptr, *b = nullptr;
    FGetObjectsConnectedToRerouter(rerouter, &n, &a, &b);
    EXPECT_EQ(n, node);
    EXPECT_EQ(a, l1);
    EXPECT_EQ(b, l2);
}

TEST_F(RelaterTest, RerouterPositionsAndRefusals) {
    void* node = Node(u"n", 0, 0);
    void* a = Node(u"a", 10, 0);
    void* b = Node(u"b", 0, 10);
    void* c = Node(u"c", 5, 5);
    void* l1 = Link(node, a);
    void* l2 = Link(b, node);
    void* away = Link(a, c);
    struct Position {
        double value;
        int error;
        double stored;
    };
    // The position may be 1 but not 0 nor above 1. A value out of range sets 425, yet the rerouter
    // is made and stores 0.5.
    for (const Position& p : {Position{1.0, 0, 1.0}, Position{0.0, 425, 0.5},
                              Position{1.5, 425, 0.5}, Position{0.25, 0, 0.25}}) {
        SCOPED_TRACE(p.value);
        void* r = FCreateRerouter(l1, l2, node, FPositionOnSegment, p.value, 0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(FErrorCode, p.error);
        EXPECT_EQ(RecGetDouble(R(r), A_INDIC_DISTANCE), p.stored);
        FDeleteRerouter(r);
        // The rerouter position code passes under the same rule.
        r = FCreateRerouter(l1, l2, node, FRerouterPosition, p.value, 0);
        EXPECT_EQ(FErrorCode, p.error);
        EXPECT_EQ(RecGetDouble(R(r), A_INDIC_DISTANCE), p.stored);
        FDeleteRerouter(r);
    }
    struct Row {
        const char* what;
        std::function<void*()> call;
        int error;
    };
    // The link called away joins a to c and never touches the node, hence 414. In the last two
    // rows the net stands for something that cannot be an end, and the code tells which end was
    // wrong.
    const Row rows[] = {
        {"not a node", [&] { return FCreateRerouter(l1, l2, l1, 0); }, 301},
        {"not a link", [&] { return FCreateRerouter(node, l2, node, 0); }, 401},
        {"same link", [&] { return FCreateRerouter(l1, l1, node, 0); }, 413},
        {"link away from the node", [&] { return FCreateRerouter(l1, away, node, 0); }, 414},
        {"relater to nothing", [&] { return FCreateRelater(node, net_, 0); }, 605},
        {"relater from nothing", [&] { return FCreateRelater(net_, node, 0); }, 604},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t live = Live();
        EXPECT_EQ(row.call(), nullptr);
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), live);
    }
}

TEST_F(RelaterTest, BindingAndBoundObjects) {
    void* master = Node(u"m", 0, 0);
    void* other = Node(u"o", 10, 0);
    void* slave = Node(u"s", 1, 1);
    void* drawing = FCreateDrawing(2.0, 2.0, 0);
    FBindObject(master, slave);
    FBindObject(master, drawing);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetObjectMaster(slave), master);
    // The kind -1 takes bound objects of both kinds here, in the order they were bound; a type
    // code narrows the list.
    EXPECT_EQ(Take(FGetBoundObjects(master, -1)), (std::vector<void*>{slave, drawing}));
    EXPECT_EQ(Take(FGetBoundObjects(master, F_NODE_TYPE)), std::vector<void*>{slave});
    // The move is by (5, 0), so the bound node goes from (1, 1) to (6, 1).
    FMoveNode(master, 5.0, 0.0, 2059, 0);
    EXPECT_EQ(Pos(slave), (XY{6, 1})) << "the bound node follows";

    // An object has one master at a time, so a second binding is refused while the first stands.
    FBindObject(other, slave);
    EXPECT_EQ(FErrorCode, 304);
    FBindObject(slave, master);
    EXPECT_EQ(FErrorCode, 304) << "a master may not follow what follows it";
    // Unbinding must name the actual master; with another one the binding stays as it was.
    FUnbindObject(other, slave);
    EXPECT_EQ(FErrorCode, 312);
    EXPECT_EQ(FGetObjectMaster(slave), master);
    FUnbindObject(master, slave);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetObjectMaster(slave), nullptr);

    void* link = Link(master, other);
    // The node is free again by now, and placing it on the link makes it count among the link's
    // bound objects without a call to FBindObject.
    PlaceOnLink(slave, link, 2084, 0.5);
    EXPECT_EQ(Take(FGetBoundObjects(link, F_NODE_TYPE)), std::vector<void*>{slave});
    FBindObject(drawing, slave);
    EXPECT_EQ(FErrorCode, 304) << "a node on a link";
    FGetBoundObjects(link, 2004);
    EXPECT_EQ(FErrorCode, 1108);

    // A label port is looked up on nodes only, even where one was made.
    ASSERT_NE(FCreatePort(drawing, 1, 2026, 0), nullptr);
    EXPECT_EQ(FGetObjectPort(drawing, 1, 2026), nullptr);
    EXPECT_EQ(FErrorCode, 1210);
    // Every check is made; the kind on a drawing comes after the missing port.
    EXPECT_EQ(FGetObjectPort(drawing, 2, 2026), nullptr);
    EXPECT_EQ(FErrorCode, 1210);
    // Port 1 of the drawing exists as kind 2026 only, so asking for kind 2027 finds nothing.
    EXPECT_EQ(FGetObjectPort(drawing, 1, 2027), nullptr);
    EXPECT_EQ(FErrorCode, 1205);
    EXPECT_EQ(FGetObjectPort(drawing, 2, 2028), nullptr);
    EXPECT_EQ(FErrorCode, 1205);
    void* port = FCreatePort(other, 1, 2028, 0);
    EXPECT_EQ(FGetObjectPort(other, 1, 2028), port);
    EXPECT_EQ(FErrorCode, 0);
}

} // namespace
} // namespace vesk::testing
