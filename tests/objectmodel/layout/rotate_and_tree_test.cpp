/*
 * Turns and mirrors node symbols, and follows the reversed links that tree building hands to the
 * tree layout. The mirror rules are first checked as a plain table without an engine. The other
 * tests run commands on a small net and read back attributes, link ends and working items.
 * BuildTreeCommand turns links away from the root and marks them with kReverse, and
 * IncrementalTreeCommand later uses those marks to turn them back.
 */
#include "commands/layout/rotate_commands.h"
#include "commands/layout/tree_commands.h"
#include "layout_fixture.h"

namespace vesk::objectmodel::commands::testing {
namespace {

using RotateAndTreeTest = LayoutFixture;

// The same mirror twice cancels out, and two different ones give the third: horizontal then
// vertical is centered. A stored value that is none of the three, here 1234, composes as centered
// does. Applying no symmetry clears whatever was there.
TEST(SymmetryTest, MirrorsComposeByTheTable) {
    constexpr int H = kSymmetryHorizontal, V = kSymmetryVertical, C = kSymmetryCentered;
    const std::optional<int> unset;
    struct Row {
        std::optional<int> current;
        std::optional<int> byH, byV, byC, byNone;
    };
    for (const Row& r :
         {Row{unset, H, V, C, unset}, Row{H, unset, C, V, unset}, Row{V, C, unset, H, unset},
          Row{C, V, H, unset, unset}, Row{1234, V, H, unset, unset}}) {
        EXPECT_EQ(ComposeSymmetry(r.current, H), r.byH);
        EXPECT_EQ(ComposeSymmetry(r.current, V), r.byV);
        EXPECT_EQ(ComposeSymmetry(r.current, C), r.byC);
        EXPECT_EQ(ComposeSymmetry(r.current, kNoSymmetry), r.byNone);
    }
}

TEST_F(RotateAndTreeTest, RotationAndMirroringTouchOnlySymbolsOfTheSelectionOrTheNet) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* link = Link(a, b);
    // A rotation adds to what a node already has: two turns of 90 take b from 10 to 190, while a,
    // with nothing set, goes to 180.
    FSetObjectAttribute(b, FRotation, 10.0);
    RotateCommand rotate;
    rotate.Initialize(u"90");
    EXPECT_EQ(rotate.GetCommandText(), u"CVGCommandRotate#90.000000");
    rotate.Execute();
    rotate.Execute();
    // Reads an attribute as a number whether the engine holds it as real or integer. The preset
    // kind makes an attribute that is not set come back as -1.
    const auto value = [](void* o, int code) {
        FEventParameter v{};
        v.kind = -1;
        FGetObjectAttribute(o, code, &v);
        return v.kind == 2 ? v.real : v.kind == 1 ? v.integer : -1.0;
    };
    EXPECT_EQ(value(a, FRotation), 180.0);
    EXPECT_EQ(value(b, FRotation), 190.0);
    EXPECT_EQ(value(link, FRotation), -1.0);

    SymmetryCommand mirror;
    // The keyword is given in lower case to show that case does not matter.
    mirror.Initialize(u"cvsymmetryhorizontal");
    Select({a});
    mirror.Execute();
    EXPECT_EQ(value(a, FSymmetry), kSymmetryHorizontal);
    EXPECT_EQ(value(b, FSymmetry), -1.0);
    // Mirroring a second time the same way removes the attribute altogether, rather than storing a
    // value for no symmetry.
    mirror.Execute();
    EXPECT_EQ(value(a, FSymmetry), -1.0);
    mirror.Initialize(u"cvNoSymmetry");
    EXPECT_EQ(mirror.GetCommandText(), u"CVGCommandSymmetry#cvNoSymmetry");
    EXPECT_EQ(mirror.GetToolTipText(), u"No Mirroring");
    // Two rotations and two mirrorings, one report for each Execute; Initialize alone reports
    // nothing.
    EXPECT_EQ(modified_.size(), 4u);
}

TEST_F(RotateAndTreeTest, BuildingATreeLeavesReversedLinksForTheNextLayout) {
    void* root = Node(0, 0);
    void* a = Node(10, 5);
    void* b = Node(20, 5);
    void* toRoot = Link(a, root);
    void* ab = Link(a, b);
    // Runs against ab between the same nodes. Since a is nearer the root, this one is turned and
    // ab is left as drawn.
    void* ba = Link(b, a);
    BuildTreeCommand build;
    EXPECT_FALSE(build.IsEnabled());
    Select({root});
    EXPECT_TRUE(build.IsEnabled());
    Draw();
    build.Execute();
    // Every link now runs away from the root; the turned ones say so.
    EXPECT_EQ(LinkEnds(toRoot).first, root);
    EXPECT_EQ(LinkEnds(ba).first, a);
    EXPECT_TRUE(HasItem(toRoot, kReverse));
    EXPECT_FALSE(HasItem(ab, kReverse));
    // The qualified name picks the command's check, which ignores kReverse; the fixture's would
    // fail here on toRoot.
    EXPECT_FALSE(commands::HasWorkingValues(root) || commands::HasWorkingValues(toRoot));
    // The tree layout turns them back when it ends.
    IncrementalTreeCommand layout;
    // Runs with its default parameters, and the root is still selected from before.
    layout.Execute();
    EXPECT_EQ(LinkEnds(toRoot).first, a);
    EXPECT_EQ(LinkEnds(ba).first, b);
    EXPECT_FALSE(HasWorkingValues(toRoot) || HasWorkingValues(ba));
    EXPECT_AT(Pos(b), 20, 0);
}

TEST_F(RotateAndTreeTest, RankingCrossesOnlyTheLinksTakingPart) {
    void* root = Node(0, 0);
    void* a = Node(10, 0);
    void* hidden = Node(20, 0);
    void* ra = Link(root, a);
    void* ra2 = Link(root, a);
    void* toHidden = Link(a, hidden);
    // kInList says what takes part. The link toHidden is left out, so although the node hidden is
    // in the list, no way leads to it and it gets no rank.
    SetIntItems({root, a, hidden, ra, ra2}, kInList, 1);
    // The result is the number of levels, with the root as the first, so a is at rank 2.
    EXPECT_EQ(RankNodesFromRoot(root), 2);
    EXPECT_EQ(IntItem(a, kRank), 2);
    EXPECT_FALSE(HasItem(hidden, kRank));
    EXPECT_TRUE(HasItem(ra, kMark) && HasItem(ra2, kMark));
    // The items were set by hand and ranking does not clear them, so they are removed before the
    // next ranking starts from another root.
    DeleteItems({root, a, hidden, ra, ra2, toHidden}, {kInList, kMark, kRank});
    // A root alone is its only level.
    SetIntItem(hidden, kInList, 1);
    EXPECT_EQ(RankNodesFromRoot(hidden), 1);
    DeleteItems({hidden}, {kInList, kRank});
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
