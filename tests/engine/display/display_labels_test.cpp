// Value labels are drawn, erased and boxed at one place: beside their element.
#include <array>
#include <cmath>

#include "display/render/label_bounding_box.h"
#include "display_support.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/transform.h"

namespace vesk::testing {
namespace {

// The world point at which each label text is drawn, in drawing order.
struct DisplayLabelRecorder : DrawingDevice {
    // Filled by erasing as well as drawing: erasing a label sends its text to the device again, so
    // a moved label adds two points.
    std::vector<Point> at;
    // Keeps the label text calls alone and puts each label's stored anchor through the placement
    // the pass hands over, so a point shows the placement really used, not the one the element has
    // now.
    void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) override {
        if (what != DeviceDraw::LabelText) return;
        auto* label = const_cast<Record*>(item);
        at.push_back(TransformPoint(RecGetDouble(label, A_TEXTEGRAPH_X),
                                    RecGetDouble(label, A_TEXTEGRAPH_Y), t));
    }
    void Set(DeviceSet, int, int, double, double) override {}
};

class DisplayLabels : public DisplayTest {
  protected:
    // The property sits on the default node group and shows its value as a label, so a node gets a
    // label once a value is set. A failed assertion here keeps the test body from running.
    void SetUp() override {
        DisplayTest::SetUp();
        load_ = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"load",
                                FLabelDisplayMode, F_PROPERTY_VALUE, 0);
        ASSERT_NE(load_, nullptr);
    }

    void* LabelledNode(double x, double y) {
        void* node = Node(x, y);
        FSetPropertyValue(load_, node, u"12 kW");
        EXPECT_EQ(FErrorCode, 0);
        return node;
    }
    // Looks at the first label only, which is enough while each object carries one value; null
    // when it has none.
    Record* LabelOf(void* object) const {
        return FirstMemberOrNull(R_OBJGRAPH_TEXTEGRAPH, GraphicIn(object));
    }
    // Where the label's box says it stands: its anchor under its element's placement.
    Point BoxAnchor(void* object) const {
        // Worked out from the records alone, without drawing, so it can be compared with what the
        // recorder saw. The object must already have a label.
        Record* label = LabelOf(object);
        return TransformPoint(RecGetDouble(label, A_TEXTEGRAPH_X),
                              RecGetDouble(label, A_TEXTEGRAPH_Y),
                              GetElementTransform(GraphicIn(object)));
    }
    // The recorder is a local, so the device must be uninstalled before returning or later drawing
    // would use a dead object.
    std::vector<Point> Display() {
        DisplayLabelRecorder recorder;
        InstallDrawingDevice(&recorder);
        FDisplayNet(net_, space_, 0);
        InstallDrawingDevice(nullptr);
        return recorder.at;
    }
    static double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

    void* load_ = nullptr;
};

TEST_F(DisplayLabels, ANodeLabelIsDrawnWhereItsBoxIsBesideItsNode) {
    struct Case {
        const char* name;
        double x, y, rotation; // rotation 0: none set
    };
    for (const Case& c : {Case{"plain", 60.0, 40.0, 0.0}, Case{"rotated", 30.0, 70.0, 90.0}}) {
        void* node = LabelledNode(c.x, c.y);
        // Set after the label exists, so the label has to follow a placement that changes before
        // its first display.
        if (c.rotation != 0.0) FSetObjectAttribute(node, FRotation, c.rotation);
        const std::vector<Point> drawn = Display();
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        const Point box = BoxAnchor(node);
        EXPECT_LT(Distance(drawn[0], box), 1e-9) << c.name << ": drawn where its box is";
        // The comparison with the box would also pass if both were wrong in the same way; this one
        // ties the text to the node itself.
        EXPECT_LT(Distance(drawn[0], {c.x, c.y}), 5.0) << c.name << ": beside its node";
        // The box picks the label too.
        const auto corners = ComputeLabelBoundingBox(LabelOf(node));
        EXPECT_LT(Distance(corners[0], {c.x, c.y}), 20.0) << c.name;
        FDeleteNode(node);
        // Displayed without the recorder, so that any erasing of the deleted node's label is not
        // counted as the next case's first point.
        FDisplayNet(net_, space_, 0);
    }
}

