/*
 * Tests what a display pass erases and draws, and the index that finds the graphics of a space. A
 * pass works from the status of each graphic, so the tests first change nodes, then select or
 * display, and compare with the statuses the last display left. SelectionPass runs the selection
 * without drawing and reads the erase list and the draw queue it fills. The index tests hold each
 * answer against a plain walk of the space's chain, order included, after moves, deletions and
 * additions.
 */
#include <algorithm>

#include "display/interaction/display_selection.h"
#include "display/interaction/draw_queue.h"
#include "display/interaction/graphic_index.h"
#include "display/render/renderer.h"
#include "display_support.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

class DisplayCycleTest : public DisplayTest {};

// What an incremental pass would erase and draw, in drawing order.
struct Selection {
    std::vector<Record*> erased, drawn;
};

class SelectionPass : public DisplayCycleTest {
  protected:
    // Runs one selection and takes its result out of the erase list and the draw queue, which
    // later selections share. A list of elements limits the selection to those named and stays the
    // caller's to free; mode 1 is a full redraw.
    Selection Select(ResultCell* elements = nullptr, int mode = 0) {
        SelectSpaceGraphicsToRedraw(R(space_), elements, mode);
        // The queue is copied here because it is emptied below, before the function returns.
        Selection out{{}, QueuedGraphics()};
        for (ResultCell* c = EraseList(); c != nullptr; c = c->next)
            out.erased.push_back(static_cast<Record*>(c->value));
        ClearDrawQueue();
        FreeEraseList();
        return out;
    }
};

TEST_F(SelectionPass, PrioritiesDrawLowFirstAndTheLastQueuedFirstWithin) {
    struct Case {
        int first, second;      // priorities of two nodes made in that order
        std::vector<int> order; // 0 the first node, 1 the second
    };
    // Priorities 5 and 3 draw the second node first, while two equal priorities draw the nodes in
    // the order they were made. With 2048 or -1 the first node is not drawn at all.
    for (const Case& c : {Case{5, 3, {1, 0}}, Case{3, 5, {0, 1}}, Case{4, 4, {0, 1}},
                          Case{2048, 3, {1}}, Case{-1, 3, {1}}}) {
        void* nodes[2] = {FCreateNode(10.0, 10.0, FPriority, c.first, 0),
                          FCreateNode(20.0, 20.0, FPriority, c.second, 0)};
        std::vector<Record*> want;
        for (int i : c.order)
            want.push_back(GraphicIn(nodes[i]));
        EXPECT_EQ(Select().drawn, want) << c.first << " " << c.second;
        // Deleted nodes leave graphics behind until a display drops them. The display after the
        // deletions clears them away, so that the next case selects only its own two nodes.
        FDisplayNet(net_, space_, 0);
        FDeleteNode(nodes[0]);
        FDeleteNode(nodes[1]);
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
    }
}

TEST_F(SelectionPass, AnIncrementalPassRedrawsWhatChangedAndItsNeighboursOnly) {
    void* moved = Node(50.0, 50.0);
    FDisplayNet(net_, space_, 0);
    Record* g = GraphicIn(moved);
    // Distances are given in node widths, so the test does not depend on how large a node is
    // drawn.
    const double w = RecGetDouble(g, A_OBJGRAPH_XMAX) - RecGetDouble(g, A_OBJGRAPH_XMIN);
    ASSERT_GT(w, 0);
    // Within twice its width of its box, and beyond; a drawing close by is not drawn again.
    void* near = Node(50.0 + 2.4 * w, 50.0);
    // With boxes w wide, centres 2.4 w apart leave 1.4 w between them and centres 3.6 w apart
    // leave 2.6 w, one on each side of the limit of 2 w.
    void* far = Node(50.0 + 3.6 * w, 50.0);
    void* drawing = FCreateDrawing(50.0, 50.0 - w, 0);
    FAddDrawingItem(drawing, 0, FPolyline, FPoint, 0.0, 0.0, FPoint, w, 0.0, 0);
    EXPECT_EQ(Select().drawn.size(), 3u) << "the new ones";
    FDisplayNet(net_, space_, 0);
    ASSERT_EQ(Status(near), kGraphicDisplayed);
    ASSERT_EQ(Status(far), kGraphicDisplayed);
    ASSERT_EQ(Status(drawing), kGraphicDisplayed);

    FMoveNode(moved, 50.0, 50.0 + w / 4, 2059, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Status(moved), kGraphicModified);
    const Selection s = Select();
    EXPECT_EQ(s.erased, std::vector<Record*>{GraphicIn(moved)});
    // The neighbour is drawn again although its own status is still displayed, and it is not
    // erased.
    EXPECT_EQ(s.drawn, (std::vector<Record*>{GraphicIn(moved), GraphicIn(near)}));
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(Status(moved), kGraphicDisplayed);
    EXPECT_TRUE(Select().drawn.empty()) << "nothing changed";
    // A full redraw erases nothing and draws everything.
    const Selection full = Select(nullptr, 1);
    EXPECT_TRUE(full.erased.empty());
    // The three nodes and the drawing, though none of them has changed.
    EXPECT_EQ(full.drawn.size(), 4u);
}

