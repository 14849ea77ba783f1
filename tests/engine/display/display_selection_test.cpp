/*
 * Selects and unselects nodes through the engine's calls and checks what that leaves: the mark
 * record on the object's graphic in a space, the graphic's status, the lists of selected objects
 * and the actions posted to the space. The fixture starts each test with two displayed nodes and
 * nothing selected, and a mark passes from to-draw to drawn only when the net is displayed again.
 * The helpers read the records themselves, so a mark waiting to be erased can be told from one
 * that is gone; FIsSelected answers 0 for both.
 */
#include <algorithm>

#include "display_support.h"
#include "graph/graphic_status_chain.h"
#include "store/event.h"

namespace vesk::testing {
namespace {

class DisplaySelectionTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        a_ = Node(20.0, 20.0);
        b_ = Node(60.0, 60.0);
        // Displayed before any selection, so a kGraphicModified status seen later comes from the
        // selecting and not from the nodes being new.
        FDisplayNet(net_, space_, 0);
    }
    // Null when the object has no graphic in the space as well as when its graphic has no mark, so
    // tests check for null before reading the status.
    Record* Mark(void* object, void* space) const {
        Record* g = FindObjectGraphic(Common(object), R(space));
        return g != nullptr ? FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, g) : nullptr;
    }
    // The engine actions posted to the space, oldest first.
    static std::vector<int> Actions(void* space) {
        std::vector<int> out;
        for (Record* e : CollectMembers(R_ESPACE_EVENEMENT, R(space)))
            out.insert(out.begin(), RecGetInt(e, A_EVENEMENT_ACTION));
        return out;
    }
    static std::vector<void*> Selected(void* space, int type) {
        FObjectList* list = FGetSelectedObjects(space, type);
        return list == nullptr ? std::vector<void*>{} : Items(list);
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(DisplaySelectionTest, MarksAndStatusesFollowSelection) {
    FSelectObject(a_, space_);
    ASSERT_NE(Mark(a_, space_), nullptr);
    EXPECT_EQ(RecGetInt(Mark(a_, space_), A_SELECTGRAPH_STATUT), kSelectionToDraw);
    EXPECT_EQ(Status(a_), kGraphicModified);
    EXPECT_EQ(FIsSelected(space_, a_), 1);
    // Without this display the mark would still be to-draw, and unselecting would drop it at once,
    // as happens to b_ below.
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(RecGetInt(Mark(a_, space_), A_SELECTGRAPH_STATUT), kSelectionDrawn);
    // Unselecting a drawn mark leaves it to be erased; selecting again before the display
    // takes it back.
    FUnselectObject(a_, space_);
    EXPECT_EQ(RecGetInt(Mark(a_, space_), A_SELECTGRAPH_STATUT), kSelectionRemoving);
    EXPECT_EQ(FIsSelected(space_, a_), 0);
    FSelectObject(a_, space_);
    EXPECT_EQ(RecGetInt(Mark(a_, space_), A_SELECTGRAPH_STATUT), kSelectionDrawn);
    // A mark never drawn goes at once.
    FSelectObject(b_, space_);
    FUnselectObject(b_, space_);
    EXPECT_EQ(Mark(b_, space_), nullptr);
}

TEST_F(DisplaySelectionTest, SelectionModesAndTheNullSpace) {
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
    void* other = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, n, 0);
    FAssociateNetWithSpace(net_, other);
    FDisplayNet(net_, other, 0);
    struct Case {
        int mode;
        int aStays;
    };
    // Selecting b_ in the other space decides each case: mode 0 takes a_ out of the selection in
    // space_, mode 1 leaves it. Mode 1 stays set after the loop, and the checks below rely on it.
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        FSetVeskDefault(FSelectionMode, c.mode, 0);
        FSelectObject(a_, space_);
        FSelectObject(b_, other);
        EXPECT_EQ(FIsSelected(space_, a_), c.aStays) << c.mode;
        EXPECT_EQ(FIsSelected(other, b_), 1);
        FUnselectAll(nullptr);
        EXPECT_EQ(Selected(nullptr, -1), std::vector<void*>{});
    }
    // A null space selects on every graphic, the default space's too; listed once.
    FSelectObject(a_, nullptr);
    EXPECT_EQ(FIsSelected(space_, a_), 1);
    EXPECT_EQ(FIsSelected(other, a_), 1);
    EXPECT_EQ(FIsSelected(GetDefaultSpace(), a_), 1);
    EXPECT_EQ(Selected(nullptr, -1), std::vector<void*>{a_});
    EXPECT_EQ(Selected(space_, 2006), std::vector<void*>{a_});
    EXPECT_EQ(Selected(space_, 2004), std::vector<void*>{});
    FSelectObject(b_, space_);
    auto both = Selected(space_, -1);
    // Both sides are sorted because neither the order of the list nor that of the two addresses is
    // fixed.
    std::sort(both.begin(), both.end());
    auto want = std::vector<void*>{a_, b_};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(both, want);
}

TEST_F(DisplaySelectionTest, SelectingPostsTheActionsToOtherSpaces) {
    FSetVeskDefault(FVeskEventGeneration, 256, 0);
    FSelectObject(a_, space_);
    FSelectObject(a_, space_);
    FUnselectObject(a_, space_);
    // Selecting a node already selected posts 257 again.
    EXPECT_EQ(Actions(space_), (std::vector<int>{257, 257, 258}));
    EXPECT_TRUE(Actions(GetDefaultSpace()).empty());
}

TEST_F(DisplaySelectionTest, BadCallsChangeNothing) {
    // A list with a good node and one being deleted.
    void* doomed = Node(80.0, 20.0);
    FObjectList* list = FCreateList();
    FInsertObjectInList(a_, list, 0);
    FInsertObjectInList(doomed, list, 0);
    FDeleteNode(doomed);
    struct Case {
        void* object;
        void* space;
        int error;
    };
    void* port = FCreatePort(a_, 1, 2028, 0);
    // Each pair must fail alike for selecting and unselecting. The list holds a_ beside the node
    // being deleted, so the check on a_ shows that a bad member keeps the good one from being
    // selected too.
    for (const Case& c : {Case{nullptr, space_, 9}, Case{list, space_, 9}, Case{net_, space_, 1108},
                          Case{a_, net_, 901}, Case{port, space_, 1108}}) {
        FSelectObject(c.object, c.space);
        EXPECT_EQ(FErrorCode, c.error) << c.error;
        EXPECT_EQ(FIsSelected(nullptr, a_), 0);
        FUnselectObject(c.object, c.space);
        EXPECT_EQ(FErrorCode, c.error);
    }
    FDeleteList(list);
    FUnselectAll(net_);
    EXPECT_EQ(FErrorCode, 901);
    EXPECT_EQ(FGetSelectedObjects(space_, 2005), nullptr);
    EXPECT_EQ(FErrorCode, 1108);
    EXPECT_EQ(FIsSelected(net_, a_), 0);
    EXPECT_EQ(FErrorCode, 901);
    FCloseVesk();
    FSelectObject(nullptr, nullptr);
    EXPECT_EQ(FErrorCode, 9) << "a null object is reported before the closed engine";
    FSelectObject(a_, nullptr);
    EXPECT_EQ(FErrorCode, 10);
    // The engine is open again by the time the fixture's TearDown runs.
    ASSERT_EQ(FOpenVesk(nullptr), 610);
}

} // namespace
} // namespace vesk::testing
