#include "log_text.h"
#include "store/journal.h"
#include <fstream>
#include <sstream>

#include "display/interaction/graphic_index.h"
#include "display_support.h"
#include "graph/graphic_symbol.h"
#include "vesk/vesk_private.h"

namespace vesk::testing {
namespace {

class DisplayZoomTest : public DisplayTest {
  protected:
    SpaceRect World() const { return SlotOfSpace(R(space_))->window; }
    double Get(int attr) const { return RecGetDouble(R(space_), attr); }
    static std::string Journal() { return testing::ReadLogBytes("vesk.log"); }
};

TEST_F(DisplayZoomTest, AStandardZoomTakesTheWindowsAspect) {
    Node(20.0, 15.0);
    FDisplayNet(net_, space_, 0);
    FZoomIn(space_, 30.0, 10.0, 20.0, 10.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(World(), (SpaceRect{10, 30, 5, 25}));
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_ZOOMP), 5.0);
    EXPECT_EQ(RecGetInt(R(space_), A_ESPACE_ZOOME), 1);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_PRECISION), 0.2);
    FZoomOut(space_);
    EXPECT_EQ(World(), (SpaceRect{0, 100, 0, 100}));
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_ZOOMP), 1.0);
    EXPECT_EQ(RecGetInt(R(space_), A_ESPACE_ZOOME), 0);
    FZoomOut(space_);
    EXPECT_EQ(FErrorCode, 907);
}

TEST_F(DisplayZoomTest, ANoScaleZoomShrinksSymbolsAndZoomingOutRestoresThem) {
    void* node = Node(50.0, 50.0);
    FDisplayNet(net_, space_, 0);
    const double size = Get(A_ESPACE_TAILLEFIG);
    FZoomIn(space_, 25.0, 75.0, 25.0, 75.0, FZoomMode, 2057, 0);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_TAILLEFIG), size / 2);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_ZOOML), 0.5);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_ZOOMP), 1.0);
    EXPECT_EQ(Status(node), kGraphicDisplayed);
    FZoomOut(space_);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_TAILLEFIG), size);
    EXPECT_DOUBLE_EQ(Get(A_ESPACE_ZOOML), 1.0);
    EXPECT_EQ(Status(node), kGraphicDisplayed);
}

TEST_F(DisplayZoomTest, ZoomsRebuildTheLinksThatHangOnSymbolSizes) {
    void* a = Node(40.0, 50.0);
    void* b = Node(60.0, 50.0);
    void* plain = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* ported = FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, 0);
    FDisplayNet(net_, space_, 0);
    const auto symbolOf = [&](void* link) { return GraphicSymbol(GraphicIn(link)); };
    Record* plainSymbol = symbolOf(plain);
    Record* portedSymbol = symbolOf(ported);
    // A no-scale zoom changes symbol sizes: only the link with a port is built again.
    FZoomIn(space_, 25.0, 75.0, 25.0, 75.0, FZoomMode, 2057, 0);
    EXPECT_EQ(symbolOf(plain), plainSymbol);
    EXPECT_NE(symbolOf(ported), portedSymbol);
    // Back to the world size every link is built again.
    plainSymbol = symbolOf(plain);
    FZoomOut(space_);
    EXPECT_NE(symbolOf(plain), plainSymbol);
}

