// The net drawn with smooth edges: a change drawn over what is there must leave the backing as
// a whole redraw of the same net would, however often it is drawn over.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display_support.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace vesk::testing {
namespace {

class DisplaySmooth : public DisplayTest {
  protected:
    void* FramedNode(double x, double y) {
        void* node = Node(x, y);
        FSetObjectAttribute(node, FFrameVisibility, 1);
        return node;
    }
    // The largest difference of one channel between the two pictures.
    static int Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int worst = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            worst = std::max(worst, std::abs(a[i] - b[i]));
        return worst;
    }
    void Move(void* node, double x, double y) {
        FMoveNode(node, x, y, 2059, FMoveMode, F_ABSOLUTE, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    void WholeRedraw() { FDisplayNet(net_, space_, FDisplayMode, 1, 0); }
};

TEST_F(DisplaySmooth, EdgesAreBlendedWithTheBackground) {
    void* a = FramedNode(20.0, 20.0);
    void* b = FramedNode(80.0, 60.0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FDisplayNet(net_, space_, 0);
    const std::vector<std::uint8_t> picture = BackingPixels(space_);
    // Drawn hard, the net has a handful of colours; smooth, its slanted edges add many more.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
        colours.insert(picture[i] | picture[i + 1] << 8 | picture[i + 2] << 16);
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(colours.size(), 10u);
}

// Each case changes the net, then displays what changed, several times over: a smooth edge
// drawn over in the background colour, or drawn again over itself, would leave a trace that
// a whole redraw has not.
TEST_F(DisplaySmooth, ChangesDrawnOverLookAsAWholeRedraw) {
    struct Case {
        const char* name;
        bool wholeNet; // the net's elements named, or what changed
    };
    for (const Case& c : {Case{"changes", false}, Case{"net", true}}) {
        SCOPED_TRACE(c.name);
        void* a = FramedNode(20.0, 50.0);
        void* b = FramedNode(80.0, 50.0);
        void* lying = FramedNode(50.0, 50.0);
        void* far = FramedNode(50.0, 90.0);
        FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        FCreateLink(FOriginNode, lying, FExtremityNode, far, 0);
        void* display = c.wholeNet ? net_ : nullptr;
        FDisplayNet(display, space_, 0);
        for (int i = 0; i < 4; ++i) {
            Move(lying, 50.0 + (i % 2 == 0 ? 6.0 : 0.0), 50.0 + (i % 2 == 0 ? 9.0 : 0.0));
            FDisplayNet(display, space_, 0);
        }
        // Erased and drawn again in place.
        FEraseNet(net_, space_, FObject, b, 0);
        FDisplayNet(display, space_, 0);
        EXPECT_EQ(Status(far), kGraphicDisplayed);
        const std::vector<std::uint8_t> partial = BackingPixels(space_);
        WholeRedraw();
        const std::vector<std::uint8_t> whole = BackingPixels(space_);
        ASSERT_FALSE(whole.empty());
        ASSERT_EQ(partial.size(), whole.size());
        EXPECT_LE(Difference(partial, whole), 8);
        FClearNet(net_);
        WholeRedraw();
    }
}

// Circle symbols of several sizes and colours, overlapping and linked: written from the shapes
// kept for their sizes, the picture is the one cairo fills circle by circle, pixel for pixel.
TEST_F(DisplaySmooth, KeptCirclesAreThePixelsCairoFills) {
    // About four pixels a world unit: radii of 2 to 15 pixels.
    const double radii[] = {0.4, 1.3, 2.0, 3.7};
    const char16_t* names[] = {u"KC0", u"KC1", u"KC2", u"KC3"};
    for (int i = 0; i < 4; ++i) {
        void* drawing = FCreateDrawing(0.0, 0.0, 0);
        FAddDrawingItem(drawing, 0, FCircle, 0.0, 0.0, radii[i], 0);
        ASSERT_EQ(FSaveDrawing(drawing, names[i], 0), 1);
        FDeleteDrawing(drawing);
    }
    void* previous = nullptr;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column) {
            // Closer than the largest diameter: later circles lie over earlier ones.
            const double x = 10.0 + column * 6.3 + row * 0.37, y = 12.0 + row * 5.9;
            void* node = FCreateNode(x, y, FSymbol, names[(row + column) % 4], 0);
            ASSERT_NE(node, nullptr);
            FSetObjectAttribute(node, FFillColor, (row * 6 + column) % 8);
            if (previous != nullptr) FCreateLink(FOriginNode, previous, FExtremityNode, node, 0);
            previous = node;
        }
    FDisplayNet(net_, space_, 0);
    WholeRedraw();
    const std::vector<std::uint8_t> kept = BackingPixels(space_);
    const bool was = gdi::SetKeptShapes(false);
    WholeRedraw();
    const std::vector<std::uint8_t> filled = BackingPixels(space_);
    gdi::SetKeptShapes(was);
    ASSERT_FALSE(kept.empty());
    ASSERT_EQ(kept.size(), filled.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        differing += kept[i] != filled[i];
    EXPECT_EQ(differing, 0u);
    // And the picture holds them: many colours of blended edges.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < kept.size(); i += 3)
        colours.insert(kept[i] | kept[i + 1] << 8 | kept[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u);
}

} // namespace
} // namespace vesk::testing
