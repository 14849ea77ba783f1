/*
 * Snaps nodes to a grid and checks where they land, and switches the engine's magnetic grid on and
 * off. Snap reads the parameters, draws the net and runs the command, and the tests then read node
 * positions back from the engine. The grid toggle is observed through the engine default
 * kMagneticStep, which GridStep reads.
 */
#include "commands/layout/magnetic_commands.h"
#include "layout_fixture.h"

namespace vesk::objectmodel::commands::testing {
namespace {

class MagneticTest : public LayoutFixture {
  protected:
    // Execute runs even when the parameters were refused, so a test can show that a refusal also
    // leaves the nodes alone.
    bool Snap(std::u16string_view parameters) {
        MagneticCommand command;
        const bool accepted = command.Initialize(parameters);
        Draw();
        command.Execute();
        return accepted;
    }
    static double GridStep() {
        FEventParameter v{};
        // Preset to a kind the query does not mean, so that a step that was not delivered as a
        // real shows up as -1.
        v.kind = -1;
        FGetVeskDefault(kMagneticStep, &v);
        return v.kind == 2 ? v.real : -1;
    }
};

TEST_F(MagneticTest, TheCloserNodeKeepsAnIntersectionAndTheOtherTakesTheNextBest) {
    void* first = Node(21, 21);
    // About 0.71 from (20, 20), against 1.41 for the node created before it: distance decides, not
    // the order of creation.
    void* closer = Node(19.5, 19.5);
    void* onGrid = Node(40, 40);
    EXPECT_TRUE(Snap(u"10"));
    EXPECT_AT(Pos(closer), 20, 20);
    EXPECT_AT(Pos(first), 20, 10);
    EXPECT_AT(Pos(onGrid), 40, 40);
    EXPECT_EQ(modified_, std::vector<std::u16string>{kViewName});
}

TEST_F(MagneticTest, AtEqualDistanceTheNodePlacedFirstKeepsTheIntersection) {
    void* first = Node(25, 23);
    void* second = Node(25, 17);
    Snap(u"10");
    // Both are as far from (20, 20); the second takes the free (30, 20), as far again.
    EXPECT_AT(Pos(first), 20, 20);
    EXPECT_AT(Pos(second), 30, 20);
}

TEST_F(MagneticTest, TheGridOriginIsTruncatedTowardsZero) {
    for (double x : {23.0, -23.0}) {
        void* n = Node(x, 0);
        Snap(u"10");
        // 23 lies between 20 and 30 on a grid from 20; -23 on a grid from -20 goes to -20.
        EXPECT_NEAR(Pos(n).x, x > 0 ? 20 : -20, 1e-9) << x;
        // Leaves the next round with a single node, so the grid is laid out from that node's
        // position alone.
        FDeleteNode(n);
    }
}

TEST_F(MagneticTest, ExcludedNodesStay) {
    void* a = Node(1, 1);
    void* middle = Node(12, 13);
    void* b = Node(31, 29);
    Link(a, middle);
    Link(middle, b);
    void* grouped = Node(52, 52);
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"Poles", 0);
    FInsertObjectInGroup(group, grouped);
    // Step 10, then a link count, then group names. The node with two links stays, as does the
    // grouped one, while a, with one link, goes to (0, 0). A name without a group does no harm.
    Snap(u"10#2#Poles,NoSuchGroup");
    EXPECT_AT(Pos(middle), 12, 13);
    EXPECT_AT(Pos(grouped), 52, 52);
    EXPECT_AT(Pos(a), 0, 0);
}

TEST_F(MagneticTest, AStepThatIsNoPositiveNumberIsRefusedAndMovesNothing) {
    void* n = Node(3, 4);
    // Zero, a negative number and a word. If a refusal fell back on the default step of 10, the
    // node would leave (3, 4), so the position check covers that too.
    for (const char16_t* step : {u"0", u"-5", u"grid"}) {
        EXPECT_FALSE(Snap(step));
        EXPECT_AT(Pos(n), 3, 4);
    }
    SetMagneticGridCommand grid;
    EXPECT_FALSE(grid.Initialize(u"0"));
}

TEST_F(MagneticTest, CommandTextAndTheGridToggle) {
    MagneticCommand command;
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandMagnetic#10.000000#-1#");
    // The count is an integer, and 2.7 is cut to 2 rather than rounded to 3.
    command.Initialize(u"5#2.7#A,B");
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandMagnetic#5.000000#2#A,B");

    SetMagneticGridCommand grid;
    ASSERT_TRUE(grid.Initialize(u""));
    // Starts from a known state with the grid off, whatever the engine's own default is.
    FSetVeskDefault(kMagneticStep, 0.0, 0);
    EXPECT_FALSE(grid.IsChecked());
    grid.Execute();
    EXPECT_EQ(GridStep(), 10.0);
    EXPECT_TRUE(grid.IsChecked());
    grid.Execute();
    EXPECT_EQ(GridStep(), 0.0);
    // A step of 4 is not this command's 10, so the toggle sets 10 instead of switching the grid
    // off.
    FSetVeskDefault(kMagneticStep, 4.0, 0);
    grid.Execute();
    EXPECT_EQ(GridStep(), 10.0);
    // Without a session the toggle does nothing.
    sessionOpen_ = false;
    grid.Execute();
    EXPECT_EQ(GridStep(), 10.0);
    // The step is still 10, yet without a session the command does not show as checked.
    EXPECT_FALSE(grid.IsChecked());
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