// Displaying a whole net asks only the graphics with work, and answers as the list of all
// its elements does.
TEST_F(SelectionPass, AWholeNetSelectsAsTheListOfItsElements) {
    // The space shown before the elements are made, or made and shown after them: its chain of
    // graphics then runs in another order than the net's elements, and both selections follow
    // the chain.
    for (const bool spaceFirst : {true, false}) {
        // The second round drops the elements of the first and takes a new space, which gets the
        // net only after its elements are made.
        if (!spaceFirst) {
            FClearNet(net_);
            const int window = FCreateWindow(0, FVeskWindow, 0, 0, 400, 400, 0);
            space_ = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, window, 0);
        }
        std::vector<void*> nodes;
        for (int i = 0; i < 12; ++i)
            nodes.push_back(FCreateNode(5.0 + i * 7.0, 50.0, FPriority, i % 3, 0));
        for (int i = 0; i + 1 < 12; i += 2)
            FCreateLink(FOriginNode, nodes[i], FExtremityNode, nodes[i + 1], 0);
        if (!spaceFirst) FAssociateNetWithSpace(net_, space_);
        ASSERT_EQ(FErrorCode, 0);
        const auto compare = [&](std::initializer_list<int> modes) {
            for (int mode : modes) {
                bool named = false;
                ResultCell* all = CollectNetDisplayObjects(R(net_), 0, AttrList{}, &named);
                // The list and the whole net are selected one after the other on the same
                // statuses, so the comparison relies on a selection leaving the statuses as they
                // are.
                const Selection listed = Select(all, mode);
                FreeResultList(all);
                SelectNetGraphicsToRedraw(R(space_), R(net_), mode);
                Selection whole{{}, QueuedGraphics()};
                for (ResultCell* c = EraseList(); c != nullptr; c = c->next)
                    whole.erased.push_back(static_cast<Record*>(c->value));
                ClearDrawQueue();
                FreeEraseList();
                EXPECT_EQ(whole.drawn, listed.drawn) << mode << " " << spaceFirst;
                EXPECT_EQ(whole.erased, listed.erased) << mode << " " << spaceFirst;
                // Two empty selections would also be equal, so the pass must have found work.
                EXPECT_FALSE(listed.drawn.empty());
            }
        };
        // Nothing drawn yet: the first display takes its work from the space's chain.
        compare({0});
        FDisplayNet(net_, space_, 0);
        FMoveNode(nodes[3], 30.0, 60.0, 2059, 0);
        FMoveNode(nodes[8], 60.0, 40.0, 2059, 0);
        // Hidden and refreshed are written straight into the records. With the two moved nodes,
        // the new one below and the untouched rest, the pass meets five different statuses.
        RecSetInt(GraphicIn(nodes[5]), A_OBJGRAPH_STATUT, kGraphicHidden);
        RecSetInt(GraphicIn(nodes[6]), A_OBJGRAPH_STATUT, kGraphicRefreshed);
        Node(90.0, 90.0);
        compare({0, 1});
    }
}

