// Moving nodes, node groups, lists of objects and nodes on links, and aligning nodes.
#include <algorithm>

#include "edit_move_support.h"

namespace vesk::testing {
namespace {

// Builds a group record typed T_NOEUD and hangs one ELTCLASSE on it for each member, in the order
// given. The element is attached to the member's common record, not to the specific record the
// tests hold, hence the conversion in the loop.
Record* NodeGroup(const std::vector<void*>& members, int priority = 0) {
    Record* group = RecCreateCLASSE();
    RecSetInt(group, A_CLASSE_TYPECL, T_NOEUD);
    RecSetInt(group, A_CLASSE_PRIOR, priority);
    for (void* m : members)
        RecCreateELTCLASSE(GetObjectCommonRecord(static_cast<Record*>(m)), group);
    return group;
}

// Printed in traces as its number: 0 for a group move, 1 for a list move.
enum How { GroupMove, ListMove };

class MoveTest : public EditTest {
  protected:
    // Moves the nodes by (1, 2) dropping link points, as a node group or as a list of objects.
    static void MoveTogether(How how, const std::vector<void*>& nodes) {
        if (how == GroupMove) {
            // The group is created for this one call and its handle is not kept, so the group
            // record stays in the store after the move. The list below is freed at once.
            FMoveNode(NodeGroup(nodes), 1, 2, kDeleteLinkPoints, 0);
        } else {
            FObjectList* list = List(nodes);
            FMoveObjects(list, 1, 2, kDeleteLinkPoints);
            FDeleteList(list);
        }
    }
};

TEST_F(MoveTest, NodeMovesByOffsetOrToTargetWithEveryGraphicAndItsLinks) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* l = Link(a, b);
    // A second graphic of the node, in another space.
    Record* other = RecCreateESPACE();
    RecSetDouble(other, A_ESPACE_ZOOML, 1.0);
    // The copy is made from the first graphic before any status is set, so that both graphics
    // start as displayed and both must end as modified.
    CreateGraphicObject(Graphics(a)[0], other, 0);
    SetStatuses(a, kGraphicDisplayed);
    SetStatuses(l, kGraphicDisplayed);

    // Options come after the link-point mode and a 0 closes them. With no move mode given the
    // numbers are an offset, so (0, 0) becomes (3, 4).
    FMoveNode(a, 3, 4, kKeepLinkPoints, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(a), (XY{3, 4}));
    EXPECT_EQ(GraphicPositions(a), (std::vector<XY>{{3, 4}, {3, 4}}));
    for (Record* g : Graphics(a))
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicModified);
    // The link was rebuilt: its drawn graphic stays to be erased beside a refreshed copy.
    std::vector<int> statuses;
    for (Record* g : Graphics(l))
        statuses.push_back(RecGetInt(g, A_OBJGRAPH_STATUT));
    // The order of the link's graphics is not what is tested. Sorting makes the comparison
    // independent of it, and the expected pair is therefore written in ascending value order.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{kGraphicObsolete, kGraphicRefreshed}));

    // Starting from (3, 4), an offset of (-1, 2) would give (2, 6). Ending at (-1, 2) shows that
    // the numbers were taken as the target.
    FMoveNode(a, -1, 2, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(Pos(a), (XY{-1, 2}));
    EXPECT_EQ(Pos(b), (XY{10, 0}));
}

TEST_F(MoveTest, GroupInAbsoluteModePutsEveryFreeMemberThereAndLeavesNodesOnLinks) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 5, 5);
    void* c = Node(u"c", 20, 0);
    void* l = Link(b, c);
    void* onLink = Node(u"on", 12, 2);
    // This only binds the node to the link and stores mode and position; the node still stands at
    // (12, 2), not at the midpoint (12.5, 2.5). Its later place can therefore only come from a
    // fresh computation along the moved link.
    PlaceOnLink(onLink, l, F_RELATIVE, 0.5);
    Record* group = NodeGroup({a, b, onLink});
    // Taken after the net is built, so that only what the move itself reports is read back.
    const std::int32_t mark = Mark();
    SetEventMask(0x200);

    FMoveNode(group, 7, 8, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(Pos(a), (XY{7, 8}));
    EXPECT_EQ(Pos(b), (XY{7, 8}));
    // The node on the link is not moved to the point: it stays half way along its link,
    // which now runs from (7, 8) to (20, 0).
    EXPECT_EQ(Pos(onLink), (XY{13.5, 4}));
    EXPECT_TRUE(Points(l).empty());
    // One event per moved node, naming the group.
    const auto events = EventsSince(mark);
    // Three members give two events, because the node on the link is not moved in its own right.
    // This is an ASSERT since the next line indexes the events.
    ASSERT_EQ(Codes(events), (std::vector<int>{516, 516}));
    EXPECT_EQ(ObjectParam(events[0], 1), group);
}

