// Calls a careless or hostile host may make: null names and outputs, type codes at the ends of
// int, calls without a current net, and ports fetched back by the kind they were made with.
#include <climits>
#include <functional>
#include <limits>
#include <vector>

#include "build_support.h"
#include "graph/move/move_objects.h"
#include "store/error_report.h"

namespace vesk::testing {
namespace {

using HostileCallTest = BuildTest;

// The name is read from the object's common record, which is where the nodes, links and other
// creators using this helper keep it. A trunk keeps its name on its own record under another
// attribute, so its row in the table below brings its own reader.
const char16_t* NameOf(void* object) {
    return RecGetString(GetObjectCommonRecord(static_cast<Record*>(object)), A_OBJAPP_NOM);
}

TEST_F(HostileCallTest, ANullNameNamesNothingOnEveryCreator) {
    // Held in a typed variable so that a pointer, not an integer zero, travels in the argument
    // list, where a plain 0 ends the attributes.
    const FChar* none = nullptr;
    void* a = FCreateNode(0.0, 0.0, FObjectName, none, 0);
    ASSERT_NE(a, nullptr);
    void* b = Node(u"b", 10, 0);
    void* c = Node(u"c", 0, 10);
    // Both links start at a, because the rerouter row needs two links and the node they share. One
    // is given a null name and the other no name at all.
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, none, 0);
    void* ac = FCreateLink(FOriginNode, a, FExtremityNode, c, 0);
    ASSERT_NE(ab, nullptr);
    struct Case {
        const char* what;
        std::function<void*()> create;
        std::function<const char16_t*(void*)> name;
    };
    // The rows capture the handles above by reference and create nothing yet. Each creator is
    // paired with the reader that fits the record it returns.
    const Case cases[] = {
        {"drawing", [&] { return FCreateDrawing(5.0, 5.0, FObjectName, none, 0); }, NameOf},
        {"relater", [&] { return FCreateRelater(a, b, FObjectName, none, 0); }, NameOf},
        {"rerouter", [&] { return FCreateRerouter(ab, ac, a, FObjectName, none, 0); }, NameOf},
        {"port", [&] { return FCreatePort(a, 1, 2028, FObjectName, none, 0); }, NameOf},
        {"trunk", [&] { return FCreateTrunk(b, 0, c, 0, 2.0, 0.0, FObjectName, none, 0); },
         [](void* trunk) { return RecGetString(R(trunk), A_CLASSE_NOM); }},
    };
    for (const Case& k : cases) {
        void* made = k.create();
        ASSERT_NE(made, nullptr) << k.what;
        EXPECT_EQ(FErrorCode, 0) << k.what;
        const char16_t* name = k.name(made);
        // A creator may store either no name or an empty one, and both count as unnamed here.
        EXPECT_TRUE(name == nullptr || *name == 0) << k.what;
    }
    // Stricter than the loop: the pointer is dereferenced outright, so the stored name has to be
    // an empty string and not null.
    EXPECT_EQ(*NameOf(a), 0);
    EXPECT_EQ(*NameOf(ab), 0);
}

TEST_F(HostileCallTest, TheBoundingBoxSkipsNullOutputs) {
    Node(u"a", 1, 2);
    Node(u"b", 30, 40);
    FObjectList* nodes = FGetObjectsByType(F_NODE_TYPE);
    void* space = GetDefaultSpace();
    double full[4];
    // The call with all four outputs gives the yardstick for the partial calls that follow.
    ASSERT_EQ(FGetObjectsBoundingBox(space, nodes, &full[0], &full[1], &full[2], &full[3]), 1);
    // Each output alone, the others null.
    for (int only = 0; only < 4; ++only) {
        double out[4] = {-1, -1, -1, -1};
        double* p[4] = {nullptr, nullptr, nullptr, nullptr};
        // With only at 2, p is {null, null, &out[2], null}: the value must still land in the third
        // place and equal full[2], so skipping a null must not shift the others.
        p[only] = &out[only];
        EXPECT_EQ(FGetObjectsBoundingBox(space, nodes, p[0], p[1], p[2], p[3]), 1) << only;
        EXPECT_EQ(out[only], full[only]) << only;
    }
    // The answer stays 1 with nowhere to write, so the return value does not depend on which
    // outputs were asked for.
    EXPECT_EQ(FGetObjectsBoundingBox(space, nodes, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(FErrorCode, 0);
    FDeleteList(nodes);
}

TEST_F(HostileCallTest, TypeCodesFarOutsideTheRangeFindNothing) {
    Node(u"a");
    // The ends of int matter because arithmetic on the code, such as subtracting a base, would
    // overflow there, which is undefined for signed integers.
    for (const int code : {INT_MIN, INT_MIN + 1, -1, 0, 1999, 2019, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(code);
        // The pass before ends with 1108, so the code is cleared to make the zero checked below
        // belong to this pass.
        FErrorCode = 0;
        EXPECT_EQ(FGetObjectByName(code, u"a"), nullptr);
        EXPECT_EQ(FGetObjectByNumber(code, 0), nullptr);
        EXPECT_EQ(FGetObjectsByName(code, u"a"), nullptr);
        EXPECT_EQ(FGetObjectsByNumber(code, 0), nullptr);
        EXPECT_EQ(FErrorCode, 0) << "the look-ups report nothing";
        // Listing by type treats the same codes differently from the look-ups: it also returns
        // null, but reports 1108.
        EXPECT_EQ(FGetObjectsByType(code), nullptr);
        EXPECT_EQ(FErrorCode, 1108);
    }
    // Shows that the node really can be found, so the nulls above come from the codes and not from
    // a missing object.
    EXPECT_NE(FGetObjectByName(F_NODE_TYPE, u"a"), nullptr);
}

TEST_F(HostileCallTest, NoCurrentNetReports200Then201Everywhere) {
    // The objects are made while a net is still current, so that the calls below have valid
    // handles and fail for lack of a net alone.
    void* a = Node(u"a");
    void* b = Node(u"b", 10, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* port = FCreatePort(a, 1, 2028, 0);
    ASSERT_NE(port, nullptr);
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"FCreateNode", [&] { FCreateNode(0.0, 0.0, 0); }},
        {"FCreateLink", [&] { FCreateLink(FOriginNode, a, FExtremityNode, b, 0); }},
        {"FCreateDrawing", [&] { FCreateDrawing(0.0, 0.0, 0); }},
        {"FCreateRelater", [&] { FCreateRelater(a, b, 0); }},
        {"FCreatePort", [&] { FCreatePort(b, 1, 2028, 0); }},
        {"FMovePort", [&] { FMovePort(port, 1.0, 1.0, 0); }},
        {"FDeletePort", [&] { FDeletePort(port); }},
        {"FCreateNodeCuttingLink",
         [&] { FCreateNodeCuttingLink(5.0, 0.0, link, nullptr, nullptr, 0); }},
        {"FGetGroupMembers", [&] { EXPECT_EQ(FGetGroupMembers(FDefaultNodeGroup), nullptr); }},
        {"FGetObjectsInZone",
         [&] { EXPECT_EQ(FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 9.0, 9.0, 0), nullptr); }},
    };
    // The callback is a lambda without captures, as a plain function pointer requires, so it
    // reaches the vector through a static pointer.
    static std::vector<int>* sink;
    std::vector<int> reported;
    sink = &reported;
    SetErrorCallback([](int code) { sink->push_back(code); });
    SetCurrentNet(nullptr);
    for (const Case& k : cases) {
        reported.clear();
        // A refused call must leave the live records as they were, so the state is taken afresh
        // before each one.
        const auto before = Live();
        k.call();
        // The exact sequence is compared, so an extra, missing or swapped report fails. FErrorCode
        // keeps the later of the two, 201.
        EXPECT_EQ(reported, (std::vector<int>{200, 201})) << k.what;
        EXPECT_EQ(FErrorCode, 201) << k.what;
        EXPECT_EQ(Live(), before) << k.what;
    }
    // The callback goes before the vector does: a report after this test would write through sink
    // into a destroyed local.
    SetErrorCallback(nullptr);
    FSetCurrentNet(net_);
    // The port is still fetched, so the refused FMovePort and FDeletePort rows did not remove it.
    EXPECT_EQ(FGetObjectPort(a, 1, 2028), port);
}

// Only a node takes link ports; every object takes label and pole ports, but the look-up
// finds label ports on nodes only: elsewhere it reports 1210 and returns null.
TEST_F(HostileCallTest, PortsMadeAreFetchedBackByKindLabelPortsOnNodesOnly) {
    void* a = Node(u"a");
    void* b = Node(u"b", 10, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* drawing = FCreateDrawing(20.0, 20.0, 0);
    FCreateFlag(FDefaultFlagModel, 2056, b, 0);
    void* flag = FGetObjectFlag(b, FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    // A row with made true and 1210 gets a port that the look-up will not return; one with made
    // false fails at both steps, with a different code each time.
    const struct {
        const char* what;
        void* object;
        int kind;
        bool made;
        int lookUpError; // 0: the port made comes back
    } cases[] = {
        {"node, label", a, 2026, true, 0},
        {"node, link", a, 2027, true, 0},
        {"node, pole", a, 2028, true, 0},
        {"link, label", link, 2026, true, 1210},
        {"link, link", link, 2027, false, 1205},
        {"link, pole", link, 2028, true, 0},
        {"flag, label", flag, 2026, true, 1210},
        {"flag, link", flag, 2027, false, 1205},
        {"flag, pole", flag, 2028, true, 0},
        {"drawing, label", drawing, 2026, true, 1210},
        {"drawing, link", drawing, 2027, false, 1205},
        {"drawing, pole", drawing, 2028, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The three kinds share number 3 on each object, so on the node the look-up has to tell
        // 2026, 2027 and 2028 apart by kind.
        void* port = FCreatePort(c.object, 3, c.kind, 0);
        EXPECT_EQ(port != nullptr, c.made);
        // Checked before the look-up, which sets FErrorCode again. For "link, link" creation
        // leaves 1210 and the look-up then leaves 1205.
        EXPECT_EQ(FErrorCode, c.made ? 0 : 1210);
        EXPECT_EQ(FGetObjectPort(c.object, 3, c.kind), c.lookUpError == 0 ? port : nullptr);
        EXPECT_EQ(FErrorCode, c.lookUpError);
    }
}

} // namespace
} // namespace vesk::testing

namespace vesk::testing {
namespace {

// NaN and infinite coordinates, distances and tolerances are refused with 1302 and change
// nothing, checks on or off: further on they would become integer positions.
TEST_F(HostileCallTest, NonFiniteCoordinatesAreRefusedWith1302) {
    void* a = Node(u"a", 1, 2);
    void* b = Node(u"b", 30, 40);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* drawing = FCreateDrawing(5.0, 5.0, 0);
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(drawing, nullptr);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    struct Case {
        const char* what;
        std::function<void(double)> call;
    };
    const Case cases[] = {
        {"FCreateNode", [](double v) { EXPECT_EQ(FCreateNode(v, 0.0, 0), nullptr); }},
        {"FMoveNode", [&](double v) { FMoveNode(a, 0.0, v, kDeleteLinkPoints, 0); }},
        {"FMoveObjects",
         [&](double v) {
             FObjectList* list = FGetObjectsByType(F_NODE_TYPE);
             FMoveObjects(list, v, 0.0, kDeleteLinkPoints);
             // The error is carried across FDeleteList, so the loop below judges the move and not
             // the freeing of the list.
             const int error = FErrorCode;
             FDeleteList(list);
             FErrorCode = error;
         }},
        {"FGetOverlappingNodes", [&](double v) { EXPECT_EQ(FGetOverlappingNodes(a, v), nullptr); }},
        {"FGetOverlappingLinks",
         [&](double v) { EXPECT_EQ(FGetOverlappingLinks(ab, F_ORIENTED, v), nullptr); }},
        {"FSeparateOverlappingNodes",
         [&](double v) {
             FSeparateOverlappingNodes(a, GetDefaultNodeGroup(), 1.0, 1.0, kDeleteLinkPoints, v);
         }},
        {"FCreateLink point",
         [&](double v) {
             EXPECT_EQ(FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, v, 0.0, 0),
                       nullptr);
         }},
        {"FCreateLink array",
         [&](double v) {
             // Two points make four numbers and just the last is bad, so a check that stopped
             // after the first point would let it through.
             const double xy[] = {1.0, 2.0, 3.0, v};
             EXPECT_EQ(FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPointsArray, 2, xy, 0),
                       nullptr);
         }},
        {"FCreateNodeOnLink",
         [&](double v) { EXPECT_EQ(FCreateNodeOnLink(ab, v, F_RELATIVE, 0), nullptr); }},
        {"FCreateDrawing", [](double v) { EXPECT_EQ(FCreateDrawing(0.0, v, 0), nullptr); }},
        {"FMoveDrawing", [&](double v) { FMoveDrawing(drawing, v, v, 0); }},
    };
    // Counted before the refused calls, so an object left behind by a failed node or link creation
    // shows up as a higher total at the end.
    const std::size_t objects =
        Take(FGetObjectsByType(F_NODE_TYPE)).size() + Take(FGetObjectsByType(F_LINK_TYPE)).size();
    for (int checking : {1, 0}) {
        FSetVeskDefault(1073, checking, 0);
        for (const Case& c : cases)
            for (double v : bad) {
                // Without the reset, a 1302 left by the previous value could pass for this one.
                // The loops make 11 rows times 3 values times 2 settings, 66 calls.
                FErrorCode = 0;
                c.call(v);
                EXPECT_EQ(FErrorCode, 1302) << c.what << " " << v << " checking " << checking;
            }
    }
    // The setting outlives the loop, whose last pass leaves it at 0, so it is put back before
    // anything else is read.
    FSetVeskDefault(1073, 1, 0);
    // The positions are still exactly those given at creation, so none of the refused moves was
    // applied even in part.
    EXPECT_EQ(RecGetDouble(Common(a), A_OBJAPP_X), 1.0);
    EXPECT_EQ(RecGetDouble(Common(a), A_OBJAPP_Y), 2.0);
    EXPECT_EQ(RecGetDouble(Common(drawing), A_OBJAPP_X), 5.0);
    EXPECT_EQ(Take(FGetObjectsByType(F_NODE_TYPE)).size() +
                  Take(FGetObjectsByType(F_LINK_TYPE)).size(),
              objects);
}

} // namespace
} // namespace vesk::testing