// A label's box is the text as drawn: from the engine's default text, at its space's scale. The
// drawn text's right end (the last column of text pixels on the label's rows) lies at the
// box's right edge, whatever the default size.
TEST_F(DisplayLabels, ALabelsBoxEndsWhereItsDrawnTextEnds) {
    for (const double size : {3.0, 5.0}) {
        SCOPED_TRACE(size);
        // Set before the node and its value, so the label is made under this default.
        FSetVeskDefault(FTextSize, size, 0);
        void* node = Node(20.0, 50.0);
        FSetPropertyValue(load_, node, u"Pumping station (300 m3)");
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
        std::array<double, 8> box{};
        ASSERT_EQ(FGetLabelBoundingBox(space_, node, load_, box.data()), 1);
        int left = 0, right = 0, top = 0, bottom = 0, y = 0;
        // The box holds four corners as x, y pairs; the first and third are opposite, so they give
        // both edges in each direction.
        FConvertPointToPixel(space_, box[0], box[1], &left, &bottom);
        FConvertPointToPixel(space_, box[4], box[5], &right, &top);
        int node0 = 0, node1 = 0;
        FConvertPointToPixel(space_, 20.0, 50.0, &node0, &y);
        // The scan starts 5 units right of the node, at world x 25, so that the node's own symbol
        // is not taken for text.
        FConvertPointToPixel(space_, 20.0 + 5.0, 50.0, &node1, &y);
        ASSERT_GT(right - left, 20) << "a box of a few pixels";
        const std::uint32_t background = BackingPixel(space_, 2, 2);
        // Stays -1 if no pixel differs from the background, which is sampled near the window's
        // corner, away from node and text.
        int drawnRight = -1;
        // Ordered with min and max because pixel rows may run against world y, which would leave
        // the loop empty.
        for (int py = std::min(top, bottom); py <= std::max(top, bottom); ++py)
            for (int px = node1; px < 400; ++px)
                if (BackingPixel(space_, px, py) != background)
                    drawnRight = std::max(drawnRight, px);
        EXPECT_NEAR(drawnRight, right, 3)
            << "text ends at " << drawnRight << ", its box at " << right;
        FDeleteNode(node);
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
    }
}