TEST_F(MoveTest, BoundNodeMovesOnceWhateverTheOrderAndItsLinkIsTranslated) {
    // Each case: how the pair is moved, and in which order master and bound node come.
    for (How how : {GroupMove, ListMove})
        for (bool masterFirst : {true, false}) {
            // The trace joins the two values, so "0false" means a group move with the bound node
            // first.
            SCOPED_TRACE(::testing::Message() << how << masterFirst);
            void* master = Node(u"m", 0, 0);
            void* bound = Node(u"b", 10, 0);
            void* far = Node(u"f", 50, 50);
            // The bound node now follows its master. As it is also named in the group or list, it
            // could be moved twice, once for each reason.
            Bind(master, bound);
            void* pair = Link(master, bound, {{5, 5}});
            // Only one end of this link is moved, unlike the pair's link, whose two ends both
            // move. That difference decides whether the points are shifted or dropped.
            void* away = Link(bound, far, {{30, 30}});
            std::vector<void*> order{master, bound};
            if (!masterFirst) std::swap(order[0], order[1]);
            MoveTogether(how, order);
            EXPECT_EQ(FErrorCode, 0);
            EXPECT_EQ(Pos(master), (XY{1, 2}));
            // A second move of the bound node would show here as (12, 4).
            EXPECT_EQ(Pos(bound), (XY{11, 2}));
            // Between the pair the points move with it; towards a node left behind they go.
            EXPECT_EQ(Points(pair), (std::vector<XY>{{6, 7}}));
            EXPECT_TRUE(Points(away).empty());
        }
}

// Enough pairs that the moved nodes and the translated links outgrow a short list: still each
// node moves once and each link between a pair is translated once.
TEST_F(MoveTest, ManyBoundPairsMoveOnceEach) {
    // Each run moves 24 nodes and translates 12 links.
    constexpr int kPairs = 12;
    for (How how : {GroupMove, ListMove}) {
        SCOPED_TRACE(how);
        std::vector<void*> masters, bounds, pairs, order;
        for (int i = 0; i < kPairs; ++i) {
            // Pairs stand 100 apart, so each has its own coordinates and a mix-up between pairs
            // shows. Pair 3 has its nodes at 300 and 310 and its point at (305, 5); they must end
            // at 301, 311 and (306, 7).
            const double x = 100.0 * i;
            masters.push_back(Node(u"m", x, 0));
            bounds.push_back(Node(u"b", x + 10, 0));
            Bind(masters.back(), bounds.back());
            pairs.push_back(Link(masters.back(), bounds.back(), {{x + 5, 5}}));
            // Half the pairs come bound node first.
            order.push_back(i % 2 == 0 ? masters.back() : bounds.back());
            order.push_back(i % 2 == 0 ? bounds.back() : masters.back());
        }
        // The call asks for points to be dropped, yet each pair's point has to survive, shifted by
        // (1, 2), because both ends of its link move.
        MoveTogether(how, order);
        EXPECT_EQ(FErrorCode, 0);
        for (int i = 0; i < kPairs; ++i) {
            const double x = 100.0 * i;
            EXPECT_EQ(Pos(masters[i]), (XY{x + 1, 2})) << i;
            EXPECT_EQ(Pos(bounds[i]), (XY{x + 11, 2})) << i;
            EXPECT_EQ(Points(pairs[i]), (std::vector<XY>{{x + 6, 7}})) << i;
        }
    }
}

