// An open engine with a current net, and small readers for the layout tests: node positions,
// link points, and lists built from handles.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "../graph/build_support.h"
#include "graph/links/link_points.h"

namespace vesk::testing {

// A node position or link point in world coordinates, returned by value so that a snapshot stays
// unchanged when a later layout moves the object.
struct XY {
    double x;
    double y;
};

class LayoutTest : public BuildTest {
  protected:
    static XY Pos(void* node) {
        // The coordinates are fields of the record that Common returns, so they are read from
        // there and not from the handle.
        Record* c = Common(node);
        return {RecGetDouble(c, A_OBJAPP_X), RecGetDouble(c, A_OBJAPP_Y)};
    }
    static std::vector<XY> Points(void* link) {
        std::vector<XY> out;
        const int n = FGetNumberOfLinkPoints(link);
        // Link points are numbered from 1, so the loop includes n; a link without points gives an
        // empty vector.
        for (int i = 1; i <= n; ++i) {
            Record* p = GetLinkPoint(R(link), i);
            out.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)});
        }
        return out;
    }
    static void* Link(void* a, void* b) {
        // The argument list is attribute and value pairs closed by 0. The direction matters: a is
        // the origin, which the layouts treat as the parent, and b the child.
        return FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    }
    // A list the test owns.
    static FObjectList* List(std::initializer_list<void*> values) {
        FObjectList* list = FCreateList();
        for (void* v : values)
            FInsertObjectInList(v, list, 0);
        return list;
    }
    // Cells follow the order of the vector, which tests of order-dependent layouts rely on; the
    // caller frees the list with FDeleteList.
    static FObjectList* List(const std::vector<void*>& values) {
        FObjectList* list = FCreateList();
        for (void* v : values)
            FInsertObjectInList(v, list, 0);
        return list;
    }
    // Result i belongs to nodes[i], so snapshots taken before and after a call can be compared by
    // index.
    static std::vector<XY> Positions(const std::vector<void*>& nodes) {
        std::vector<XY> out;
        for (void* n : nodes)
            out.push_back(Pos(n));
        return out;
    }
};

// The point expression is evaluated once, through the copy _p, and a miss in x still lets y be
// checked. The tolerance is absolute, and the do-while makes the macro a single statement.
#define EXPECT_XY(p, ex, ey)                                                                       \
    do {                                                                                           \
        const auto _p = (p);                                                                       \
        EXPECT_NEAR(_p.x, (ex), 1e-9);                                                             \
        EXPECT_NEAR(_p.y, (ey), 1e-9);                                                             \
    } while (0)

} // namespace vesk::testing
