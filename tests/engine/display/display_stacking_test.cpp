// Overlapping objects stack alike however the space is drawn: the first display of a net leaves
// the picture that a later whole redraw of the same space draws, byte for byte, whether the net
// was shown before its objects were made or after, and whichever way the display is asked for.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display_support.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace vesk::testing {
namespace {

// Links and drawings are given this value to stack among the nodes; one scene also sets 250 and
// 150 to stack around it.
constexpr int kNodePriority = 200; // the default node group's

// The ways a net is displayed the first time: the net, what changed in the space, the net's
// objects listed, the net redrawn whole.
enum class FirstDisplay { Net, Changes, Listed, Whole };

// Builds small scenes of overlapping objects, the parameter choosing how each is first displayed.
// Objects made through the helpers are noted in made_, so that the listed display can name them
// all.
class DisplayStacking : public DisplayTest, public ::testing::WithParamInterface<FirstDisplay> {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Filled shapes: where two overlap, the one drawn last shows.
        void* disc = FCreateDrawing(0.0, 0.0, 0);
        // Radius 6 makes discs 12 wide: centred at x 40 and 46 they span 34 to 46 and 40 to 52, so
        // half of each is shared.
        FAddDrawingItem(disc, 0, FCircle, 0.0, 0.0, 6.0, 0);
        ASSERT_EQ(FSaveDrawing(disc, u"STACKDISC", 0), 1);
        // The drawing is needed only until it is saved; nodes name the symbol, not the drawing.
        FDeleteDrawing(disc);
        void* square = FCreateDrawing(0.0, 0.0, 0);
        FAddDrawingItem(square, 0, FRectangle, -5.0, -5.0, 5.0, 5.0, 0);
        ASSERT_EQ(FSaveDrawing(square, u"STACKSQUARE", 0), 1);
        FDeleteDrawing(square);
    }

    // Keeps the objects in the order they were made, which is the order they are inserted in the
    // list.
    void* Made(void* object) {
        EXPECT_NE(object, nullptr);
        made_.push_back(object);
        return object;
    }
    void* Disc(double x, double y, int colour) { return Shape(x, y, u"STACKDISC", colour); }
    void* Square(double x, double y, int colour) { return Shape(x, y, u"STACKSQUARE", colour); }
    // Colours differ within a scene, so two overlapping shapes drawn in the wrong order show in
    // the pixels.
    void* Shape(double x, double y, const char16_t* symbol, int colour) {
        void* node = Made(FCreateNode(x, y, FSymbol, symbol, 0));
        FSetObjectAttribute(node, FFillColor, colour);
        return node;
    }
    // A thick link of the nodes' priority, so that it stacks among them.
    void* Link(void* from, void* to, int colour) {
        void* link = Made(FCreateLink(FOriginNode, from, FExtremityNode, to, 0));
        FSetObjectAttribute(link, FLineWidth, 3.0);
        FSetObjectAttribute(link, FLineColor, colour);
        FSetObjectAttribute(link, FPriority, kNodePriority);
        return link;
    }
    void* Panel(double x0, double y0, double x1, double y1, int colour) {
        void* drawing = Made(FCreateDrawing(0.0, 0.0, 0));
        // With the drawing placed at the origin, the corners given here are world coordinates.
        FAddDrawingItem(drawing, 0, FRectangle, x0, y0, x1, y1, 0);
        FSetObjectAttribute(drawing, FFillColor, colour);
        FSetObjectAttribute(drawing, FPriority, kNodePriority);
        return drawing;
    }
    // Bytes beyond the shorter picture count as differing: sizes 12 and 9 with equal first bytes
    // give 3. Zero therefore means the same size and the same content.
    static std::size_t Differing(const std::vector<std::uint8_t>& a,
                                 const std::vector<std::uint8_t>& b) {
        std::size_t n = std::max(a.size(), b.size()) - std::min(a.size(), b.size());
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    }
    // True for an empty picture too, since all_of holds on an empty range and front() is then not
    // called. A space without a backing thus fails the test instead of comparing equal to nothing.
    static bool Blank(const std::vector<std::uint8_t>& picture) {
        return std::all_of(picture.begin(), picture.end(),
                           [&](std::uint8_t v) { return v == picture.front(); });
    }

    // A net of its own, made current, and a space of its own.
    static void* NewNet() {
        void* net = FCreateNet(FObjectName, u"stack", 0);
        // The calls that make nodes, links and drawings name no net, so the new net has to be
        // current before a scene is built.
        FSetCurrentNet(net);
        return net;
    }
    static void* NewSpace() {
        const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_NE(n, 0);
        return FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, n, 0);
    }

    std::vector<void*> made_;
};

