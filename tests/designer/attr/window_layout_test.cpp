/*
 * Checks the layout arithmetic of both windows as pure functions, with no window open. A sub
 * graphic pass takes the previous places and a window size, and either asks for another outer
 * size, does nothing, or returns new places. Feeding one pass's places into the next shows which
 * parts move at once and which follow later.
 */
#include <gtest/gtest.h>

#include "designer/pages/poles/window_layout.h"

namespace vesk::designer::pages::poles {
namespace {

TEST(PoleWindowLayout, TheGridIsSharedFortyFiveToFiftyFive) {
    const PoleWindowPlaces places;
    // The columns add up to 5775, of which 45 percent is 2598.75: the share is rounded, not cut
    // off, and no unit of the width is lost.
    EXPECT_EQ(PoleColumns(places.grid.width), (ColumnWidths{2599, 3176}));
    EXPECT_EQ(PoleColumns(1000), (ColumnWidths{450, 550}));
    EXPECT_EQ(PoleColumns(0), (ColumnWidths{0, 0}));
}

TEST(SubGraphicWindowLayout, TheFirstPassAtTheInitialSize) {
    // The figures hang together: the frame starts at 120 + 3255 + 120 = 3495, OK ends at 5235 +
    // 975 = 6210 like the tab strip, and the columns split 5970 two to three.
    const SubGraphicLayout out = LayOutSubGraphic(
        SubGraphicPlaces{}, {6330, 6750, kSubGraphicClientWidth, kSubGraphicClientHeight, false});
    ASSERT_EQ(out.step, LayoutStep::LaidOut);
    EXPECT_EQ(out.places.tabStrip, (forms::Rect{120, 120, 6090, 3255}));
    EXPECT_EQ(out.places.frame, (forms::Rect{120, 3495, 3375, 3135}));
    EXPECT_EQ(out.places.ok, (forms::Rect{5235, 6255, 975, 375}));
    EXPECT_EQ(out.places.grid, (forms::Rect{180, 520, 5970, 2795}));
    EXPECT_EQ(out.places.columns, (ColumnWidths{2388, 3582}));
}

TEST(SubGraphicWindowLayout, SnapsMinimisedAndLateFrame) {
    struct Case {
        WindowSize size;
        LayoutStep step;
        std::int32_t outerWidth, outerHeight;
    };
    // One pass corrects one dimension. At 5000 by 5000 just the height rises to 6000; the width
    // waits for the pass which that resize brings. 5700 by 6000 already counts as large enough.
    const Case cases[] = {
        {{5000, 5000, 4900, 4500, false}, LayoutStep::Snapped, 5000, 6000}, // height first
        {{5000, 7000, 4900, 6500, false}, LayoutStep::Snapped, 5700, 7000},
        {{5700, 6000, 5600, 5500, false}, LayoutStep::LaidOut, 5700, 6000},
        {{100, 100, 0, 0, true}, LayoutStep::None, 100, 100},
    };
    for (const Case& c : cases) {
        const SubGraphicLayout out = LayOutSubGraphic(SubGraphicPlaces{}, c.size);
        EXPECT_EQ(out.step, c.step);
        EXPECT_EQ(out.outerWidth, c.outerWidth);
        EXPECT_EQ(out.outerHeight, c.outerHeight);
        if (c.step != LayoutStep::LaidOut) {
            // A pass that doesn't lay out must hand the places back untouched.
            EXPECT_EQ(out.places, SubGraphicPlaces{});
        }
    }
    // Growing the window: the frame follows the tab strip one pass late.
    const SubGraphicLayout first =
        LayOutSubGraphic(SubGraphicPlaces{}, {7000, 8000, 6900, 7750, false});
    EXPECT_EQ(first.places.tabStrip.height, 7750 - 360 - 3135);
    // The strip has already grown to 4255, but the frame is still placed below the old 3255; the
    // second pass moves it to 120 + 4255 + 120 = 4495.
    EXPECT_EQ(first.places.frame.top, 120 + 3255 + 120);
    const SubGraphicLayout second = LayOutSubGraphic(first.places, {7000, 8000, 6900, 7750, false});
    EXPECT_EQ(second.places.frame.top, 120 + (7750 - 360 - 3135) + 120);
    EXPECT_EQ(second.places.ok.top + second.places.ok.height,
              second.places.frame.top + second.places.frame.height);
    // A tab strip too short for the grid keeps the grid's height.
    SubGraphicPlaces tiny;
    // A height no calculation here yields, so finding it again proves it was kept. The strip
    // shrinks to 405, less than the 460 by which it exceeds the grid in the first test, so the
    // computed height would be negative.
    tiny.grid.height = 99;
    const SubGraphicLayout squeezed = LayOutSubGraphic(tiny, {7000, 6000, 6900, 3900, false});
    EXPECT_EQ(squeezed.places.tabStrip.height, 3900 - 360 - 3135);
    EXPECT_EQ(squeezed.places.grid.height, 99);
}

} // namespace
} // namespace vesk::designer::pages::poles
