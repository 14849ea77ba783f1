/*
 * Runs a table of segments against the boundary of a node graphic's symbol and checks both the
 * point GetSymbolContourPoint returns and the flag it writes. Each row builds its own symbol and
 * graphic, so rows share nothing but the net and the default space, which the fixture releases
 * afterwards.
 */
#include <gtest/gtest.h>

#include "graph/drawings/symbol_contour.h"
#include "graph/graphic_status.h"
#include "graphics_support.h"
#include "store/constructors.h"
#include "store/store.h"

namespace vesk::testing {
namespace {

class ContourPointTest : public GraphicsTest {};

// A node graphic at (10, 0) whose symbol has a boundary: a square of half side 1 or a circle
// of radius 1 about the symbol's origin; the segments run from the node's position outwards.
TEST_F(ContourPointTest, SegmentsLeaveTheScaledBoundary) {
    struct Row {
        const char* what;
        bool circle;
        double coefficient;
        Point p, q;
        Point expected;
        int flag;
    };
    // The coefficient scales the boundary about the node: half side 1 times 2 puts the exit at x =
    // 10 + 2 = 12, and radius 1 times 0.5 gives 10 - 0.5 = 9.5. Where the flag is not 0 the
    // expected point is simply p, as with (20, 5) for the missed square.
    const Row rows[] = {
        {"square", false, 1.0, {10, 0}, {20, 0}, {11, 0}, 0},
        {"square doubled", false, 2.0, {10, 0}, {20, 0}, {12, 0}, 0},
        {"square missed", false, 1.0, {20, 5}, {30, 5}, {20, 5}, 1},
        {"square, a point", false, 1.0, {10, 0}, {10, 0}, {10, 0}, 2},
        {"circle", true, 1.0, {10, 0}, {10, 10}, {10, 1}, 0},
        {"circle halved", true, 0.5, {10, 0}, {0, 0}, {9.5, 0}, 0},
        {"circle, both ends inside", true, 1.0, {10, 0}, {10.5, 0}, {10, 0}, 2},
        {"circle, zero radius", true, 0.0, {10, 0}, {20, 0}, {10, 0}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Record* symbol = RecCreateFIGURINE();
        if (row.circle) {
            Record* c = RecCreateCTCL(symbol);
            RecSetDouble(c, A_CTCL_Y2, 1.0);
        } else {
            Record* square = RecCreateCTPG(symbol);
            for (Point v : {Point{-1, -1}, Point{1, -1}, Point{1, 1}, Point{-1, 1}}) {
                Record* p = RecCreatePTCT(square);
                RecSetDouble(p, A_PTCT_X, v.x);
                RecSetDouble(p, A_PTCT_Y, v.y);
            }
        }
        Record* g = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicNew, 10, 0);
        RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, row.coefficient);
        RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
        // Starts at a value no row expects, so a call that leaves the flag unwritten fails.
        int flag = -1;
        const Point at = GetSymbolContourPoint(g, row.p, row.q, flag);
        EXPECT_NEAR(at.x, row.expected.x, 1e-9);
        EXPECT_NEAR(at.y, row.expected.y, 1e-9);
        EXPECT_EQ(flag, row.flag);
    }
}

} // namespace
} // namespace vesk::testing