TEST_F(DisplayZoomTest, AZoomBeforeTheFirstDisplayMakesNoIndexAndTheDisplayDrawsTheZoomedWindow) {
    void* node = Node(50.0, 50.0);
    // A view fitted before its net is shown: nothing is on the screen to draw again.
    FZoomIn(space_, 25.0, 75.0, 25.0, 75.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(World(), (SpaceRect{25, 75, 25, 75}));
    EXPECT_FALSE(HasGraphicIndex(R(space_)));
    EXPECT_EQ(Status(node), kGraphicNew);
    FDisplayNet(net_, space_, 0);
    EXPECT_EQ(Status(node), kGraphicDisplayed);
    EXPECT_EQ(World(), (SpaceRect{25, 75, 25, 75}));
    // Once something is shown, a zoom finds it through the index and draws it again.
    FZoomIn(space_, 40.0, 60.0, 40.0, 60.0, 0);
    EXPECT_TRUE(HasGraphicIndex(R(space_)));
    EXPECT_EQ(Status(node), kGraphicDisplayed);
}

// A view fitted before it was ever drawn gets its window's projection (labels are measured by
// it) but no backing yet: the first display makes and fills that, and shows what a view drawn
// first and zoomed afterwards shows.
TEST_F(DisplayZoomTest, AFitBeforeAnyDrawingLeavesTheBackingToTheFirstDisplay) {
    void* a = Node(30.0, 40.0);
    void* b = Node(60.0, 55.0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_EXTREMITY, 0);
    const auto undrawn = [&] {
        const int n = FCreateWindow(0, FVeskWindow, 0, 0, 400, 400, 0);
        void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, n, 0);
        FAssociateNetWithSpace(net_, space);
        return space;
    };
    void* fitted = undrawn();
    Record* window = SpaceWindowRecord(R(fitted));
    FZoomIn(fitted, 25.0, 75.0, 25.0, 75.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_FALSE(HasProjection(window));
    const double scale = RecGetDouble(window, A_NUMFEN_C);
    EXPECT_NE(scale, 0.0);
    FDisplayNet(net_, fitted, 0);
    ASSERT_TRUE(HasProjection(window));
    EXPECT_EQ(RecGetDouble(window, A_NUMFEN_C), scale);

    void* drawnFirst = undrawn();
    FDisplayNet(net_, drawnFirst, 0);
    FZoomIn(drawnFirst, 25.0, 75.0, 25.0, 75.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetDouble(SpaceWindowRecord(R(drawnFirst)), A_NUMFEN_C), scale);
    EXPECT_EQ(BackingPixels(fitted), BackingPixels(drawnFirst));
}

// Zooms before the first display, each changing several scale fields, leave owed link symbols
// as symbols built at creation come out: those the scale shapes (arrows, a port) are built at
// the old scale before it goes, the others when first needed. The no-scale zoom halves the
// symbol size, which moves the port's end.
TEST_F(DisplayZoomTest, ZoomsBeforeTheFirstDisplayLeaveOwedSymbolsAsBuiltAtCreation) {
    const auto view = [&](bool buildAtOnce) {
        void* net = FCreateNet(0);
        FSetCurrentNet(net);
        void* a = Node(30.0, 40.0);
        void* b = Node(60.0, 55.0);
        const int n = FCreateWindow(0, FVeskWindow, 0, 0, 400, 400, 0);
        void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, n, 0);
        FAssociateNetWithSpace(net, space);
        for (void* link :
             {FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_EXTREMITY, 0),
              FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 45.0, 70.0, 0),
              FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, 0)})
            if (buildAtOnce) GraphicSymbol(FindObjectGraphic(Common(link), R(space)));
        FZoomIn(space, 25.0, 75.0, 25.0, 75.0, 0);
        FZoomIn(space, 35.0, 65.0, 35.0, 65.0, FZoomMode, 2057, 0);
        EXPECT_EQ(FErrorCode, 0);
        FDisplayNet(net, space, 0);
        return BackingPixels(space);
    };
    EXPECT_EQ(view(false), view(true));
}

// A zoom of a view with no index yet still marks what waits for the redraw: a hidden graphic
// leaves the screen's list, an obsolete one goes.
TEST_F(DisplayZoomTest, AZoomWithoutAnIndexStillMarksHiddenAndObsoleteGraphics) {
    void* hidden = Node(20.0, 20.0);
    void* obsolete = Node(80.0, 80.0);
    void* fresh = Node(50.0, 50.0);
    ASSERT_FALSE(HasGraphicIndex(R(space_)));
    RecSetAttribute(GraphicIn(hidden), A_OBJGRAPH_STATUT, kGraphicHidden);
    Record* old = GraphicIn(obsolete);
    RecSetAttribute(old, A_OBJGRAPH_STATUT, kGraphicObsolete);
    const auto graphics = [&] {
        int count = 0;
        ForEachMember(R_ESPACE_OBJGRAPH, R(space_), [&](Record*) { ++count; });
        return count;
    };
    const int before = graphics();
    FZoomIn(space_, 25.0, 75.0, 25.0, 75.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Status(hidden), kGraphicHiddenOffScreen);
    EXPECT_EQ(graphics(), before - 1) << "the obsolete graphic";
    EXPECT_EQ(Status(fresh), kGraphicNew);
}