TEST_F(MoveTest, DroppingPointsKeepsTheFreeEndOfALooseLink) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* toNode = Link(a, b, {{2, 2}, {4, 4}});
    // With no extremity node, the last point (9, 9) is where the link ends. Dropping it would
    // leave the link without its free end, so only the inner point (1, 1) may go.
    void* loose = LooseLink(a, {{1, 1}, {9, 9}});
    // This link arrives at the moved node instead of leaving it. Its point is dropped as well, so
    // the direction of the link makes no difference.
    void* kept = Link(b, a, {{6, 6}});

    FMoveNode(a, 1, 0, kDeleteLinkPoints, 0);
    EXPECT_TRUE(Points(toNode).empty());
    EXPECT_EQ(Points(loose), (std::vector<XY>{{9, 9}}));
    EXPECT_TRUE(Points(kept).empty());

    void* c = Node(u"c", 0, 0);
    void* keep = Link(c, b, {{2, 2}});
    // In keep mode the point stays at (2, 2) although one end moved by 1: points are neither
    // dropped nor carried along with a single end.
    FMoveNode(c, 1, 0, kKeepLinkPoints, 0);
    EXPECT_EQ(Points(keep), (std::vector<XY>{{2, 2}}));
}

TEST_F(MoveTest, ObjectsMoveOnceWithLinksFlagsPortsAndBoundDrawings) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* c = Node(u"c", 20, 0);
    void* ab = Link(a, b, {{5, 5}});
    void* bc = Link(b, c, {{15, 5}});
    void* flag = Flag(a);
    // The flag's place is chosen when it is created, so it is read here and the later checks are
    // relative to it.
    const XY flagAt = Pos(flag);
    // The port is bound to the node and is not put in the list. It must follow from (0.5, 0) to
    // (1.5, 1) through its master alone.
    Record* port = Port(a, kLinkPortPointKind, 1, 0.5, 0);
    const std::int32_t mark = Mark();
    SetEventMask(0x200);

    // The link is listed together with both of its nodes, so there are two reasons to shift its
    // point. It must go from (5, 5) to (6, 6) and not on to (7, 7). Node c is left out on purpose,
    // to give the second link one end that stays.
    FObjectList* list = List({a, ab, b, flag});
    FMoveObjects(list, 1, 1, kKeepLinkPoints);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(a), (XY{1, 1}));
    EXPECT_EQ(Pos(b), (XY{11, 1}));
    EXPECT_EQ(Pos(c), (XY{20, 0}));
    EXPECT_EQ(Points(ab), (std::vector<XY>{{6, 6}}));
    // One end of this link did not move, so in keep mode its point stays where it was.
    EXPECT_EQ(Points(bc), (std::vector<XY>{{15, 5}}));
    // The flag is in the list but moves only with its node.
    EXPECT_EQ(Pos(flag), (XY{flagAt.first + 1, flagAt.second + 1}));
    // The drawn position has to agree with the stored one, for the bound drawings as well as for
    // the nodes.
    EXPECT_EQ(GraphicPositions(flag)[0], Pos(flag));
    EXPECT_EQ(Pos(port), (XY{1.5, 1}));
    EXPECT_EQ(GraphicPositions(port)[0], (XY{1.5, 1}));
    const auto events = EventsSince(mark);
    // A list move reports one event for the whole call, whereas a group move reports one for each
    // node it moves.
    ASSERT_EQ(Codes(events), (std::vector<int>{518}));
    FDeleteList(list);
}

TEST_F(MoveTest, FlagMovedByItselfGrowsItsOffsets) {
    void* a = Node(u"a", 0, 0);
    void* flag = Flag(a);
    const XY at = Pos(flag);
    FObjectList* list = List({flag});
    // Here the flag's node is not in the list, so the flag moves on its own account. The
    // displacement goes into its DX and DY offsets and the node stays at (0, 0).
    FMoveObjects(list, 2, 3, kKeepLinkPoints);
    EXPECT_EQ(Pos(flag), (XY{at.first + 2, at.second + 3}));
    EXPECT_EQ(RecGetDouble(R(flag), A_DRAPEAU_DX), 2);
    EXPECT_EQ(RecGetDouble(R(flag), A_DRAPEAU_DY), 3);
    EXPECT_EQ(Pos(a), (XY{0, 0}));
    FDeleteList(list);
}

TEST_F(MoveTest, AlignmentLeavesTheReferenceAndMovesTheOthersOnOneAxis) {
    void* ref = Node(u"r", 5, 7);
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 9, 3);
    Record* group = NodeGroup({a, ref, b});
    // Horizontal alignment takes only the y of the reference: (0, 0) becomes (0, 7) and (9, 3)
    // becomes (9, 7). The reference is itself a member of the group and must keep its place.
    FAlignNodes(group, ref, F_HORIZONTAL);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(ref), (XY{5, 7}));
    EXPECT_EQ(Pos(a), (XY{0, 7}));
    EXPECT_EQ(Pos(b), (XY{9, 7}));
    // A single node is accepted in place of a group. Vertical alignment takes the x of the
    // reference, so (0, 7) becomes (5, 7).
    FAlignNodes(a, ref, F_VERTICAL);
    EXPECT_EQ(Pos(a), (XY{5, 7}));
}

