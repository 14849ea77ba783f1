#include "designer/pages/filter/filter_window_layout.h"

#include <gtest/gtest.h>

namespace vesk::designer::pages {
namespace {

// A window whose client area is its outer size less 120 twips each way (pixels at 15 twips).
FilterWindowInput Window(std::int32_t width, std::int32_t height) {
    FilterWindowInput in;
    in.outerWidth = width;
    in.outerHeight = height;
    in.windowWidthPx = width / 15;
    in.windowHeightPx = height / 15;
    in.clientWidthPx = width / 15 - 8;
    in.clientHeightPx = height / 15 - 8;
    return in;
}

TEST(FilterWindowLayout, DesignSizeLaysOutTheDesignedPlaces) {
    const FilterWindowLayout l = LayOutFilterWindow(Window(6720, 6300));
    ASSERT_TRUE(l.placed);
    // Client 6600 x 6180: the design's client area.
    EXPECT_EQ(l.tabStrip, (forms::Rect{120, 120, 6360, 3165}));
    EXPECT_EQ(l.frame, (forms::Rect{120, 3405, 2895, 2655}));
    EXPECT_EQ(l.close, (forms::Rect{4545, 5685, 1935, 375}));
    EXPECT_EQ(l.del, (forms::Rect{4545, 5190, 1935, 375}));
    EXPECT_EQ(l.add, (forms::Rect{4545, 4695, 1935, 375}));
    EXPECT_EQ(l.grid, (forms::Rect{180, 520, 6240, 2705}));
    EXPECT_EQ(l.columnWidths, (std::vector<std::int32_t>{2184, 4056}));
}

// Too small a window is grown back, the height first, and nothing else is placed that pass.
TEST(FilterWindowLayout, SmallWindowSnapsBackHeightFirst) {
    const struct {
        std::int32_t width, height;
        std::optional<forms::Rect> resize;
    } cases[] = {
        {4000, 4000, forms::Rect{0, 0, 4000, 6000}},
        {4000, 6000, forms::Rect{0, 0, 5700, 6000}},
        {5700, 6000, std::nullopt},
        {8000, 5999, forms::Rect{0, 0, 8000, 6000}},
    };
    for (const auto& c : cases) {
        const FilterWindowLayout l = LayOutFilterWindow(Window(c.width, c.height));
        EXPECT_EQ(l.resizeTo, c.resize) << c.width << " x " << c.height;
        EXPECT_EQ(l.placed, !c.resize.has_value());
    }
    FilterWindowInput minimised = Window(100, 100);
    minimised.minimised = true;
    const FilterWindowLayout l = LayOutFilterWindow(minimised);
    EXPECT_FALSE(l.placed);
    EXPECT_FALSE(l.resizeTo);
}

// A tall frame leaves no room for the strip: it keeps its height; a strip of 460 or less
// leaves the grid no height.
TEST(FilterWindowLayout, LowStripKeepsItsHeightAndGridGetsNone) {
    FilterWindowInput in = Window(6720, 6300);
    in.frameHeight = 5900;
    in.tabStripHeight = 400;
    FilterWindowLayout l = LayOutFilterWindow(in);
    EXPECT_EQ(l.tabStrip.height, 400);
    EXPECT_EQ(l.grid.height, 0);
    EXPECT_EQ(l.frame.top, 640);
    in.tabStripHeight = 461;
    l = LayOutFilterWindow(in);
    EXPECT_EQ(l.grid.height, 1);
}

TEST(FilterWindowLayout, ColumnWidthsByCount) {
    const struct {
        int columns;
        std::vector<std::int32_t> widths;
    } cases[] = {
        {1, {5928}}, {2, {2100, 3900}}, {3, {1976, 1976, 1976}}, {4, {2400}}, {7, {2400}}, {0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterGridColumnWidths(c.columns, 6000), c.widths) << c.columns;
}

// A window wider than a 16-bit count of twips lays out without overflow.
TEST(FilterWindowLayout, LargeScreenDoesNotOverflow) {
    const FilterWindowLayout l = LayOutFilterWindow(Window(60000, 45000));
    ASSERT_TRUE(l.placed);
    EXPECT_EQ(l.tabStrip.width, 60000 - 120 - 240);
    EXPECT_GT(l.close.left, 32767);
    EXPECT_GT(l.grid.height, 32767);
}

} // namespace
} // namespace vesk::designer::pages
