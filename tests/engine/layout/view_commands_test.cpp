/*
 * Runs the numbered commands of a view through CvApplyOnView and checks what they leave behind:
 * node positions, selection, link points, scalings, a printed file and the clipboard. The fixture
 * draws net_ in one space and keeps a second net, other_, which is current while a command runs,
 * so a command has to find its objects through the space and not through the current net. Tests
 * that need a selection display the net, select objects, then apply the command.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include "../display/spaces_support.h"
#include "graph/links/link_points.h"
#include "platform/gdi/metafile.h"
#include "platform/win/clipboard.h"
#include "platform/win/scripted_ui.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

struct XY {
    double x;
    double y;
};

class ViewCommandTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        space_ = DrawnSpace(0, 100, 0, 100, 200, 200, &window_);
        other_ = FCreateNet(FObjectName, u"other", 0);
        // The tests build their objects in the current net, so net_ has to be current again once
        // other_ exists.
        FSetCurrentNet(net_);
    }
    void TearDown() override {
        // The clipboard outlives a single test, so it is emptied here and a metafile copied by one
        // test can't satisfy the next.
        win::ResetClipboard();
        SpaceTest::TearDown();
    }
    static XY Pos(void* node) {
        Record* c = Common(node);
        return {RecGetDouble(c, A_OBJAPP_X), RecGetDouble(c, A_OBJAPP_Y)};
    }
    void* Link(void* a, void* b) { return FCreateLink(FOriginNode, a, FExtremityNode, b, 0); }
    void Select(std::initializer_list<void*> objects) {
        for (void* o : objects)
            FSelectObject(o, space_);
    }
    void UnselectAll() {
        // The caller owns the list it is given, so it is deleted once the objects in it are
        // unselected.
        FObjectList* all = FGetSelectedObjects(space_, -1);
        FUnselectObject(all, nullptr);
        FDeleteList(all);
    }
    // The tests ask for type 2006 to get nodes and 2004 to get links.
    std::vector<void*> Selected(int type) { return Items(FGetSelectedObjects(space_, type)); }
    // Runs the command with another net current, which it must give back.
    void Apply(int command) {
        FSetCurrentNet(other_);
        CvApplyOnView(space_, command);
        EXPECT_EQ(FGetCurrentNet(), other_) << "command " << command;
        // What a test creates after a command must land in net_ again.
        FSetCurrentNet(net_);
    }

    void* space_ = nullptr;
    void* other_ = nullptr;
    int window_ = 0;
};

TEST_F(ViewCommandTest, LaysOutTheSelectionInItsBoxOrTheWholeNetInTheWindow) {
    void* a = Node(40, 60);
    void* b = Node(30, 40);
    void* c = Node(50, 40);
    void* ab = Link(a, b);
    Link(a, c);
    FDisplayNet(nullptr, space_, 0);
    // Nothing selected: the net in the world window, root at the top of its margins.
    Apply(1);
    // The world window runs from 0 to 100, so the two levels of the tree at 95 and 5 leave a
    // margin of 5 at each end.
    EXPECT_NEAR(Pos(a).y, 95, 1e-9);
    EXPECT_NEAR(Pos(b).y, 5, 1e-9);
    // A link alone standing upright selected: its box has no width, so nothing moves.
    FMoveNode(b, 50, 10, 2058, FMoveMode, F_ABSOLUTE, 0);
    FMoveNode(a, 50, 90, 2058, FMoveMode, F_ABSOLUTE, 0);
    FDisplayNet(nullptr, space_, 0);
    Select({ab});
    Apply(3);
    EXPECT_NEAR(Pos(a).y, 90, 1e-9);
    EXPECT_NEAR(Pos(b).y, 10, 1e-9);
    // Commands 22, 23 and unknown numbers only redisplay.
    for (int command : {22, 23, 99})
        Apply(command);
    EXPECT_NEAR(Pos(a).y, 90, 1e-9);
}

TEST_F(ViewCommandTest, CompactsCollapsesSelectsAndExpandsTheSelectedNodes) {
    void* a = Node(10, 10);
    void* b = Node(30, 50);
    void* c = Node(50, 10);
    Link(a, b);
    Link(b, c);
    FDisplayNet(nullptr, space_, 0);
    Select({a, c});
    Apply(6);
    std::vector<void*> selected = Selected(2006);
    ASSERT_EQ(selected.size(), 1u);
    void* folded = selected[0];
    EXPECT_EQ(FIsCompactionObject(folded), 1);
    // The folded node stands midway between a and c: (10 + 50) / 2 = 30 across, and 10 up, where
    // both were.
    EXPECT_NEAR(Pos(folded).x, 30, 1e-9);
    EXPECT_NEAR(Pos(folded).y, 10, 1e-9);
    // Deleting a selected compaction node unfolds it instead.
    Apply(20);
    EXPECT_EQ(FIsCompactionObject(folded), 0);
    // a, b and c are nodes of the net again, and the compaction node no longer counts among them.
    EXPECT_EQ(Items(FGetObjectsInNetByType(net_, 2006)).size(), 3u);

    UnselectAll();
    FDisplayNet(nullptr, space_, 0);
    Select({b});
    Apply(7);
    selected = Selected(2006);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(FIsCompactionObject(selected[0]), 1);
    Apply(10);
    EXPECT_EQ(FIsCompactionObject(b), 0);
    FDisplayNet(nullptr, space_, 0);
    UnselectAll();
    Select({a});
    Apply(8);
    // Only a was selected, yet c is reached through b: the whole chain of three nodes and two
    // links ends up selected.
    EXPECT_EQ(Selected(2006).size(), 3u);
    EXPECT_EQ(Selected(2004).size(), 2u);
}

TEST_F(ViewCommandTest, AlignsOnTheFirstSelectedNode) {
    void* a = Node(10, 20);
    void* b = Node(30, 40);
    void* c = Node(50, 60);
    FDisplayNet(nullptr, space_, 0);
    Select({a});
    Apply(12); // alone: nothing to align
    Apply(13); // the first on itself
    EXPECT_NEAR(Pos(a).x, 10, 1e-9);
    // a is still selected from before and stays first, so its x of 10 and y of 20 are what b and c
    // take.
    Select({b, c});
    Apply(12);
    EXPECT_NEAR(Pos(b).x, 10, 1e-9);
    EXPECT_NEAR(Pos(c).x, 10, 1e-9);
    // Command 12 changes x alone; c keeps its y of 60 until command 13.
    EXPECT_NEAR(Pos(c).y, 60, 1e-9);
    Apply(13);
    EXPECT_NEAR(Pos(b).y, 20, 1e-9);
    EXPECT_NEAR(Pos(c).y, 20, 1e-9);
}

TEST_F(ViewCommandTest, ScalesSymbolsAndLabelsByTheirSteps) {
    const double symbols = Attribute(space_, FSymbolScaling);
    const double labels = Attribute(space_, FLabelScaling);
    Apply(16);
    EXPECT_NEAR(Attribute(space_, FSymbolScaling), symbols * 1.25, 1e-12);
    Apply(17);
    EXPECT_NEAR(Attribute(space_, FSymbolScaling), symbols, 1e-12);
    // The default is set before the command so that the label step is known: with 1.0 here,
    // command 18 doubles the scaling and 19 brings it back.
    FSetVeskDefault(1244, 1.0, 0);
    Apply(18);
    EXPECT_NEAR(Attribute(space_, FLabelScaling), labels * 2, 1e-12);
    Apply(19);
    EXPECT_NEAR(Attribute(space_, FLabelScaling), labels, 1e-12);
}

TEST_F(ViewCommandTest, DeletesTheSelectionKindByKind) {
    void* a = Node(10, 10);
    void* b = Node(30, 50);
    void* c = Node(50, 10);
    void* ab = Link(a, b);
    void* bc = Link(b, c);
    void* drawing = FCreateDrawing(5.0, 5.0, 0);
    FDisplayNet(nullptr, space_, 0);
    // The link goes with its node before the links' turn comes.
    Select({a, ab, bc, drawing});
    Apply(20);
    // A type of 0 means the store no longer knows the record. Link ab was selected but went with
    // a, so the command must cope with a selected object that is already gone.
    EXPECT_EQ(RecRegisteredType(a), 0);
    EXPECT_EQ(RecRegisteredType(ab), 0);
    EXPECT_EQ(RecRegisteredType(bc), 0);
    EXPECT_EQ(RecRegisteredType(drawing), 0);
    EXPECT_EQ(Items(FGetObjectsInNetByType(net_, 2006)).size(), 2u);
    EXPECT_EQ(VerifyStore({}), "");
}

TEST_F(ViewCommandTest, RemovesLinkPointsOfTheSelectionOrOfEveryLink) {
    void* a = Node(10, 10);
    void* b = Node(30, 50);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 20.0, 10.0, 0);
    FSetCurrentNet(other_);
    // The space now shows two nets, so the command has links of both to consider.
    FAssociateNetWithSpace(other_, space_);
    void* c = FCreateNode(0.0, 0.0, 0);
    void* d = FCreateNode(5.0, 5.0, 0);
    void* cd = FCreateLink(FOriginNode, c, FExtremityNode, d, FLinkPoint, 0.0, 5.0, 0);
    FSetCurrentNet(net_);
    FDisplayNet(nullptr, space_, 0);
    Select({cd});
    Apply(24);
    EXPECT_EQ(FGetNumberOfLinkPoints(cd), 0);
    EXPECT_EQ(FGetNumberOfLinkPoints(ab), 1);
    // cd gets a point back, so that the run without a selection has something to remove in each
    // net.
    FAddLinkPoint(cd, 0, FLinkPoint, 1.0, 4.0, 0);
    UnselectAll();
    Apply(24);
    EXPECT_EQ(FGetNumberOfLinkPoints(cd), 0);
    EXPECT_EQ(FGetNumberOfLinkPoints(ab), 0);
}

TEST_F(ViewCommandTest, BypassesNodesOnTheWayOfEveryLink) {
    void* a = Node(10, 50);
    void* b = Node(90, 50);
    // This node sits in the middle of the straight line from a to b, so the link can pass it only
    // by bending.
    Node(50, 50);
    void* ab = Link(a, b);
    FDisplayNet(nullptr, space_, 0);
    Apply(11);
    EXPECT_GT(FGetNumberOfLinkPoints(ab), 0);
}

TEST_F(ViewCommandTest, PrintsAPdfPageAndCopiesAMetafileToTheClipboard) {
    Node(10, 10);
    FDisplayNet(nullptr, space_, 0);
    {
        win::ScriptedUi ui;
        win::PrintDialogResult answer;
        // The answer has to be waiting before command 14 runs, since the print dialog is answered
        // from the script while the command is under way.
        answer.settings.output = std::filesystem::current_path() / "view.pdf";
        ui.AnswerPrint(answer);
        Apply(14);
    }
    EXPECT_TRUE(std::filesystem::exists("view.pdf"));
    EXPECT_GT(std::filesystem::file_size("view.pdf"), 0u);
    Apply(21);
    // The format is queried with the clipboard open, and it is closed again so that later users
    // can open it.
    ASSERT_TRUE(win::OpenClipboard(0));
    EXPECT_TRUE(win::IsClipboardFormatAvailable(win::CF_ENHMETAFILE));
    win::CloseClipboard();
}

} // namespace
} // namespace vesk::testing
