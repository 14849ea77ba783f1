// Topology queries: order of the lists and what they leave out.
#include "edit_move_support.h"

namespace vesk::testing {
namespace {

class TopologyTest : public EditTest {
  protected:
    // Copies the cells before deleting the list, so the returned vector stays valid and the tests
    // need not free each query's result.
    static std::vector<void*> Take(FObjectList* list) {
        std::vector<void*> out = Cells(list);
        FDeleteList(list);
        return out;
    }
};

TEST_F(TopologyTest, IncidentLinksComeArrivingFirstThenLeavingOldestFirst) {
    void* n = Node(u"n");
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* out1 = Link(n, a);
    void* in = Link(b, n);
    void* out2 = Link(n, b);
    // A link from the node to itself both arrives and leaves, so it is listed twice when both
    // directions are asked for with -1, once in each half.
    void* self = Link(n, n);
    EXPECT_EQ(Take(FGetIncidentLinks(n, -1)), (std::vector<void*>{in, self, out1, out2, self}));
    EXPECT_EQ(Take(FGetIncidentLinks(n, 2045)), (std::vector<void*>{out1, out2, self}));
    EXPECT_EQ(Take(FGetIncidentLinks(n, 2044)), (std::vector<void*>{in, self}));
    // Links being deleted and trunk axes are left out.
    SetBeingDeleted(Common(out1), 1);
    Record* trunk = RecCreateCLASSE();
    RecSetInt(trunk, A_CLASSE_TYPECL, 7);
    // Being an element of a group of type 7 is what hides this link. Together with the one being
    // deleted, that leaves only the self link.
    RecCreateELTCLASSE(Common(out2), trunk);
    EXPECT_EQ(Take(FGetIncidentLinks(n, 2045)), (std::vector<void*>{self}));
    // A trunk link (with the axis as parent) is listed.
    void* member = Link(n, b);
    RecCreateELTCLASSE(Common(member), trunk);
    // The link belongs to the same trunk group as the axis, but having the axis as its master
    // makes it a member, which is listed.
    Bind(out2, member);
    EXPECT_EQ(Take(FGetIncidentLinks(n, 2045)), (std::vector<void*>{self, member}));
    SetBeingDeleted(Common(out1), 0);
}

TEST_F(TopologyTest, LinksBetweenNodesAndPortsFollowOrientationAndPorts) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    // Only this link has port 3 at its extremity, so a query for that port can be told from one
    // that accepts any port with -1.
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FExtremityPortNumber, 3, 0);
    void* ab2 = Link(a, b);
    void* ba = Link(b, a);
    EXPECT_EQ(Take(FGetLinksBetweenNodes(a, b, F_ORIENTED)), (std::vector<void*>{ab, ab2}));
    // Without orientation the links from b to a count too, and they come before those from a to b.
    EXPECT_EQ(Take(FGetLinksBetweenNodes(a, b, F_NOT_ORIENTED)), (std::vector<void*>{ba, ab, ab2}));
    EXPECT_EQ(Take(FGetLinksBetweenPorts(a, -1, b, 3, F_ORIENTED)), (std::vector<void*>{ab}));
    EXPECT_EQ(Take(FGetLinksBetweenPorts(a, -1, b, -1, F_ORIENTED)), (std::vector<void*>{ab, ab2}));
    EXPECT_EQ(FGetLinksBetweenNodes(a, b, 5), nullptr);
    EXPECT_EQ(FErrorCode, 1109);
}

TEST_F(TopologyTest, EndsMastersAndWhatSitsOnALink) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* l = Link(a, b, {{1, 1}, {2, 2}});
    void* loose = FCreateLink(FOriginNode, a, 0);
    // Each variable starts with its own address, a value that is not null. The null expected for
    // the loose extremity must therefore have been written by the call.
    void* origin = &origin;
    void* extremity = &extremity;
    FGetNodesConnectedToLink(loose, &origin, &extremity);
    EXPECT_EQ(origin, a);
    EXPECT_EQ(extremity, nullptr);
    EXPECT_EQ(FGetNumberOfLinkPoints(l), 2);

    void* on1 = Node(u"o1");
    void* on2 = Node(u"o2");
    PlaceOnLink(on1, l, F_RELATIVE, 0.2);
    PlaceOnLink(on2, l, F_RELATIVE, 0.8);
    // A node placed on a link has that link as its master in the store, yet the two queries split
    // the cases: a link is reported only as super link, and a node only as object master.
    EXPECT_EQ(FGetSuperLink(on1), l);
    EXPECT_EQ(FGetObjectMaster(on1), nullptr);
    EXPECT_EQ(Take(FGetObjectsOnLink(l, F_NODE_TYPE)), (std::vector<void*>{on1, on2}));

    void* bound = Node(u"bound");
    Bind(a, bound);
    EXPECT_EQ(FGetObjectMaster(bound), a);
    EXPECT_EQ(FGetSuperLink(bound), nullptr);
    // The null result is also a normal answer for a free node; only the error code tells the two
    // apart.
    EXPECT_EQ(FGetObjectMaster(nullptr), nullptr);
    EXPECT_EQ(FErrorCode, 9);
}

TEST_F(TopologyTest, BadArgumentsGiveTheirCodeAndFailureValue) {
    void* n = Node(u"n");
    void* l = Link(n, n);
    void* o = &o;
    struct Case {
        const char* what;
        // Makes the call and tells whether it returned its own failure value: null for lists and
        // objects, -1 for the count, untouched outputs for the link ends.
        std::function<bool()> failed;
        int code;
    };
    const Case cases[] = {
        {"incident of a link", [&] { return FGetIncidentLinks(l, -1) == nullptr; }, 301},
        {"incident direction", [&] { return FGetIncidentLinks(n, 7) == nullptr; }, 403},
        {"between, second", [&] { return FGetLinksBetweenNodes(n, l, F_ORIENTED) == nullptr; },
         301},
        {"ends of a node",
         [&] {
             FGetNodesConnectedToLink(n, &o, &o);
             // Both outputs must keep the old value when the call is refused, so o still holds its
             // own address.
             return o == &o;
         },
         401},
        {"point count", [&] { return FGetNumberOfLinkPoints(n) == -1; }, 401},
        {"super link", [&] { return FGetSuperLink(nullptr) == nullptr; }, 9},
        {"on link code", [&] { return FGetObjectsOnLink(l, 2000) == nullptr; }, 1108},
        {"on link of a node", [&] { return FGetObjectsOnLink(n, -1) == nullptr; }, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(FErrorCode, c.code);
    }
}

} // namespace
} // namespace vesk::testing