TEST_F(SelectionPass, ElementsNamedAreErasedAndDrawnByTheirStatus) {
    void* a = Node(20.0, 20.0);
    void* b = Node(70.0, 70.0);
    FDisplayNet(net_, space_, 0);
    struct Case {
        int status;
        bool erased, drawn;
    };
    // A modified graphic has an old image to remove and a new one to draw, so it is in both lists.
    // Hidden only erases, new and refreshed only draw, and the last two need nothing.
    for (const Case& c :
         {Case{kGraphicHidden, true, false}, Case{kGraphicNew, false, true},
          Case{kGraphicModified, true, true}, Case{kGraphicRefreshed, false, true},
          Case{kGraphicDisplayed, false, false}, Case{kGraphicHiddenOffScreen, false, false}}) {
        RecSetInt(GraphicIn(a), A_OBJGRAPH_STATUT, c.status);
        // Only the first node is named, so the second must stay out of the queue whatever the
        // status of the first.
        ResultCell* named = PrependResult(Common(a), nullptr);
        const Selection s = Select(named);
        FreeResultList(named);
        EXPECT_EQ(!s.erased.empty(), c.erased) << c.status;
        EXPECT_EQ(!s.drawn.empty(), c.drawn) << c.status;
        EXPECT_EQ(std::count(s.drawn.begin(), s.drawn.end(), GraphicIn(b)), 0);
    }
    RecSetInt(GraphicIn(a), A_OBJGRAPH_STATUT, kGraphicDisplayed);
}

TEST_F(DisplayCycleTest, AFullRedrawClearsTheBackingOnce) {
    void* node = Node(50.0, 50.0);
    FDisplayNet(net_, space_, 0);
    Record* window = RecFirstMember(R_ESPACE_NUMFEN, R(space_));
    const Backing* b = GetWindowBacking(window);
    ASSERT_NE(b, nullptr);
    // Paint a mark where nothing is drawn; a full redraw clears it, an incremental one not.
    auto mark = [&] {
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        // GDI lets a bitmap be selected into only one device context at a time, so it is released
        // again at once; otherwise the engine could not draw into it.
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, b->bitmap);
        gdi::SetPixel(dc, 2, 2, gdi::RGB(1, 2, 3));
        // Returns the colour read back, not the one set, because a bitmap may hold only the
        // nearest colour it can.
        const gdi::COLORREF c = gdi::GetPixel(dc, 2, 2);
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        return c;
    };
    auto probe = [&] {
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, b->bitmap);
        const gdi::COLORREF c = gdi::GetPixel(dc, 2, 2);
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        return c;
    };
    const gdi::COLORREF painted = mark();
    // With nothing changed this display has no reason to touch the marked pixel, which lies far
    // from the node in the middle.
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(probe(), painted);
    FDisplayNet(net_, space_, FDisplayMode, 1, 0);
    EXPECT_NE(probe(), painted);
    EXPECT_EQ(Status(node), kGraphicDisplayed);
}

TEST_F(DisplayCycleTest, EraseThenDisplayAndAnEmptyNetDropsWhatWasErased) {
    void* a = Node(20.0, 20.0);
    void* b = Node(60.0, 60.0);
    FDisplayNet(net_, space_, 0);
    FEraseNet(net_, space_, 0);
    EXPECT_EQ(FErrorCode, 0);
    // Erasing puts the graphics back to new, which is why the display after it draws them again
    // without any change to the nodes.
    EXPECT_EQ(Status(a), kGraphicNew);
    EXPECT_EQ(Status(b), kGraphicNew);
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(Status(a), kGraphicDisplayed);
    EXPECT_EQ(Status(b), kGraphicDisplayed);
    // Deleted nodes leave graphics to erase; displaying the empty net erases and drops them.
    FDeleteNode(a);
    FDeleteNode(b);
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(FirstMemberOrNull(R_ESPACE_OBJGRAPH, R(space_)), nullptr);
}

