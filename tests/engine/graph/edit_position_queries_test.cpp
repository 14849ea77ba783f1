// Where link ends, link points, pole ends, ports and labels are drawn in a space.
#include <gtest/gtest.h>

#include <array>

#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"
#include "graph/query/port_position.h"

namespace vesk::testing {
namespace {

using XY = std::array<double, 2>;

// Works on the graphics in the default space and can plant chosen points in their symbols, so that
// a test can tell an answer read from the symbol from one read from the object's own record.
class PositionTest : public EditTest {
  protected:
    static Record* Space() { return GetDefaultSpace(); }
    static Record* MasterGraphic(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    // Appends a point item of the code to the graphic's symbol (made when it has none).
    static void AddSymbolPoint(Record* graphic, int code, double x, double y) {
        // A symbol that is already there is extended, so calls add up. The order of calls matters
        // for points that share a code, because they are told apart by their place in the symbol.
        Record* symbol = BuiltGraphicSymbol(graphic);
        if (symbol == nullptr) {
            symbol = RecCreateFIGURINE();
            RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
        }
        // Each point is an item carrying the code, with one child record holding the coordinates.
        // The child's type depends on the code.
        Record* item = RecCreateITEM(symbol);
        RecSetInt(item, A_ITEM_CODE, code);
        Record* p = nullptr;
        switch (code) {
        case 951:
            p = RecCreatePTEXTR(item);
            RecSetDouble(p, A_PTEXTR_X, x);
            RecSetDouble(p, A_PTEXTR_Y, y);
            break;
        case 902:
            p = RecCreatePTCONN(item);
            RecSetDouble(p, A_PTCONN_X, x);
            RecSetDouble(p, A_PTCONN_Y, y);
            break;
        default:
            p = RecCreatePTINT(item);
            RecSetDouble(p, A_PTINT_X, x);
            RecSetDouble(p, A_PTINT_Y, y);
            break;
        }
    }
};

TEST_F(PositionTest, LinkEndsAndPoints) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* link = Link(a, b, {3.0, 6.0});
    Record* g = MasterGraphic(link);
    // The answers come from the symbol: replace the built one by points that differ from it.
    RecDeleteRecord(GraphicSymbol(g));
    AddSymbolPoint(g, 951, 1.0, 1.0);  // origin end
    AddSymbolPoint(g, 951, 9.0, -1.0); // extremity end
    AddSymbolPoint(g, 950, 3.5, 0.5);  // the symbol's first link point