TEST_F(MoveTest, NodeOnLinkBendsItsLinkOrSlidesAlongIt) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* l = Link(a, b);
    void* n = Node(u"n", 5, 0);
    PlaceOnLink(n, l, F_RELATIVE, 0.5);

    // Moved off its link: the link bends through the new place.
    FMoveNode(n, 0, 5, kKeepLinkPoints, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(n), (XY{5, 5}));
    EXPECT_EQ(Points(l), (std::vector<XY>{{5, 5}}));
    EXPECT_DOUBLE_EQ(RecGetDouble(R(n), A_NOEUD_POSITIONARC), 0.5);

    // Slid along it: at a quarter of the length, on the first leg.
    FMoveNodeOnLink(n, 0.25, kKeepLinkPoints);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_DOUBLE_EQ(Pos(n).first, 2.5);
    EXPECT_DOUBLE_EQ(Pos(n).second, 2.5);
    EXPECT_EQ(Points(l), (std::vector<XY>{{5, 5}}));
}

TEST_F(MoveTest, BadInputIsRefusedWithItsCodeAndChangesNothing) {
    void* a = Node(u"a", 1, 1);
    void* b = Node(u"b", 2, 2);
    Link(a, b, {{1, 2}});
    // The group has no members; its type alone must be enough to have it refused.
    Record* linkGroup = RecCreateCLASSE();
    RecSetInt(linkGroup, A_CLASSE_TYPECL, T_ARC);
    FObjectList* empty = FCreateList();
    FObjectList* list = List({a});
    void* dying = Node(u"d", 3, 3);
    // Marks the node as being deleted while it still exists, so its position can be read after
    // each refused call. The mark is taken back at the end of the test.
    SetBeingDeleted(Common(dying), 1);

    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
    };
    // The order matters at the end: the last case must leave 303, which the null-handle check
    // after the loop expects to find untouched. The same dying node gives 806 as the thing to move
    // or align, but 301 as the reference or as the node to slide.
    const Case cases[] = {
        {"group of links", [&] { FMoveNode(linkGroup, 1, 1, kKeepLinkPoints, 0); }, 1003},
        {"node being deleted", [&] { FMoveNode(dying, 1, 1, kKeepLinkPoints, 0); }, 806},
        {"not a node", [&] { FMoveNode(empty, 1, 1, kKeepLinkPoints, 0); }, 806},
        {"link-point mode", [&] { FMoveNode(a, 1, 1, 7, 0); }, 303},
        {"free node on link", [&] { FMoveNodeOnLink(a, 0.5, kKeepLinkPoints); }, 320},
        {"dying node on link", [&] { FMoveNodeOnLink(dying, 0.5, kKeepLinkPoints); }, 301},
        {"align on dying node", [&] { FAlignNodes(a, dying, F_VERTICAL); }, 301},
        {"align direction", [&] { FAlignNodes(a, b, 7); }, 302},
        {"align dying node", [&] { FAlignNodes(dying, b, F_VERTICAL); }, 806},
        {"empty list", [&] { FMoveObjects(empty, 1, 1, kKeepLinkPoints); }, 1301},
        {"no list", [&] { FMoveObjects(nullptr, 1, 1, kKeepLinkPoints); }, 1301},
        {"list mode", [&] { FMoveObjects(list, 1, 1, 0); }, 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(FErrorCode, c.code);
        EXPECT_EQ(Pos(a), (XY{1, 1}));
        EXPECT_EQ(Pos(b), (XY{2, 2}));
        EXPECT_EQ(Pos(dying), (XY{3, 3}));
    }
    // A null handle does nothing at all, not even clear the last error.
    FMoveNode(nullptr, 1, 1, kKeepLinkPoints, 0);
    EXPECT_EQ(FErrorCode, 303);
    SetBeingDeleted(Common(dying), 0);
    FDeleteList(empty);
    FDeleteList(list);
}

