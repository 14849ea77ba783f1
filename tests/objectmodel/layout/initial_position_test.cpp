/*
 * Drives the command that puts nodes, links and rotations back to what their user data recorded:
 * CVG_XPOS and CVG_YPOS for a node, CVG_PTS for a link's points, CVG_ROTA for the rotation. Its
 * parameters are two modes, the first for objects with a record and the second for those without.
 * Tests place objects, store records that differ from the current state, run the command and
 * compare what the engine then holds.
 */
#include "commands/layout/initial_position.h"
#include "layout_fixture.h"
#include "platform/text/utf.h"

namespace vesk::objectmodel::commands::testing {
namespace {

class InitialPositionTest : public LayoutFixture {
  protected:
    // The assertion leaves only this helper when the parameters are refused; the calling test goes
    // on and fails on its own expectations.
    void Run(std::u16string_view parameters) {
        InitialPositionCommand command;
        ASSERT_TRUE(command.Initialize(parameters));
        Draw();
        command.Execute();
    }
    static void Record(void* object, double x, double y) {
        FSetUserData(object, u"CVG_XPOS", 2, x);
        FSetUserData(object, u"CVG_YPOS", 2, y);
    }
    // The kind starts at -1, so an attribute that is not filled in as a real gives -1, which
    // matches no angle expected here.
    static double Rotation(void* object) {
        FEventParameter v{};
        v.kind = -1;
        FGetObjectAttribute(object, FRotation, &v);
        return v.kind == 2 ? v.real : -1;
    }
};

// With empty parameters a recorded node goes to its record and an unrecorded one to the origin.
// Under cvCenter the unrecorded node lands on the mean of its neighbours (10, 0) and (30, 20),
// which is (20, 10); one link leaves it and the other arrives, so both directions count. "NOTHING"
// without the prefix leaves the recorded node in place just as cvNothing does.
TEST_F(InitialPositionTest, ModesForNodesWithAndWithoutARecordedPosition) {
    struct Case {
        const char16_t* parameters;
        Point recorded, unrecorded;
    };
    for (const Case& c :
         {Case{u"", {7, 8}, {0, 0}}, Case{u"cvNothing#cvCenter", {50, 50}, {20, 10}},
          Case{u"NOTHING#cvNothing", {50, 50}, {33, 44}}}) {
        SCOPED_TRACE(text::ToUtf8(c.parameters));
        void* recorded = Node(50, 50);
        Record(recorded, 7, 8);
        void* unrecorded = Node(33, 44);
        Link(unrecorded, Node(10, 0));
        Link(Node(30, 20), unrecorded);
        Run(c.parameters);
        EXPECT_AT(Pos(recorded), c.recorded.x, c.recorded.y);
        EXPECT_AT(Pos(unrecorded), c.unrecorded.x, c.unrecorded.y);
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, -1)))
            FDeleteNode(n);
    }
}

// One coordinate other than zero is enough for the record to be used, and x then becomes 0. With
// both at zero the node counts as unrecorded, so the second mode, cvNothing, leaves it at (5, 5).
TEST_F(InitialPositionTest, AZeroCoordinateDoesNotCountButTheOtherOneDoes) {
    void* n = Node(5, 5);
    Record(n, 0.0, 25.0);
    void* lone = Node(5, 5);
    Record(lone, 0.0, 0.0);
    Run(u"cvDB#cvNothing");
    EXPECT_AT(Pos(n), 0, 25);
    EXPECT_AT(Pos(lone), 5, 5);
}

TEST_F(InitialPositionTest, LinkPointsComeBackFromTheirText) {
    struct Case {
        const char16_t* points;
        std::vector<Point> expected;
    };
    // The text is a count followed by x and y pairs. The second case announces three points but
    // holds two pairs, and two points come back.
    for (const Case& c :
         {Case{u"2;10.500000;20.000000;30.000000;20.000000", {{10.5, 20}, {30, 20}}},
          Case{u"3;1;2;3;4", {{1, 2}, {3, 4}}}, Case{u"0;", {}}, Case{nullptr, {}}}) {
        // The link starts with a point at (9, 9), so the cases that expect none show that old
        // points are removed, even without a CVG_PTS datum.
        void* link = FCreateLink(FOriginNode, Node(0, 0), FExtremityNode, Node(40, 0), FLinkPoint,
                                 9.0, 9.0, 0);
        if (c.points != nullptr) FSetUserData(link, u"CVG_PTS", 3, c.points);
        RestoreLinkInitialPosition(link);
        const auto points = LinkPoints(space_, link);
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_AT(points[i], c.expected[i].x, c.expected[i].y);
    }
}

