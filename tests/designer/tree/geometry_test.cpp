/*
 * Checks the arithmetic that places the controls of a panel with a tree on the left, a splitter,
 * and the details on the right, measured in twips. The layout takes a wanted split position and a
 * client size and returns every rectangle, while a drag object turns pointer moves into the next
 * split position. The two limit the position separately: a drag may release a value below the
 * layout's minimum, and the layout then corrects it. The expected numbers are exact, so a changed
 * margin or rounding shows at once.
 */
#include "designer/tree/layout/panel_layout.h"

#include <gtest/gtest.h>

namespace vesk::designer::tree {
namespace {

TEST(PanelLayoutTest, PlacesEveryControlForASplitPosition) {
    // The margin is 120, so the right edge is 10000 - 120 = 9880 and the bottom edge 8000 - 120 =
    // 7880. Close ends at both: 8880 + 1000 and 7505 + 375. The other controls on the right are
    // placed back from these edges, as with Save at 8880 - 120 - 1000 = 7760.
    const PanelLayout l = LayoutPanel(3000, {10000, 8000}, PanelSizes{}, 2);
    EXPECT_EQ(l.split, 3000);
    EXPECT_EQ(l.tree, (Rect{120, 120, 3000, 7760}));
    EXPECT_EQ(l.splitter, (Rect{3000, 120, 0, 7760}));
    EXPECT_EQ(l.image, (Rect{3240, 120, 480, 480}));
    EXPECT_EQ(l.label, (Rect{4080, 300, 5800, 285}));
    // Close and Save along the tree's bottom, the line above them, Add and Delete above it.
    EXPECT_EQ(l.close, (Rect{8880, 7505, 1000, 375}));
    EXPECT_EQ(l.save, (Rect{7760, 7505, 1000, 375}));
    EXPECT_EQ(l.line, (Line{7760, 7445, 9880, 7445}));
    EXPECT_EQ(l.add, (Rect{7760, 6950, 2120, 375}));
    EXPECT_EQ(l.remove, (Rect{7760, 6455, 2120, 375}));
    EXPECT_EQ(l.frame, (Rect{3240, 5630, 2250, 2250}));
    EXPECT_EQ(l.preview.width, 2010);
    EXPECT_EQ(l.preview.height, 1890);
    EXPECT_EQ(l.tabs, (Rect{3240, 840, 6640, 4550}));
    EXPECT_EQ(l.grid, (Rect{3300, 1240, 6520, 4090}));
    // The grid is 6520 wide and its two columns take 40 and 60 percent of it: 2608 and 3912.
    EXPECT_EQ(l.columns, (std::vector<std::int32_t>{2608, 3912}));
}

TEST(PanelLayoutTest, SplitPositionIsClampedAndSizesNeverGoNegative) {
    const struct {
        std::int32_t x;
        ClientSize client;
        std::int32_t split;
    } cases[] = {
        {50, {10000, 8000}, 100},       // the tree keeps 100
        {9000, {10000, 8000}, 4800},    // the panel keeps 5200
        {3000, {5000, 8000}, 0},        // both limits cross: the tree gets nothing, not less
        {30000, {40000, 30000}, 30000}, // beyond 16 bits of twips
    };
    for (const auto& c : cases) {
        const PanelLayout l = LayoutPanel(c.x, c.client, PanelSizes{}, 2);
        EXPECT_EQ(l.split, c.split) << c.x << " in " << c.client.width;
        EXPECT_EQ(l.tree.width, c.split);
        for (const Rect& r : {l.tree, l.label, l.add, l.tabs, l.grid}) {
            EXPECT_GE(r.width, 0);
            EXPECT_GE(r.height, 0);
        }
    }
    const PanelLayout tiny = LayoutPanel(100, {1000, 1000}, PanelSizes{}, 2);
    // There is no room between the top controls and the bottom ones here, so the height is cut to
    // 0 rather than turning negative.
    EXPECT_EQ(tiny.tabs.height, 0);
    EXPECT_EQ(tiny.grid.height, 0);
}

TEST(PanelLayoutTest, GridColumnsShareTheWidthByTheirCount) {
    const struct {
        int columns;
        std::vector<std::int32_t> widths;
    } cases[] = {
        {1, {1000}}, {2, {400, 600}}, {3, {200, 400, 400}}, {4, {200, 400, 200, 200}},
        {5, {}}, // keeps its widths
        {0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridColumnWidths(c.columns, 1000), c.widths) << c.columns;
    // The shares are 2608.4 and 3912.6, and the widths still add up to 6521, so no gap is left at
    // the grid's edge.
    EXPECT_EQ(GridColumnWidths(2, 6521), (std::vector<std::int32_t>{2608, 3913}));
}

TEST(PanelLayoutTest, ClientSizeScalesTheOuterSizeByThePixelRectangles) {
    // The outer size is scaled by client pixels over window pixels and rounded: 10400 * 690 / 700
    // = 10251.4 gives 10251, and 8640 * 552 / 580 = 8222.9 gives 8223.
    const ClientSize c = ClientSizeInTwips(10400, 8640, 700, 580, 690, 552);
    EXPECT_EQ(c.width, 10251);
    EXPECT_EQ(c.height, 8223);
    const ClientSize big = ClientSizeInTwips(60000, 40000, 4000, 2700, 4000, 2700);
    EXPECT_EQ(big.width, 60000);
    EXPECT_EQ(big.height, 40000);
    // A window of zero pixels gives 0 instead of a division by zero.
    EXPECT_EQ(ClientSizeInTwips(1000, 1000, 0, 0, 10, 10).width, 0);
}

TEST(PanelLayoutTest, WindowKeepsItsMinimumSize) {
    EXPECT_EQ(AtLeastMinimum({4000, 3000}), (WindowSize{5300, 6000}));
    EXPECT_EQ(AtLeastMinimum({9000, 7000}), (WindowSize{9000, 7000}));
    // Each dimension is raised on its own, so a sufficient width is kept while the height grows by
    // one.
    EXPECT_EQ(AtLeastMinimum({5300, 5999}), (WindowSize{5300, 6000}));
}

TEST(SplitterDragTest, BarFollowsThePointerWithinItsLimitsAndReleaseLaysOut) {
    SplitterDrag drag;
    drag.Move(3000, 500, 10400); // no drag yet: nothing moves
    EXPECT_FALSE(drag.Moving());
    EXPECT_FALSE(drag.Release());
    drag.Press({3000, 120, 60, 7760});
    EXPECT_TRUE(drag.Moving());
    // The bar shown during the drag is narrower and slightly shorter than the splitter that was
    // pressed.
    EXPECT_EQ(drag.Bar(), (Rect{3000, 120, 15, 7740}));
    const struct {
        double x;
        // The pointer's x is relative to the splitter, so the bar's left is 3000 + x, held between
        // 100 and 10400 - 5200 = 5200. Each move starts from the splitter's own position, so moves
        // don't add up.
        double barLeft;
    } moves[] = {
        {-5000, 100},  // far left
        {20000, 5200}, // far right: outer width less 5200
        {500, 3500},
        {-999.5, 2000.5},
    };
    for (const auto& m : moves) {
        drag.Move(3000, m.x, 10400);
        EXPECT_EQ(drag.BarLeft(), m.barLeft) << m.x;
    }
    // 2000.5 - 180 = 1820.5: halves go to even.
    EXPECT_EQ(drag.Release(), 1820);
    EXPECT_FALSE(drag.Moving());
    drag.Press({3000, 120, 60, 7760});
    drag.Move(3000, -998.5, 10400);
    // 3000 - 998.5 - 180 = 1821.5 goes up to 1822, while 1820.5 above went down. The pair tells
    // rounding to even from rounding up or cutting off.
    EXPECT_EQ(drag.Release(), 1822);
    drag.Press({3000, 120, 60, 7760});
    drag.Move(3000, -5000, 10400);
    EXPECT_EQ(drag.Release(), -80); // the layout then keeps the tree at 100
    EXPECT_EQ(LayoutPanel(-80, {10400, 8000}, PanelSizes{}, 2).split, 100);
}

} // namespace
} // namespace vesk::designer::tree