TEST_F(MoveTest, WithoutCheckingObjectsBeingDeletedStillDoNotMove) {
    void* dying = Node(u"d", 3, 3);
    void* n = Node(u"n", 0, 0);
    SetBeingDeleted(Common(dying), 1);
    // The setting outlives the calls, so it is switched back on below before the results are
    // compared. Only positions are checked here, not error codes.
    SetArgumentChecking(0);
    FMoveNode(dying, 1, 1, kKeepLinkPoints, 0);
    FMoveNodeOnLink(n, 0.5, kKeepLinkPoints); // a free node: nothing
    FObjectList* list = List({dying});
    FMoveObjects(list, 1, 1, kKeepLinkPoints);
    SetArgumentChecking(1);
    EXPECT_EQ(Pos(dying), (XY{3, 3}));
    EXPECT_EQ(Pos(n), (XY{0, 0}));
    SetBeingDeleted(Common(dying), 0);
    FDeleteList(list);
}

TEST_F(MoveTest, AMoveThatFailsPartWayLeavesTheStoreAsItWas) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* c = Node(u"c", 20, 0);
    // Two points are used so that a restored link has to show both of them again, in the same
    // order.
    void* ab = Link(a, b, {{5, 5}, {6, 6}});
    void* loose = LooseLink(c, {{1, 1}, {9, 9}});
    void* onLink = Node(u"on", 5, 0);
    PlaceOnLink(onLink, ab, F_RELATIVE, 0.5);
    Record* drawn = Graphics(a)[0];
    // Starts as displayed because a successful move would turn it into modified. A status that was
    // not restored is then visible.
    RecSetInt(drawn, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    const std::int32_t mark = Mark();
    SetEventMask(0x200);

    Record* group = NodeGroup({a, b, c});
    FObjectList* list = List({a, b, c});
    struct Case {
        const char* what;
        std::function<void()> call;
        // The number of the node move that is made to fail. The group and the list hold three
        // nodes, so the failure falls on the first, the middle and the last; the node on the link
        // has a single move.
        std::vector<int> failAt;
    };
    const Case cases[] = {
        {"group", [&] { FMoveNode(group, 1, 1, kDeleteLinkPoints, 0); }, {1, 2, 3}},
        {"list", [&] { FMoveObjects(list, 1, 1, kDeleteLinkPoints); }, {1, 2, 3}},
        {"node on link", [&] { FMoveNode(onLink, 0, 3, kKeepLinkPoints, 0); }, {1}},
    };
    // Counted after the group and the list exist, so each failed move must bring the number of
    // live records back to exactly this value.
    const std::size_t before = Live();
    for (const Case& k : cases)
        for (int failAt : k.failAt) {
            SCOPED_TRACE(::testing::Message() << k.what << " failing at move " << failAt);
            SetMoveFailureForTesting(failAt);
            k.call();
            // Switched off before the checks and before the next case sets its own failure number.
            SetMoveFailureForTesting(0);
            EXPECT_EQ(FErrorCode, 99);
            // The list of moved objects has to be emptied on the failing path too; the fixture
            // checks the same once more at the end of the test.
            EXPECT_EQ(GetMovedObjects(), nullptr);
            EXPECT_EQ(Pos(a), (XY{0, 0}));
            EXPECT_EQ(Pos(b), (XY{10, 0}));
            EXPECT_EQ(Pos(c), (XY{20, 0}));
            EXPECT_EQ(Pos(onLink), (XY{5, 0}));
            EXPECT_EQ(Points(ab), (std::vector<XY>{{5, 5}, {6, 6}}));
            EXPECT_EQ(Points(loose), (std::vector<XY>{{1, 1}, {9, 9}}));
            EXPECT_EQ(RecGetInt(drawn, A_OBJGRAPH_STATUT), kGraphicDisplayed);
            EXPECT_DOUBLE_EQ(RecGetDouble(R(onLink), A_NOEUD_POSITIONARC), 0.5);
            EXPECT_EQ(RecGetDouble(drawn, A_OBJGRAPH_NEWX), 0);
            EXPECT_EQ(Live(), before);
            EXPECT_EQ(VerifyStore({}), "");
        }
    // None of the seven failed moves may have reported an event, not even for nodes that were
    // moved before the failure.
    EXPECT_TRUE(EventsSince(mark).empty());
    // The same move then succeeds.
    FMoveNode(group, 1, 1, kDeleteLinkPoints, 0);
    EXPECT_EQ(Pos(c), (XY{21, 1}));
    EXPECT_EQ(Points(loose), (std::vector<XY>{{9, 9}}));
    FDeleteList(list);
}

} // namespace
} // namespace vesk::testing
