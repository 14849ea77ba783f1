/*
 * Checks the bounding boxes that the engine reports for a list of objects and for a whole net
 * within one space. Ask and the netBox lambda fill the outputs with a sentinel before the call, so
 * a test can tell a box of zeros from outputs that were left alone. ExpectBox then compares the
 * result and the four bounds. The net query is also held against the list query run on the net's
 * shown objects, so the two must agree.
 */
#include <array>

#include "context_support.h"
#include "graph/query/object_list.h"
#include "vesk/codes.h"
#include "vesk/vesk_private.h"

namespace vesk::testing {
namespace {

// Bounds such as 10 - 0.1 have no exact binary form, so they are compared within a margin.
constexpr double kTolerance = 1e-9;

class BoundingBoxTest : public ContextTest {
  protected:
    // The answer and the four outputs, which start as a sentinel.
    struct Answer {
        int result;
        std::array<double, 4> box; // xmin, xmax, ymin, ymax
    };
    static Answer Ask(void* space, FObjectList* list) {
        // No case expects -1 as a result, so a value that was never assigned cannot pass for a
        // real one.
        Answer a{-1, {-7, -7, -7, -7}};
        a.result = FGetObjectsBoundingBox(space, list, &a.box[0], &a.box[1], &a.box[2], &a.box[3]);
        return a;
    }
    // The caller must delete the list. Deleting it leaves the objects alone: the cases below reuse
    // the same nodes after each FDeleteList.
    static FObjectList* List(std::initializer_list<void*> objects) {
        FObjectList* list = FCreateList();
        for (void* o : objects)
            FInsertObjectInList(o, list, 0);
        return list;
    }
    static void ExpectBox(const Answer& a, int result, std::array<double, 4> box) {
        EXPECT_EQ(a.result, result);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(a.box[i], box[i], kTolerance) << "output " << i;
    }
};

// A node not yet drawn has the box of its symbol ("NULL", 0.1 about the origin) placed at the
// node; a drawn one the box its graphic holds.
TEST_F(BoundingBoxTest, OneObjectSeveralObjectsAndObjectsWithoutGraphic) {
    void* a = Node(10, 20);
    void* b = Node(-5, 3);
    void* drawn = Node(100, 100);
    Record* g = MasterGraphic(drawn);
    // The box set here lies far from the node's own position at (100, 100), so the result shows
    // which of the two was used.
    RecSetAttribute(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    RecSetAttribute(g, A_OBJGRAPH_XMIN, 1.0);
    RecSetAttribute(g, A_OBJGRAPH_XMAX, 2.0);
    RecSetAttribute(g, A_OBJGRAPH_YMIN, 3.0);
    RecSetAttribute(g, A_OBJGRAPH_YMAX, 4.0);
    void* space = GetDefaultSpace();

    struct Case {
        const char* name;
        // The array behind each list lives as long as cases, because the entries are
        // brace-initialised in place.
        std::initializer_list<void*> objects;
        int result;
        std::array<double, 4> box;
    };
    // In "several", a spans 9.9 to 10.1 by 19.9 to 20.1, b spans -5.1 to -4.9 by 2.9 to 3.1, and
    // drawn is 1 to 2 by 3 to 4. Their union takes xmin and ymin from b, xmax and ymax from a.
    const Case cases[] = {
        {"empty", {}, 0, {0, 0, 0, 0}},
        {"not drawn", {a}, 1, {9.9, 10.1, 19.9, 20.1}},
        {"drawn", {drawn}, 1, {1, 2, 3, 4}},
        {"several", {a, b, drawn}, 1, {-5.1, 10.1, 2.9, 20.1}},
        {"net only", {net_}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FObjectList* list = List(c.objects);
        ExpectBox(Ask(space, list), c.result, c.box);
        EXPECT_EQ(FErrorCode, 0);
        FDeleteList(list);
    }

    // A space that shows none of them.
    Record* other = RecCreateESPACE();
    FObjectList* list = List({a, b});
    ExpectBox(Ask(other, list), 0, {0, 0, 0, 0});
    FDeleteList(list);
    RecDeleteESPACE(other);
}

// The whole net's box, found in one walk, is the box of the net's objects listed by type with
// those hidden by their own visibility taken out: flags, poles and drawings count, objects of
// another net and deleted ones do not.
TEST_F(BoundingBoxTest, ANetsBoxIsTheBoxOfItsShownObjects) {
    const auto netBox = [](void* net, void* space) {
        Answer a{-1, {-7, -7, -7, -7}};
        a.result = FGetNetBoundingBox(net, space, &a.box[0], &a.box[1], &a.box[2], &a.box[3]);
        return a;
    };
    const auto shownListed = [](void* net, void* space) {
        FObjectList* all = FGetObjectsInNetByType(net, -1);
        FObjectList* shown = FCreateList();
        for (const FListCell* c = all->first; c != nullptr; c = c->next) {
            // Cleared on each pass so that one object's visibility cannot carry over to the next.
            FEventParameter v{};
            FGetObjectAttribute(c->value, FVisibility, &v);
            // An object with no visibility of its own stays in; only an explicit value other than
            // 1 takes it out.
            if (v.kind == F_EVENT_NONE || v.integer == 1) FInsertObjectInList(c->value, shown, 0);
        }
        FDeleteList(all);
        const Answer a = Ask(space, shown);
        FDeleteList(shown);
        return a;
    };
    void* space = GetDefaultSpace();
    ExpectBox(netBox(net_, space), 0, {0, 0, 0, 0});
    EXPECT_EQ(FErrorCode, 0);

    void* a = Node(10, 20);
    void* b = Node(-5, 3);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FCreateDrawing(40.0, -30.0, 0);
    FCreateFlag(FDefaultFlagModel, 2056, b, FXYPosition, -60.0, 70.0, 0);
    // The objects that must not count sit far outside the rest, so including one by mistake would
    // push a bound past the limits checked below.
    void* hidden = Node(500, 500);
    FSetObjectAttribute(hidden, FVisibility, 0, 0);
    void* shownOwn = Node(-200, 8);
    FSetObjectAttribute(shownOwn, FVisibility, 1, 0);
    void* gone = Node(900, -900);
    FDeleteNode(gone);
    void* other = FCreateNet(FObjectName, u"other", 0);
    // The node at (-800, -800) has to land in the other net, so that net is current only while it
    // is created.
    FSetCurrentNet(other);
    Node(-800, -800);
    FSetCurrentNet(net_);
    ASSERT_EQ(FErrorCode, 0);

    const Answer walked = netBox(net_, space);
    // Agreement alone would miss a mistake shared by both queries, hence the fixed limits that
    // follow.
    ExpectBox(walked, 1, shownListed(net_, space).box);
    EXPECT_LT(walked.box[0], -199.0) << "shown by its own visibility";
    EXPECT_LT(walked.box[1], 100.0) << "the hidden node";
    EXPECT_GT(walked.box[2], -100.0) << "the other net's node, the deleted one";
    EXPECT_GT(walked.box[3], 69.0) << "the flag";
    EXPECT_EQ(FErrorCode, 0);

    // Shown again, the hidden node counts; a space that shows none of them finds nothing.
    FSetObjectAttribute(hidden, FVisibility, 1, 0);
    ExpectBox(netBox(net_, space), 1, shownListed(net_, space).box);
    EXPECT_GT(netBox(net_, space).box[1], 499.0);
    Record* elsewhere = RecCreateESPACE();
    ExpectBox(netBox(net_, elsewhere), 0, {0, 0, 0, 0});
    RecDeleteESPACE(elsewhere);

    struct Case {
        const char* name;
        void* net;
        void* space;
        int error;
    };
    const Case cases[] = {
        {"null net", nullptr, space, FERR_NO_SUCH_NETWORK},
        {"node as net", a, space, FERR_NO_SUCH_NETWORK},
        {"null space", net_, nullptr, FERR_NO_SUCH_SPACE},
        {"net as space", net_, net_, FERR_NO_SUCH_SPACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rejected argument leaves the outputs untouched, whereas a valid query that finds
        // nothing sets them to zero.
        ExpectBox(netBox(c.net, c.space), 0, {-7, -7, -7, -7});
        EXPECT_EQ(FErrorCode, c.error);
    }
}

TEST_F(BoundingBoxTest, Errors) {
    void* node = Node(0, 0);
    FObjectList* list = List({node});
    void* space = GetDefaultSpace();

    // A null list is an empty one, not an error.
    ExpectBox(Ask(space, nullptr), 0, {0, 0, 0, 0});
    EXPECT_EQ(FErrorCode, 0);

    struct Case {
        const char* name;
        void* space;
        FObjectList* list;
        int error;
    };
    const Case cases[] = {
        {"null space", nullptr, list, FERR_NO_SUCH_SPACE},
        {"net as space", net_, list, FERR_NO_SUCH_SPACE},
        {"node as list", space, reinterpret_cast<FObjectList*>(node), FERR_NO_SUCH_LIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Ask(c.space, c.list);
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(FErrorCode, c.error);
    }

    FDeleteList(list);
    FCloseVesk();
    list = nullptr;
    // A null list was accepted while the engine was open, so it is not what causes this error.
    EXPECT_EQ(Ask(space, list).result, 0);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
}

} // namespace
} // namespace vesk::testing