TEST_F(DisplayCycleTest, IsDisplayedFollowsTheStatuses) {
    void* node = Node(50.0, 50.0);
    EXPECT_EQ(FIsDisplayed(space_, node), 0) << "new, not drawn yet";
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(FIsDisplayed(space_, node), 1);
    struct Case {
        int status, shown;
    };
    Record* g = GraphicIn(node);
    // Hidden and modified graphics count as displayed, because their old image stays until the
    // next pass erases it.
    for (const Case& c : {Case{kGraphicHidden, 1}, Case{kGraphicModified, 1},
                          Case{kGraphicHiddenOffScreen, 0}, Case{kGraphicRefreshed, 0}}) {
        RecSetInt(g, A_OBJGRAPH_STATUT, c.status);
        EXPECT_EQ(FIsDisplayed(space_, node), c.shown) << c.status;
    }
    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    // A port is refused with the same error as the net below, even though its node is displayed.
    void* port = FCreatePort(node, 1, 2028, 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(FIsDisplayed(space_, port), 0);
    EXPECT_EQ(FErrorCode, 807);
    EXPECT_EQ(FIsDisplayed(net_, node), 0);
    EXPECT_EQ(FErrorCode, 901);
    EXPECT_EQ(FIsDisplayed(space_, net_), 0);
    EXPECT_EQ(FErrorCode, 807);
    void* doomed = Node(10.0, 10.0);
    FDeleteNode(doomed);
    // A deleted node is told apart from an object of the wrong kind: 9 here, 807 above.
    EXPECT_EQ(FIsDisplayed(space_, doomed), 0);
    EXPECT_EQ(FErrorCode, 9);
}

TEST_F(DisplayCycleTest, PaintCopiesTheBackingIntoTheContext) {
    Node(50.0, 50.0);
    FDisplayNet(net_, space_, 0);
    Record* window = RecFirstMember(R_ESPACE_NUMFEN, R(space_));
    const Backing* b = GetWindowBacking(window);
    ASSERT_NE(b, nullptr);
    const gdi::HDC target = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP canvas = gdi::CreateCompatibleBitmap(gdi::GetScreenDC(), 500, 500);
    // A new memory context has a bitmap of a single pixel, so it needs this canvas before anything
    // can be painted into it.
    const gdi::HGDIOBJ old = gdi::SelectObject(target, canvas);
    FPaint(space_, target);
    EXPECT_EQ(FErrorCode, 0);
    const gdi::HDC source = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ oldSource = gdi::SelectObject(source, b->bitmap);
    // Compares nine points: the corners, the middles of the edges and the centre. The backing lies
    // at b->x, b->y in the window, so the target is read with that offset.
    for (int x : {0, b->width / 2, b->width - 1})
        for (int y : {0, b->height / 2, b->height - 1})
            EXPECT_EQ(gdi::GetPixel(target, b->x + x, b->y + y), gdi::GetPixel(source, x, y));
    // The old objects go back first, since GDI does not delete a bitmap that is still selected
    // into a context.
    gdi::SelectObject(source, oldSource);
    gdi::DeleteDC(source);
    gdi::SelectObject(target, old);
    gdi::DeleteObject(canvas);
    gdi::DeleteDC(target);
    FPaint(net_, 0);
    EXPECT_EQ(FErrorCode, 901);
}

TEST_F(DisplayCycleTest, DisplayListsAreCheckedBeforeAnythingIsDrawn) {
    void* node = Node(50.0, 50.0);
    struct Case {
        int code;
        void* value;
        int error;
    };
    // The deleted list and the deleted node are passed on purpose: each must be recognised and
    // refused with its own error.
    FObjectList* stale = FCreateList();
    FDeleteList(stale);
    void* doomed = Node(10.0, 10.0);
    FDeleteNode(doomed);
    for (const Case& c :
         {Case{FObjectsList, stale, 1301}, Case{FGroup, node, 1001}, Case{FObject, doomed, 9}}) {
        FDisplayNet(net_, space_, c.code, c.value, 0);
        EXPECT_EQ(FErrorCode, c.error) << c.code;
        // The net and the space are valid in this call, so a node that is still new shows that the
        // list was refused before any drawing began.
        EXPECT_EQ(Status(node), kGraphicNew);
    }
    FDisplayNet(net_, space_, FDisplayMode, 2, 0);
    EXPECT_EQ(FErrorCode, 908);
    FDisplayNet(node, space_, 0);
    EXPECT_EQ(FErrorCode, 201);
    FDisplayNet(net_, net_, 0);
    EXPECT_EQ(FErrorCode, 901);
    EXPECT_EQ(Status(node), kGraphicNew);
    // Naming the object draws it.
    FDisplayNet(net_, space_, FObject, node, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Status(node), kGraphicDisplayed);
}

// The index answers as a walk of the space's chain would, after edits of every kind.
TEST_F(DisplayCycleTest, TheGraphicIndexAnswersAsAWalkOfTheSpace) {
    std::vector<void*> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(Node(5.0 + (i % 8) * 12.0, 5.0 + (i / 8) * 18.0));
    for (int i = 0; i + 1 < 40; i += 3)
        FCreateLink(FOriginNode, nodes[i], FExtremityNode, nodes[i + 1], 0);
    FDisplayNet(net_, space_, 0);
    for (int i = 0; i < 40; i += 7)
        FMoveNode(nodes[i], 50.0, 50.0 + i, 2059, 0);
    FDeleteNode(nodes[5]);
    FDisplayNet(net_, space_, 0);
    // Moved after the last display, so that there is a graphic left with work to do; without it
    // both answers below would be empty.
    FMoveNode(nodes[9], 80.0, 20.0, 2059, 0);
    Record* s = R(space_);
    // The chain of members can close on its owner, so the walk stops at the space itself as well
    // as at null.
    auto walk = [&](auto keep) {
        std::vector<Record*> out;
        for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, s); g != nullptr && g != s;
             g = RecNextMember(R_ESPACE_OBJGRAPH, g))
            if (keep(g)) out.push_back(g);
        return out;
    };
    std::vector<Record*> got;
    // The vectors are compared element by element, so the index must answer in the order of the
    // chain, not only with the same graphics.
    CollectGraphicsToWork(s, got);
    EXPECT_EQ(got, walk([](Record* g) {
                  const int st = GetGraphicStatus(g);
                  return st != kGraphicDisplayed && st != kGraphicHiddenOffScreen;
              }));
    EXPECT_FALSE(got.empty());
    // A box is xmin, xmax, ymin, ymax. These take in the whole extent, its middle, a corner that
    // reaches outside and a place beyond it.
    for (const SpaceRect& box : {SpaceRect{0, 100, 0, 100}, SpaceRect{40, 60, 40, 60},
                                 SpaceRect{-5, 3, -5, 3}, SpaceRect{200, 300, 0, 1}}) {
        CollectGraphicsInBox(s, box, got);
        // The comparisons include equality, so a graphic that merely touches the box belongs to
        // the answer.
        EXPECT_EQ(got, walk([&](Record* g) {
                      return RecGetDouble(g, A_OBJGRAPH_XMIN) <= box[1] &&
                             RecGetDouble(g, A_OBJGRAPH_XMAX) >= box[0] &&
                             RecGetDouble(g, A_OBJGRAPH_YMIN) <= box[3] &&
                             RecGetDouble(g, A_OBJGRAPH_YMAX) >= box[2];
                  }))
            << box[0] << " " << box[2];
    }
}

