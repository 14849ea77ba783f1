/*
 * Checks the placement arithmetic for cascaded and tiled windows with plain numbers and opens no
 * window. CascadeChildBox places the k-th child in a parent, DefaultTileArea picks the part of the
 * screen to tile, and TileBoxes divides an area among n windows. The expected boxes are x, y,
 * width and height, whereas win::Rect is left, top, right and bottom, so the two must not be read
 * alike.
 */
#include "views/view_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk::objectmodel {
namespace {

TEST(CascadeChildBoxTest, FiveStepsDownThenEachGroupShifted) {
    // A parent of 1000 x 600 at (100, 50): windows of 700 x 420, steps of
    // trunc((970 - 700) / 6) = 45 and trunc((560 - 420) / 6) = 23.
    const win::Rect parent{100, 50, 1100, 650};
    struct Case {
        int k;
        WindowBox box;
    };
    // The first window sits 30 right of and 40 below the parent's corner, at (130, 90). Window 4
    // is four steps on: 130 + 4 * 45 = 310 and 90 + 4 * 23 = 182. Each group of five then starts
    // from a shifted corner, and at 20 the pattern is back at the first position.
    const Case cases[] = {
        {0, {130, 90, 700, 420}},   {1, {175, 113, 700, 420}},
        {4, {310, 182, 700, 420}},  {5, {175, 90, 700, 420}},   // one step right, not down
        {6, {220, 113, 700, 420}},  {10, {130, 113, 700, 420}}, // one step down
        {15, {175, 113, 700, 420}}, {20, {130, 90, 700, 420}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CascadeChildBox(parent, c.k), c.box) << c.k;
}

TEST(DefaultTileAreaTest, ScreenOrTheLargestBandBesideTheMainWindow) {
    struct Case {
        const char* what;
        std::optional<win::Rect> main;
        WindowBox area;
    };
    // The screen is 1920 x 1080, but areas that reach the bottom end at 1052. A main window of
    // 1900 x 1080 covers about 99% of the screen, so the right half is used. For one spanning 700
    // to 1000 in height, the band above (700 high) beats the one below (52 high).
    const Case cases[] = {
        {"no main window", std::nullopt, {0, 0, 1920, 1052}},
        {"main window over 90% of the screen", win::Rect{0, 0, 1900, 1080}, {960, 0, 960, 1052}},
        {"free band on the left", win::Rect{1000, 0, 1920, 1000}, {0, 0, 1000, 1052}},
        {"free band above", win::Rect{0, 700, 1920, 1000}, {0, 0, 1920, 700}},
        {"free band on the right", win::Rect{0, 0, 800, 1000}, {800, 0, 1120, 1052}},
        {"free band below", win::Rect{0, 0, 1920, 300}, {0, 300, 1920, 752}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultTileArea(1920, 1080, c.main), c.area) << c.what;
}

std::vector<int> Heights(const std::vector<WindowBox>& boxes) {
    std::vector<int> out;
    for (const WindowBox& b : boxes)
        out.push_back(b.height);
    return out;
}

// The number of windows in each column, as the boxes' x positions show.
std::vector<int> Columns(const std::vector<WindowBox>& boxes) {
    std::vector<int> out;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // A change of x starts a new column, so this works only for boxes listed column by column.
        if (i == 0 || boxes[i].x != boxes[i - 1].x)
            out.push_back(1);
        else
            ++out.back();
    }
    return out;
}

TEST(TileBoxesTest, FewWindowsShareOneAxisAndTheLastTakesTheRest) {
    const WindowBox area{10, 20, 200, 100};
    // 100 / 3 gives 33, and the last window takes the remaining 34, so no gap is left at the edge.
    // Across, 200 / 3 gives 66, 66 and 68.
    EXPECT_EQ(TileBoxes(TileMode::Horizontally, 3, area),
              (std::vector<WindowBox>{{10, 20, 200, 33}, {10, 53, 200, 33}, {10, 86, 200, 34}}));
    EXPECT_EQ(TileBoxes(TileMode::Vertically, 3, area),
              (std::vector<WindowBox>{{10, 20, 66, 100}, {76, 20, 66, 100}, {142, 20, 68, 100}}));
    EXPECT_TRUE(TileBoxes(TileMode::Horizontally, 0, area).empty());
}

TEST(TileBoxesTest, ManyWindowsGoInColumnsOrRows) {
    const WindowBox area{0, 0, 900, 600};
    struct Case {
        int n;
        std::vector<int> perColumn;
    };
    // In these cases the number of columns is the whole part of the square root of n, and the
    // window left over goes into the last column: 13 gives three columns of 4, 4 and 5.
    const Case cases[] = {{4, {2, 2}}, {5, {2, 3}},     {6, {3, 3}},
                          {7, {3, 4}}, {12, {4, 4, 4}}, {13, {4, 4, 5}}};
    for (const Case& c : cases) {
        const std::vector<WindowBox> boxes = TileBoxes(TileMode::Horizontally, c.n, area);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(Columns(boxes), c.perColumn) << c.n;
    }
    // Five windows: a column of two halves, then three thirds in the last column.
    const std::vector<WindowBox> five = TileBoxes(TileMode::Horizontally, 5, area);
    EXPECT_EQ(Heights(five), (std::vector<int>{300, 300, 200, 200, 200}));
    EXPECT_EQ(five[2], (WindowBox{450, 0, 450, 200}));
    // Rows are the same with the axes swapped.
    const std::vector<WindowBox> rows = TileBoxes(TileMode::Vertically, 5, area);
    EXPECT_EQ(rows[0], (WindowBox{0, 0, 450, 300}));
    EXPECT_EQ(rows[1], (WindowBox{450, 0, 450, 300}));
    // The third box opens the second row, where three windows share the width: 900 / 3 = 300 each.
    EXPECT_EQ(rows[2], (WindowBox{0, 300, 300, 300}));
    EXPECT_EQ(rows[4], (WindowBox{600, 300, 300, 300}));
}

TEST(TileBoxesTest, CascadeStepsByTwentyAndStartsAgainPastHalfTheArea) {
    // Each window is half the area, 40 x 100. An offset equal to the half is still allowed, so the
    // third window stands at 5 + 40 = 45. The fourth has a y offset of 60, which is within 100, so
    // only x starts again.
    const std::vector<WindowBox> boxes = TileBoxes(TileMode::Cascade, 4, {5, 5, 80, 200});
    // Width 40: x steps 0, 20, 40, then 60 > 40 starts again; y keeps going.
    EXPECT_EQ(boxes, (std::vector<WindowBox>{
                         {5, 5, 40, 100}, {25, 25, 40, 100}, {45, 45, 40, 100}, {5, 65, 40, 100}}));
}

} // namespace
} // namespace vesk::objectmodel