    const struct {
        int end;
        XY point;
    } ends[] = {{F_ORIGIN, {1.0, 1.0}}, {F_EXTREMITY, {9.0, -1.0}}};
    for (const auto& c : ends) {
        // Preset to a value no case expects, so that a point written as (0, 0) differs from one
        // that was not written.
        XY p{-1, -1};
        EXPECT_EQ(FGetLinkEndpointXY(Space(), link, c.end, p.data()), 1);
        EXPECT_EQ(p, c.point) << c.end;
    }
    // Link points are numbered from 1. With two points, 0 and 3 are out of range: the result is 0
    // and the point is set to (0, 0).
    const struct {
        int number;
        int result;
        XY point;
    } points[] = {
        {0, 0, {0, 0}},
        {1, 1, {3.5, 0.5}}, // from the symbol
        {2, 1, {6.0, 0.0}}, // the symbol lacks it: the link point itself
        {3, 0, {0, 0}},
    };
    for (const auto& c : points) {
        XY p{-1, -1};
        EXPECT_EQ(FGetLinkPointXY(Space(), link, c.number, p.data()), c.result) << c.number;
        EXPECT_EQ(p, c.point) << c.number;
    }
}

TEST_F(PositionTest, PortsFromPortRecordsOrTheNodesPosition) {
    void* node = FCreateNode(4.0, 5.0, 0);
    Record* port = Port(node, 2027, 1);
    Record* pg = MasterGraphic(port);
    // The drawn position is set apart from the node's (4, 5), so the source of an answer can be
    // seen from its value.
    RecSetDouble(pg, A_OBJGRAPH_NEWX, 7.0);
    RecSetDouble(pg, A_OBJGRAPH_NEWY, 8.0);
    XY p{};
    // The result and the point are independent here: 0 is returned although a usable point is
    // written, so a caller cannot take 0 to mean that nothing was stored.
    EXPECT_EQ(FGetPortXY(Space(), node, 1, 2027, p.data()), 0)
        << "the node's symbol has no link port 1";
    EXPECT_EQ(p, (XY{7.0, 8.0})) << "the port record gives the point all the same";
    // Port number 0 stands for the node itself and succeeds with the node's position.
    EXPECT_EQ(FGetPortXY(Space(), node, 0, 2027, p.data()), 1);
    EXPECT_EQ(p, (XY{4.0, 5.0}));
    EXPECT_EQ(FGetPortXY(Space(), node, 3, 2028, p.data()), 0);
    EXPECT_EQ(p, (XY{4.0, 5.0})) << "a missing point writes the node's position";
    // A port that is not found is reported by the result alone and does not set an error.
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(PositionTest, RefusalsAndWhatTheyLeaveInThePoint) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* link = Link(a, b);
    Record* property = RecCreateVARAPP(nullptr);
    XY p{};
    // The query is an argument of run, so it has already filled the point when the body starts.
    // The body checks it and then resets it to (-1, -1) for the next query. Where zeroed is false
    // the point is not checked.
    const auto run = [&](const char* what, int result, int error, bool zeroed) {
        EXPECT_EQ(result, 0) << what;
        EXPECT_EQ(FErrorCode, error) << what;
        if (zeroed) {
            EXPECT_EQ(p, (XY{0, 0})) << what;
        }
        p = {-1, -1};
    };
    p = {-1, -1};
    run("link end of a node", FGetLinkEndpointXY(Space(), a, F_ORIGIN, p.data()), 401, false);
    // A node is passed where the space belongs.
    run("link end in no space", FGetLinkEndpointXY(a, link, F_ORIGIN, p.data()), 901, false);
    run("unknown link end", FGetLinkEndpointXY(Space(), link, 7, p.data()), 403, true);
    run("link point in no space", FGetLinkPointXY(a, link, 1, p.data()), 901, true);
    // The end code is examined before the object: a link with code 7 gives 502, and the same link
    // with a valid code gives 504 on the next line.
    run("unknown pole end", FGetPoleEndpointXY(Space(), link, 7, p.data()), 502, false);
    run("pole end of a link", FGetPoleEndpointXY(Space(), link, 2042, p.data()), 504, false);
    run("port of a link", FGetPortXY(Space(), link, 1, 2027, p.data()), 807, true);
    // An unknown kind is refused through the result and a zeroed point, with the error code left
    // at 0.
    run("unknown port kind", FGetPortXY(Space(), a, 1, 1234, p.data()), 0, true);
    run("label of no property", FGetLabelXY(Space(), a, a, p.data()), 701, true);
    run("no label", FGetLabelXY(Space(), a, property, p.data()), 711, true);
    RecDeleteRecord(property);
}

TEST_F(PositionTest, PoleEndsComeFromThePoleLine) {
    void* node = FCreateNode(0.0, 0.0, 0);
    Record* flag = Flag(node);
    Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag);
    Record* symbol = GraphicSymbol(MasterGraphic(pole));
    Record* line = RecCreatePOLYLINE(RecCreateITEM(symbol));
    // The points are appended in drawing order. The first one, (1, 2), must be returned for end
    // 2043 and the last one, (3, 4), for end 2042.
    for (XY xy : {XY{1.0, 2.0}, XY{3.0, 4.0}}) {
        Record* pt = RecCreatePTPL(line);
        RecSetDouble(pt, A_PTPL_X, xy[0]);
        RecSetDouble(pt, A_PTPL_Y, xy[1]);
    }
    XY p{};
    EXPECT_EQ(FGetPoleEndpointXY(Space(), pole, 2043, p.data()), 1);
    EXPECT_EQ(p, (XY{1.0, 2.0}));
    EXPECT_EQ(FGetPoleEndpointXY(Space(), pole, 2042, p.data()), 1);
    EXPECT_EQ(p, (XY{3.0, 4.0}));
}

} // namespace
} // namespace vesk::testing