// Graphics far beyond a space's extent, in spaces asked in turn, and in a space that goes
// before it was ever asked (its pending entries freed for new graphics): every answer is still
// what a walk of the space's chain gives.
TEST_F(DisplayCycleTest, TheGraphicIndexAnswersForEachSpaceBeyondItsExtentToo) {
    const auto walk = [](Record* s, const SpaceRect& box) {
        std::vector<Record*> out;
        for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, s); g != nullptr && g != s;
             g = RecNextMember(R_ESPACE_OBJGRAPH, g))
            if (RecGetDouble(g, A_OBJGRAPH_XMIN) <= box[1] &&
                RecGetDouble(g, A_OBJGRAPH_XMAX) >= box[0] &&
                RecGetDouble(g, A_OBJGRAPH_YMIN) <= box[3] &&
                RecGetDouble(g, A_OBJGRAPH_YMAX) >= box[2])
                out.push_back(g);
        return out;
    };
    // The space runs from 0 to 100, but the nodes made below run from x = -800 to -800 + 59 * 37 =
    // 1383, so most of these boxes look beyond it.
    const SpaceRect boxes[] = {{0, 100, 0, 100},     {-1e6, 1e6, -1e6, 1e6}, {-900, -100, -50, 50},
                               {150, 2000, 20, 800}, {99, 101, 99, 101},     {-3, 3, 5000, 5001}};
    const auto check = [&](Record* s, const char* what) {
        std::vector<Record*> got;
        for (const SpaceRect& box : boxes) {
            CollectGraphicsInBox(s, box, got);
            EXPECT_EQ(got, walk(s, box)) << what << ": " << box[0] << " " << box[2];
        }
    };
    // A second space, never asked, that goes with every graphic it was told about.
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
    void* passing = FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, n, 0);
    FAssociateNetWithSpace(net_, passing);
    std::vector<void*> nodes;
    for (int i = 0; i < 60; ++i)
        nodes.push_back(Node(-800.0 + i * 37.0, (i % 2 == 0 ? 1.0 : -1.0) * i * 13.0));
    for (int i = 0; i + 1 < 60; i += 2)
        FCreateLink(FOriginNode, nodes[i], FExtremityNode, nodes[i + 1], 0);
    FDeleteSpace(passing);
    FDisplayNet(net_, space_, 0);
    check(R(space_), "shown space");
    // Moved far out and back in, some deleted, new ones on freed entries.
    for (int i = 0; i < 60; i += 5)
        FMoveNode(nodes[i], 3000.0, 4000.0 - i, 2059, 0);
    for (int i = 1; i < 60; i += 9)
        FDeleteNode(nodes[i]);
    for (int i = 0; i < 20; ++i)
        Node(50.0 + i, 5000.0);
    // Asked before the next display, while the moves and deletions are still waiting for it.
    check(R(space_), "after edits");
    check(GetDefaultSpace(), "default space");
    FDisplayNet(net_, space_, 0);
    check(R(space_), "redrawn");
}