TEST_F(DisplayLabels, AMovedNodeErasesItsLabelWhereItWasDrawnAndDrawsItAtItsNewPlace) {
    void* node = LabelledNode(60.0, 40.0);
    const std::vector<Point> first = Display();
    ASSERT_EQ(first.size(), 1u);
    FMoveNode(node, 20.0, 75.0, 2059, FMoveMode, F_ABSOLUTE, 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::vector<Point> second = Display();
    ASSERT_EQ(second.size(), 2u) << "erased, then drawn";
    // The node already holds its new position here, so the erasing must use the placement of the
    // earlier pass. The two places are about 53 units apart, far beyond the tolerances.
    EXPECT_LT(Distance(second[0], first[0]), 1e-9) << "erased where it was drawn";
    EXPECT_LT(Distance(second[1], BoxAnchor(node)), 1e-9);
    EXPECT_LT(Distance(second[1], {20.0, 75.0}), 5.0);
}

TEST_F(DisplayLabels, ALinkLabelStaysAtItsWorldPlace) {
    void* a = Node(10.0, 10.0);
    void* b = Node(90.0, 10.0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* flow = FCreateProperty(FDefaultLinkGroup, F_TEXTUAL, 3, FObjectName, u"flow",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, 0);
    FSetPropertyValue(flow, link, u"3 l/s");
    ASSERT_EQ(FErrorCode, 0);
    const std::vector<Point> drawn = Display();
    ASSERT_EQ(drawn.size(), 1u);
    Record* label = LabelOf(link);
    // Compared with the stored coordinates untransformed: a link's label is kept in world
    // coordinates, and adding a placement would shift it. The link runs from x 10 to x 90, hence
    // the middle at 50.
    EXPECT_DOUBLE_EQ(drawn[0].x, RecGetDouble(label, A_TEXTEGRAPH_X));
    EXPECT_DOUBLE_EQ(drawn[0].y, RecGetDouble(label, A_TEXTEGRAPH_Y));
    EXPECT_LT(Distance(drawn[0], {50.0, 10.0}), 10.0) << "by the link's middle";
}

// Values set on links before their first display leave the links' symbols to that display,
// which draws the same pixels as when the symbols were built before the values were set.
TEST_F(DisplayLabels, LinksLabelledBeforeTheirFirstDisplayDrawAsWhenTheirSymbolsWereBuilt) {
    void* flow = FCreateProperty(FDefaultLinkGroup, F_TEXTUAL, 1, FObjectName, u"flow",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, 0);
    ASSERT_NE(flow, nullptr);
    // Builds, displays and removes the same scene, returning its pixels and label places; only the
    // moment the symbols are built differs between the two runs.
    const auto scene = [&](bool buildFirst) {
        void* a = Node(10.0, 10.0);
        void* b = Node(80.0, 60.0);
        const std::vector<void*> links = {
            FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 20.0, 70.0, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 30.0, 20.0, FLinkPoint, 60.0,
                        30.0, FLinkPoint, 70.0, 85.0, 0),
        };
        int value = 0;
        for (void* link : links) {
            EXPECT_TRUE(IsLinkSymbolPending(GraphicIn(link)));
            // Asking for a graphic's symbol builds it, which ends the pending state before the
            // value is set.
            if (buildFirst)
                ForEachMember(R_OBJAPP_OBJGRAPH, Common(link), [](Record* g) { GraphicSymbol(g); });
            FSetPropertyValue(flow, link, value += 11);
            EXPECT_EQ(FErrorCode, 0);
            // Setting a value must not build the symbol by itself: it is still pending unless it
            // was built above. The values are 11, 22 and 33 in both runs.
            EXPECT_EQ(IsLinkSymbolPending(GraphicIn(link)), !buildFirst);
        }
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
        const Backing* backing = GetWindowBacking(RecFirstMember(R_ESPACE_NUMFEN, R(space_)));
        std::vector<gdi::COLORREF> pixels;
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, backing->bitmap);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                pixels.push_back(gdi::GetPixel(dc, x, y));
        // The backing bitmap belongs to the window, so it is released from the temporary context
        // before that is deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        // Where the getter says each label stands.
        std::vector<double> places;
        for (void* link : links) {
            double at[2] = {-1.0, -1.0};
            EXPECT_EQ(FGetLabelXY(space_, link, flow, at), 1);
            places.insert(places.end(), {at[0], at[1]});
        }
        for (void* link : links)
            FDeleteLink(link);
        FDeleteNode(a);
        FDeleteNode(b);
        // Leaves the window empty, so the second run does not start on the first one's pixels.
        FDisplayNet(net_, space_, FDisplayMode, 1, 0);
        return std::pair{pixels, places};
    };
    const auto [owed, owedPlaces] = scene(false);
    const auto [built, builtPlaces] = scene(true);
    ASSERT_EQ(owed.size(), built.size());
    // Two blank windows would compare equal; if every pixel had the first one's colour, the count
    // would match the size and this would fail.
    EXPECT_NE(std::ranges::count(owed, owed.front()), std::ssize(owed)) << "nothing drawn";
    EXPECT_TRUE(owed == built);
    EXPECT_EQ(owedPlaces.size(), 6u);
    EXPECT_EQ(owedPlaces, builtPlaces);
}

} // namespace
} // namespace vesk::testing