// Each scene is built twice, in a space that has already shown the empty net and before the space
// exists. The picture left by the display under test is then compared with two whole redraws, one
// by FRedrawSpace and one by FDisplayNet.
TEST_P(DisplayStacking, TheFirstDisplayIsTheWholeRedrawsPicture) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const Case kCases[] = {
        {"discs of one priority",
         [this] {
             Disc(40.0, 50.0, 1);
             Disc(46.0, 50.0, 2);
             Disc(52.0, 53.0, 3);
         }},
        {"symbols of several priorities",
         [this] {
             Square(40.0, 50.0, 1);
             // In order of making, the priorities are 200, 250, 200 and 150, so stacking by age
             // alone and stacking by priority give different pictures.
             FSetObjectAttribute(Disc(45.0, 50.0, 2), FPriority, kNodePriority + 50);
             Square(50.0, 50.0, 3);
             FSetObjectAttribute(Disc(55.0, 50.0, 4), FPriority, kNodePriority - 50);
         }},
        {"a link across nodes",
         [this] {
             void* a = Disc(20.0, 50.0, 1);
             Square(50.0, 50.0, 2);
             void* b = Disc(80.0, 50.0, 3);
             // Runs along y 50 from x 20 to 80, over the square made before it; the disc made next
             // overlaps both. The link has to find its place between an older and a newer node.
             Link(a, b, 4);
             Disc(52.0, 52.0, 5);
         }},
        {"a node made after the link",
         [this] {
             void* a = Square(20.0, 30.0, 1);
             void* b = Square(80.0, 70.0, 2);
             Link(a, b, 3);
             // The link from (20, 30) to (80, 70) passes through (50, 50), the centre of this
             // disc.
             Disc(50.0, 50.0, 4);
             Link(b, Disc(20.0, 70.0, 5), 6);
         }},
        {"a drawing among nodes",
         [this] {
             Disc(40.0, 50.0, 1);
             // Spans x 42 to 60, over the right edge of the disc, which ends at 46, and the left
             // part of the square, which starts at 53.
             Panel(42.0, 40.0, 60.0, 58.0, 2);
             Square(58.0, 50.0, 3);
         }},
        {"a hidden node among them",
         [this] {
             Disc(40.0, 50.0, 1);
             FSetObjectAttribute(Square(45.0, 50.0, 2), FVisibility, 0);
             Disc(50.0, 50.0, 3);
             void* shownAgain = Square(55.0, 50.0, 4);
             // Hidden and shown again before the display under test, which must still put it where
             // a whole redraw does.
             FSetObjectAttribute(shownAgain, FVisibility, 0);
             FSetObjectAttribute(shownAgain, FVisibility, 1);
             Disc(60.0, 50.0, 5);
         }},
        {"a node given another symbol",
         [this] {
             void* changed = Disc(40.0, 50.0, 1);
             Disc(46.0, 50.0, 2);
             // Changed after its neighbour was made: the new square, x 35 to 45, still overlaps
             // the disc starting at 40, so a graphic rebuilt out of its place would show.
             FSetObjectAttribute(changed, FSymbol, u"STACKSQUARE");
         }},
    };
    for (const Case& c : kCases)
        for (const bool shownFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (shownFirst ? ", shown, then made" : ", made, then shown"));
            void* net = NewNet();
            void* space = nullptr;
            if (shownFirst) {
                space = NewSpace();
                FAssociateNetWithSpace(net, space);
                // Displays the net while it is empty, so the scene is later added to a picture
                // already there.
                FDisplayNet(net, space, 0);
            }
            // The pointers left from the previous run belong to a net that has been deleted.
            made_.clear();
            c.build();
            if (!shownFirst) {
                space = NewSpace();
                FAssociateNetWithSpace(net, space);
            }
            ASSERT_EQ(FErrorCode, 0);
            switch (GetParam()) {
            case FirstDisplay::Net:
                FDisplayNet(net, space, 0);
                break;
            case FirstDisplay::Changes:
                FDisplayNet(nullptr, space, 0);
                break;
            case FirstDisplay::Listed: {
                FObjectList* list = FCreateList();
                for (void* object : made_)
                    FInsertObjectInList(object, list, 0);
                FDisplayNet(net, space, FObjectsList, list, 0);
                FDeleteList(list);
                break;
            }
            case FirstDisplay::Whole:
                FDisplayNet(net, space, FDisplayMode, 1, 0);
                break;
            }
            // Copied before the redraws, which draw over the same backing; both are compared with
            // this picture and not with each other.
            const std::vector<std::uint8_t> first = BackingPixels(space);
            ASSERT_FALSE(Blank(first));
            FRedrawSpace(space);
            EXPECT_EQ(Differing(first, BackingPixels(space)), 0u) << "redrawn";
            FDisplayNet(net, space, FDisplayMode, 1, 0);
            EXPECT_EQ(Differing(first, BackingPixels(space)), 0u) << "displayed whole";
            FDeleteSpace(space);
            FDeleteNet(net);
        }
}

std::string FirstDisplayName(const ::testing::TestParamInfo<FirstDisplay>& info) {
    constexpr const char* kNames[] = {"Net", "Changes", "Listed", "Whole"};
    // Indexed by the enumerator's value, so the names must keep the order of FirstDisplay, and a
    // new way of displaying needs a name here as well as a value in the list below.
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FirstDisplays, DisplayStacking,
                         ::testing::Values(FirstDisplay::Net, FirstDisplay::Changes,
                                           FirstDisplay::Listed, FirstDisplay::Whole),
                         FirstDisplayName);

} // namespace
} // namespace vesk::testing