// Graphics over several slabs, some freed and their slots taken again by new ones: each keeps
// its own place in the index, and the dead ones leave it.
TEST_F(DisplayCycleTest, TheGraphicIndexKeepsGraphicsApartOverSlabsAndReusedSlots) {
    std::vector<void*> nodes;
    for (int i = 0; i < 1200; ++i)
        nodes.push_back(Node(5.0 + (i % 40) * 3.0, 5.0 + (i / 40) * 3.0));
    FDisplayNet(net_, space_, 0);
    for (std::size_t i = 0; i < nodes.size(); i += 3)
        FDeleteNode(nodes[i]);
    // This display drops the graphics of the deleted nodes, which frees their slots for the nodes
    // made next. 400 of the 1200 go and 600 come, so the freed slots alone cannot hold the new
    // ones.
    FDisplayNet(net_, space_, 0);
    for (int i = 0; i < 600; ++i)
        Node(200.0 + (i % 20) * 3.0, 5.0 + (i / 20) * 3.0);
    for (std::size_t i = 1; i < nodes.size(); i += 7)
        FMoveNode(nodes[i], 150.0, 150.0, 2059, 0);
    Record* s = R(space_);
    std::vector<Record*> chain, working;
    for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, s); g != nullptr && g != s;
         g = RecNextMember(R_ESPACE_OBJGRAPH, g)) {
        chain.push_back(g);
        const int st = GetGraphicStatus(g);
        if (st != kGraphicDisplayed && st != kGraphicHiddenOffScreen) working.push_back(g);
    }
    std::vector<Record*> got;
    CollectGraphicsToWork(s, got);
    EXPECT_EQ(got, working);
    // A box this large takes in every graphic, so the answer must be the whole chain.
    CollectGraphicsInBox(s, SpaceRect{-1e6, 1e6, -1e6, 1e6}, got);
    EXPECT_EQ(got, chain);
    // The ranks fall strictly along the chain, so no two graphics share one, and sorting by rank
    // gives back the order of the chain.
    for (std::size_t i = 1; i < chain.size(); ++i)
        ASSERT_GT(GraphicRank(chain[i - 1]), GraphicRank(chain[i])) << i;
}