// The stamp the fit compares before and after its zoom moves when a graphic's box or status is
// written: not for a zoom that changes no graphic, but for one that rebuilds the graphics of a
// link whose end hangs on the symbol size, and for any edit.
TEST_F(DisplayZoomTest, TheGraphicsStampMovesWhenAGraphicsBoxOrStatusChanges) {
    void* a = Node(30.0, 40.0);
    void* b = Node(60.0, 55.0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* owed = FCreateLink(FOriginNode, b, FExtremityNode, a, FArrowMode, F_ORIGIN, 0);
    FZoomIn(space_, 25.0, 75.0, 25.0, 75.0, 0);
    EXPECT_FALSE(IsLinkSymbolPending(GraphicIn(owed))) << "built at the old scale";
    const unsigned long long settled = FGetGraphicsStamp();
    FZoomIn(space_, 30.0, 70.0, 30.0, 70.0, 0);
    EXPECT_EQ(FGetGraphicsStamp(), settled) << "nothing changed";

    void* ported = FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, 0);
    FDisplayNet(net_, space_, 0);
    const Record* symbol = GraphicSymbol(GraphicIn(ported));
    const unsigned long long shown = FGetGraphicsStamp();
    EXPECT_NE(shown, settled);
    FZoomIn(space_, 35.0, 65.0, 35.0, 65.0, FZoomMode, 2057, 0);
    ASSERT_NE(GraphicSymbol(GraphicIn(ported)), symbol) << "rebuilt for the symbol size";
    EXPECT_NE(FGetGraphicsStamp(), shown);
    const unsigned long long zoomed = FGetGraphicsStamp();
    FMoveNode(a, 5.0, 5.0, 2059, 0);
    EXPECT_NE(FGetGraphicsStamp(), zoomed);
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(DisplayZoomTest, BadZoomsChangeNothing) {
    FDisplayNet(net_, space_, 0);
    const std::size_t before = Journal().size();
    FZoomIn(space_, 10.0, 20.0, 10.0, 20.0, FZoomMode, 2058, 0);
    EXPECT_EQ(FErrorCode, 906);
    EXPECT_GT(Journal().size(), before) << "journaled before the mode is checked";
    struct Case {
        double x0, x1, y0, y1;
    };
    for (const Case& c : {Case{10, 10, 10, 20}, Case{10, 20, 5, 5}, Case{3, 3, 3, 3}}) {
        FZoomIn(space_, c.x0, c.x1, c.y0, c.y1, 0);
        EXPECT_EQ(FErrorCode, 905);
    }
    FZoomIn(net_, 10.0, 20.0, 10.0, 20.0, 0);
    EXPECT_EQ(FErrorCode, 901);
    EXPECT_EQ(World(), (SpaceRect{0, 100, 0, 100}));
    EXPECT_EQ(RecGetInt(R(space_), A_ESPACE_ZOOME), 0);
}

TEST_F(DisplayZoomTest, ResettingASpaceNeverDisplayedDoesNothing) {
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
    void* fresh = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, n, 0);
    const std::size_t before = Journal().size();
    FResetSpace(fresh);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Journal().size(), before);
    // Once displayed, a reset returns to the first display's extent and scalings.
    FAssociateNetWithSpace(net_, fresh);
    FDisplayNet(net_, fresh, 0);
    const double size = RecGetDouble(R(fresh), A_ESPACE_TAILLEFIG);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(fresh), A_ESPACE_TAILLEFIGINI), size);
    FZoomIn(fresh, 0.0, 50.0, 0.0, 50.0, FZoomMode, 2057, 0);
    FResetSpace(fresh);
    EXPECT_GT(Journal().size(), before);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(fresh), A_ESPACE_TAILLEFIG), size);
    EXPECT_EQ(SlotOfSpace(R(fresh))->window, (SpaceRect{0, 100, 0, 100}));
    EXPECT_EQ(RecGetInt(R(fresh), A_ESPACE_ZOOME), 0);
}

} // namespace
} // namespace vesk::testing
