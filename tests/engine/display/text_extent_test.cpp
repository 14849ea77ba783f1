// Text extents: scaled with the size, placed by the alignment, turned only by the precisions
// that turn, taller by the lines of a paragraph. Font metrics are not pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/text_extent.h"
#include "platform/gdi/text.h"

namespace vesk {
namespace {

// Measures strings with GetTextExtent and checks how the resulting boxes relate to one another and
// to the anchor, so absolute sizes do not matter. Tests start from the attributes of Plain(),
// change the few under test and read the four corners back, with y growing upwards. Corner 0 is at
// the left, corner 1 at the bottom right and corner 2 above corner 1. Font resources are released
// after each test.
class TextExtentTest : public ::testing::Test {
  protected:
    void TearDown() override { gdi::ReleaseFontResources(); }

    static TextAttributes Plain() {
        TextAttributes a;
        a.size = 1.0;
        a.precision = 2;
        a.horizontal = 1;
        a.vertical = 4;
        return a;
    }
    // A signed difference along x, meaningful for an unturned box: after a quarter turn corners 0
    // and 1 share their x and the result is about zero.
    static double Width(const std::array<TextCorner, 4>& c) { return c[1].x - c[0].x; }
    static double Height(const std::array<TextCorner, 4>& c) { return c[2].y - c[1].y; }
};

TEST_F(TextExtentTest, GrowsWithTheSizeAndTheText) {
    TextAttributes a = Plain();
    const auto one = GetTextExtent(u"Title", a);
    EXPECT_GT(Width(one), 0.0);
    EXPECT_GT(Height(one), 0.0);
    a.size = 2.0;
    const auto two = GetTextExtent(u"Title", a);
    EXPECT_NEAR(Width(two), 2 * Width(one), 1e-9);
    EXPECT_NEAR(Height(two), 2 * Height(one), 1e-9);
    EXPECT_GT(Width(GetTextExtent(u"Title block", Plain())), Width(one));
}

TEST_F(TextExtentTest, AlignmentPlacesTheBoxAroundTheAnchor) {
    struct Case {
        int horizontal;
        double left; // of the width, where the box starts
    };
    // For a box 40 wide, left = -0.5 means corner 0 lies at x = -20, centred on the anchor.
    for (const Case c : {Case{1, 0.0}, Case{2, -0.5}, Case{3, -1.0}}) {
        TextAttributes a = Plain();
        a.horizontal = c.horizontal;
        const auto box = GetTextExtent(u"Title", a);
        EXPECT_NEAR(box[0].x, c.left * Width(box), 1e-9) << c.horizontal;
    }
    TextAttributes top = Plain();
    top.vertical = 2;
    const auto box = GetTextExtent(u"Title", top);
    EXPECT_NEAR(box[2].y, 0.0, 1e-9);
    EXPECT_LT(box[0].y, 0.0);
}

TEST_F(TextExtentTest, OnlyRotatablePrecisionsTurnTheBox) {
    for (int precision : {0, 1, 2}) {
        TextAttributes a = Plain();
        a.precision = precision;
        a.angle = std::numbers::pi / 2;
        const auto box = GetTextExtent(u"Title", a);
        // With a width of 40, corner 1 starts at (40, 0) and turns to (0, 40); precision 1 leaves
        // it level.
        const bool turned = precision != 1;
        // A quarter turn carries the bottom-right corner straight above the anchor.
        EXPECT_EQ(std::abs(box[1].x) < 1e-9, turned) << precision;
        EXPECT_EQ(box[1].y > 0.0, turned) << precision;
    }
}

TEST_F(TextExtentTest, ParagraphLinesAddTheirHeightAndSpacing) {
    TextAttributes a = Plain();
    const double line = Height(GetTextExtent(u"North", a));
    a.separator = u';';
    a.interline = 0.5;
    const auto two = GetTextExtent(u"North;South", a);
    // If one line is 10 high, two lines with their spacing must come between 20 and 30.
    EXPECT_GT(Height(two), 2 * line);
    EXPECT_LT(Height(two), 3 * line);
    const double widest =
        std::max(Width(GetTextExtent(u"North", Plain())), Width(GetTextExtent(u"South", Plain())));
    EXPECT_NEAR(Width(two), widest, 1e-9);
}

} // namespace
} // namespace vesk