// A net made element by element after the index was made, far from where the space's extent
// said (the grid's cells too small for its links) or in a corner of a huge extent (every
// graphic in one cell): questions about one node's box still look at the graphics near it, and
// answer as a walk of the space would.
TEST_F(DisplayCycleTest, TheGraphicIndexFitsItsGridToANetMadeAfterIt) {
    struct Case {
        const char* what;
        double extent; // the space's side, from 0
        double x, y;   // where the net is made
        double step;   // between neighbours, in node widths
    };
    for (const Case& c : {Case{"far beyond the extent", 100.0, 1e5, 2e5, 200.0},
                          Case{"in a corner of a huge extent", 1e7, 1e3, 1e3, 3.0}}) {
        void* space = DrawnSpace(0.0, c.extent, 0.0, c.extent, 400, 400);
        Record* s = R(space);
        std::vector<void*> nodes{Node(c.x, c.y)};
        FDisplayNet(net_, space, 0);
        const Record* first = FindObjectGraphic(Common(nodes[0]), s);
        const double w =
            RecGetDouble(first, A_OBJGRAPH_XMAX) - RecGetDouble(first, A_OBJGRAPH_XMIN);
        ASSERT_GT(w, 0) << c.what;
        // The index is made with the graphics there are; the net is then drawn as it grows.
        std::vector<Record*> got;
        // Asked while the space has a single graphic, so that the index exists before the rest of
        // the net is made.
        CollectGraphicsInBox(s, {0, 1, 0, 1}, got);
        // 320 nodes, with 15 links in each of the 20 rows, make 620 graphics.
        constexpr int kAcross = 16, kDown = 20;
        const double step = c.step * w;
        for (int i = 1; i < kAcross * kDown; ++i) {
            nodes.push_back(Node(c.x + (i % kAcross) * step, c.y + (i / kAcross) * step));
            // The first node of a row has no link, as the node before it is at the far end of the
            // row below.
            if (i % kAcross != 0)
                FCreateLink(FOriginNode, nodes[i - 1], FExtremityNode, nodes[i], 0);
            if (i % 80 == 0) FDisplayNet(net_, space, 0);
        }
        FDisplayNet(net_, space, 0);
        // The centre of the node in column 8 of row 10, in the middle of the net; the box reaches
        // one node width to each side.
        const double mx = c.x + 8 * step, my = c.y + 10 * step;
        const SpaceRect near{mx - w, mx + w, my - w, my + w};
        CollectGraphicsInBox(s, near, got);
        EXPECT_FALSE(got.empty()) << c.what;
        // Belongs to the question just asked, so it must be read before the next one. Fewer than
        // 40 of some 620 shows that the index did not look through the whole space.
        EXPECT_LT(GraphicsLookedAtByLastQuestion(), 40u) << c.what;
        // The second box holds the nodes of columns 0 to 3 in rows 0 to 2, so links between
        // neighbours are in the answer too.
        for (const SpaceRect& box : {near, SpaceRect{c.x, c.x + 3 * step, c.y, c.y + 2 * step}}) {
            CollectGraphicsInBox(s, box, got);
            std::vector<Record*> walked;
            for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, s); g != nullptr && g != s;
                 g = RecNextMember(R_ESPACE_OBJGRAPH, g))
                if (GraphicMeets(g, box)) walked.push_back(g);
            EXPECT_EQ(got, walked) << c.what << ": " << box[0] << " " << box[2];
        }
        // The nodes belong to the net and outlive the space, so they are deleted one by one;
        // otherwise the next case would start with them.
        FDeleteSpace(space);
        for (void* n : nodes)
            FDeleteNode(n);
    }
}

} // namespace
} // namespace vesk::testing
