// A selected link's handles sit at its ends, under the nodes' symbols: they must still show.
#include <functional>
#include <string>

#include "display_support.h"

namespace vesk::testing {
namespace {

constexpr std::uint32_t kMark = 0x000000; // colour 0, the mark colour on a coloured background
constexpr std::uint32_t kFill = 0x00FF00; // colour 2
constexpr int kInner = 2; // the handle is 7 pixels square; its inner 5 x 5 are solid

class DisplayMarks : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        void* disc = FCreateDrawing(0.0, 0.0, 0);
        FAddDrawingItem(disc, 0, FCircle, 0.0, 0.0, 6.0, 0);
        ASSERT_EQ(FSaveDrawing(disc, u"MARKDISC", 0), 1);
        FDeleteDrawing(disc);
    }
    void* Disc(double x, double y) {
        void* node = FCreateNode(x, y, FSymbol, u"MARKDISC", 0);
        FSetObjectAttribute(node, FFillColor, 2);
        return node;
    }
    // Pixels of the colour in the square of half size kInner around the point.
    int Count(double x, double y, std::uint32_t colour) const {
        int px = 0, py = 0, n = 0;
        FConvertPointToPixel(space_, x, y, &px, &py);
        for (int dy = -kInner; dy <= kInner; ++dy)
            for (int dx = -kInner; dx <= kInner; ++dx)
                n += BackingPixel(space_, px + dx, py + dy) == colour;
        return n;
    }
    static constexpr int kSquare = (2 * kInner + 1) * (2 * kInner + 1);
};

// Every way a pass can be asked for: what changed, the net, a whole redraw of the space.
TEST_F(DisplayMarks, ASelectedLinkShowsItsHandlesOverTheNodesAtItsEnds) {
    const struct {
        const char* name;
        std::function<void(void*, void*)> display;
    } kWays[] = {{"changes", [](void*, void* s) { FDisplayNet(nullptr, s, 0); }},
                 {"net", [](void* n, void* s) { FDisplayNet(n, s, 0); }},
                 {"whole", [](void* n, void* s) { FDisplayNet(n, s, FDisplayMode, 1, 0); }},
                 {"redraw", [](void*, void* s) { FRedrawSpace(s); }}};
    void* a = Disc(20.0, 50.0);
    void* b = Disc(80.0, 50.0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FDisplayNet(net_, space_, 0);
    ASSERT_EQ(Count(20.0, 50.0, kFill), kSquare) << "the disc covers the link's end";
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        FSelectObject(link, space_);
        way.display(net_, space_);
        EXPECT_EQ(Count(20.0, 50.0, kMark), kSquare) << "origin";
        EXPECT_EQ(Count(80.0, 50.0, kMark), kSquare) << "extremity";
        // Unselected, the discs are whole again.
        FUnselectObject(link, space_);
        way.display(net_, space_);
        EXPECT_EQ(Count(20.0, 50.0, kFill), kSquare) << "origin, unselected";
        EXPECT_EQ(Count(80.0, 50.0, kFill), kSquare) << "extremity, unselected";
    }
}

} // namespace
} // namespace vesk::testing