// The command treats links by the same modes as nodes: cvNothing leaves a link's points as
// they are, recorded or not; any other mode restores them (none when none were recorded).
TEST_F(InitialPositionTest, LinksFollowTheModeOfTheirRecordedPoints) {
    struct Case {
        const char16_t* parameters;
        std::size_t recordedPoints, unrecordedPoints;
    };
    // Each link starts with two points and the record holds one, so the count tells what happened:
    // 2 is untouched, 1 restored from the record, 0 cleared for want of one.
    for (const Case& c : {Case{u"cvDB#cvNothing", 1, 2}, Case{u"cvNothing#cvDB", 2, 0},
                          Case{u"cvNothing#cvNothing", 2, 2}, Case{u"cvDB#cvCenter", 1, 0}}) {
        SCOPED_TRACE(text::ToUtf8(c.parameters));
        const auto bent = [&] {
            return FCreateLink(FOriginNode, Node(0, 0), FExtremityNode, Node(40, 0), FLinkPoint,
                               9.0, 9.0, FLinkPoint, 19.0, 9.0, 0);
        };
        void* recorded = bent();
        FSetUserData(recorded, u"CVG_PTS", 3, u"1;5;5");
        void* unrecorded = bent();
        // Only the links: moved ends would drop the points themselves.
        Draw();
        FSelectObject(recorded, space_);
        FSelectObject(unrecorded, space_);
        Run(c.parameters);
        EXPECT_EQ(LinkPoints(space_, recorded).size(), c.recordedPoints);
        EXPECT_EQ(LinkPoints(space_, unrecorded).size(), c.unrecordedPoints);
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, F_NODE_TYPE)))
            FDeleteNode(n);
    }
}

// Both modes leave the position alone, yet the recorded 45 replaces the current 90: the rotation
// does not depend on the modes.
TEST_F(InitialPositionTest, RotationComesBackInEveryMode) {
    void* n = Node(1, 1);
    FSetUserData(n, u"CVG_ROTA", 2, 45.0);
    FSetObjectAttribute(n, FRotation, 90.0);
    Run(u"cvNothing#cvNothing");
    EXPECT_EQ(Rotation(n), 45.0);
    EXPECT_AT(Pos(n), 1, 1);
}

// The link has no recorded points, so its bend at (50, 50) goes and it runs straight from (0, 10)
// to (100, 10). Any place along it has y 10, which the node on it must share once the ends have
// moved. Several objects change, but the document is marked modified once.
TEST_F(InitialPositionTest, ANodeOnALinkLandsOnTheRestoredLink) {
    void* a = Node(0, 0);
    void* b = Node(100, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 50.0, 50.0, 0);
    void* onLink = FCreateNodeOnLink(link, 0.5, F_RELATIVE, 0);
    ASSERT_NE(onLink, nullptr);
    FSetUserData(onLink, u"CVG_PKVAL", 2, 0.25);
    Record(a, 0, 10);
    Record(b, 100, 10);
    Run(u"");
    EXPECT_EQ(FGetNumberOfLinkPoints(link), 0);
    EXPECT_NEAR(Pos(onLink).y, 10, 1e-6);
    EXPECT_EQ(modified_, std::vector<std::u16string>{kNetName});
}

// An unknown view name moves nothing. The context store is shared by the whole process, so the
// view name it held before the event must be there again afterwards.
TEST_F(InitialPositionTest, AViewEventRestoresThatViewWithItsContext) {
    void* n = Node(5, 5);
    Record(n, 1, 2);
    Draw();
    ContextStore& context = ContextStore::GetInstance();
    context.SetValue(u"CVG_ViewName", u"another view");
    InitialPositionCommand command;
    command.Initialize(u"cvDB#cvNothing");
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandInitialPosition#cvDB#cvNothing");
    command.ExecuteEvent(3, u"", u"no such view", u"OnOpenView");
    EXPECT_AT(Pos(n), 5, 5);
    command.ExecuteEvent(3, u"", kViewName, u"OnOpenView");
    EXPECT_AT(Pos(n), 1, 2);
    EXPECT_EQ(context.GetValue(u"CVG_ViewName"), u"another view");
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
