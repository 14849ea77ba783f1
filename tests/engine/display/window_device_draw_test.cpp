// The window device's primitives as they reach GDI: pens of the line styles, filled and
// outlined shapes, circle boxes, markers, selection handles and the refresh rectangle.
#include "window_device_support.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class WindowDrawTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        RecordDrawing();
    }
    Record* Triangle() { return Shape(kItemPolygon, {{0, 0}, {4, 0}, {4, 3}}); }
};

TEST_F(WindowDrawTest, LinePensFollowTheWidthAndTheDashTable) {
    struct Case {
        double width;
        int style;
        const char* pen;
    };
    const Case cases[] = {
        {1, 2, "pen(cosmetic,dash,"},
        {1, 5, "pen(cosmetic,dashdotdot,"},
        {1, 9, "pen(cosmetic,solid,"},
        {3, 1, "pen(geometric,w=3,solid,flat,miter,#"},
        {3, 2, "pen(geometric,w=3,user,flat,miter,dashes=5/5,#"},
        {3, 3, "pen(geometric,w=3,user,flat,miter,dashes=2/5,#"},
        {3, 4, "pen(geometric,w=3,user,flat,miter,dashes=5/5/2/5,#"},
        {3, 5, "pen(geometric,w=3,user,flat,miter,dashes=5/3/2/3/2/3,#"},
        {3, 7, "pen(geometric,w=3,solid,flat,miter,#"},
        {0.5, 2, "user,flat,miter,dashes=5/5,#"}, // pixel width 0: still a geometric pen
    };
    const Record* triangle = Triangle();
    for (const Case& c : cases) {
        SetLineWidth(c.width);
        SetLineStyle(c.style);
        ClearCalls();
        DrawPolygon(triangle, IdentityTransform());
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_THAT(Calls()[0], HasSubstr(c.pen)) << c.width << " " << c.style;
        // A style outside the table is kept as it was given.
        EXPECT_EQ(CurrentGraphicAttributes().lineStyle, c.style);
    }
}

TEST_F(WindowDrawTest, PolygonsAreFilledWithoutOutlineOrOutlinedClosedOnTheirFirstPoint) {
    const Record* triangle = Triangle();
    SetLineColor(kRed);
    SetFillColor(kBlue);
    for (int style : {0, 4, 7}) {
        SetFillStyle(style);
        EXPECT_EQ(CurrentGraphicAttributes().fillStyle, 0);
        ClearCalls();
        DrawPolygon(triangle, IdentityTransform());
        EXPECT_THAT(Calls(), ElementsAre("Polyline (20,80) (60,80) (60,50) (20,80) "
                                         "pen(cosmetic,solid,#ff0000) rop=13"));
    }
    SetFillStyle(1);
    ClearCalls();
    DrawPolygon(triangle, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre("Polygon (20,80) (60,80) (60,50) pen(null) "
                                     "brush(solid,#0000ff) rop=13 alternate"));
    // Hatches 1 (the default) to 4, anything else solid.
    SetFillStyle(3);
    ClearCalls();
    DrawPolygon(triangle, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("brush(hatch0,#0000ff)")));
    for (auto [index, brush] : {std::pair{1, "brush(hatch0,"}, std::pair{2, "brush(hatch1,"},
                                std::pair{3, "brush(hatch3,"}, std::pair{4, "brush(hatch2,"},
                                std::pair{5, "brush(solid,"}}) {
        SetHatchIndex(index);
        ClearCalls();
        DrawPolygon(triangle, IdentityTransform());
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_THAT(Calls()[0], HasSubstr(brush)) << index;
    }
}

TEST_F(WindowDrawTest, RectanglesAreNormalisedAndPlaced) {
    ItemPlace place{symbol_, nullptr, nullptr};
    AddRectangleItem(place, 4, 3, 0, 0);
    PlacementTransform t;
    t.mode = 1;
    t.tx = 1;
    DrawRectangle(LastItem(), t);
    EXPECT_THAT(Calls(), ElementsAre("Polyline (30,80) (30,50) (70,50) (70,80) (30,80) "
                                     "pen(cosmetic,solid,#000000) rop=13"));
}

TEST_F(WindowDrawTest, ACircleOfRadiusTwoAtTenPixelsPerUnitCoversItsBox) {
    SetFillStyle(1);
    DrawCircle(Circle(5, 5, 2), IdentityTransform());
    // Centre (70, 30): (cx - 20, cy - 20) to (cx + 21, cy + 21).
    EXPECT_THAT(Calls(),
                ElementsAre("Ellipse (50,10)-(91,51) pen(null) brush(solid,#000000) rop=13"));
    SetFillStyle(0);
    ClearCalls();
    DrawCircle(Circle(5, 5, 2), IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre("Arc (50,10)-(91,51) (91,30) (91,30) "
                                     "pen(cosmetic,solid,#000000) rop=13"));
    // A placement scaling by 1.5 grows the radii with it.
    PlacementTransform t;
    t.mode = 3;
    t.m11 = t.m22 = 1.5;
    ClearCalls();
    DrawCircle(Circle(0, 0, 2), t);
    EXPECT_THAT(Calls()[0], HasSubstr("(-10,50)-(51,111)"));
}

TEST_F(WindowDrawTest, ArcsRunFromTheirStartToTheirEndAndSwapWhenMirrored) {
    ItemPlace place{symbol_, nullptr, nullptr};
    // Centre (5, 5): pixel (70, 30); radius 2 (20 pixels); the directions along x and y are
    // kept radius long, so the radial points are (7, 5) and (5, 7), ten times that far for an
    // open arc.
    AddArcItem(place, 5, 5, 1, 0, 0, 1, 2);
    Record* open = LastItem();
    AddClosedArcItem(place, 5, 5, 1, 0, 0, 1, 2, kClosedArcPie);
    Record* pie = LastItem();
    AddClosedArcItem(place, 5, 5, 1, 0, 0, 1, 2, 2036);
    Record* chord = LastItem();
    const std::string pen = " pen(cosmetic,solid,#000000) rop=13";
    DrawOpenArc(open, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre("Arc (50,10)-(90,50) (270,30) (70,-170)" + pen));
    PlacementTransform mirror;
    mirror.mode = 7;
    mirror.sx = -1;
    ClearCalls();
    DrawOpenArc(open, mirror);
    EXPECT_THAT(Calls(), ElementsAre("Arc (-50,10)-(-10,50) (-30,-170) (-230,30)" + pen));
    ClearCalls();
    DrawClosedArc(pie, IdentityTransform());
    DrawClosedArc(chord, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre("Arc (50,10)-(90,50) (90,30) (70,10)" + pen,
                                     "Polyline (90,30) (70,30) (70,10)" + pen,
                                     "Arc (50,10)-(90,50) (90,30) (70,10)" + pen,
                                     "Polyline (90,30) (70,10)" + pen));
    SetFillStyle(1);
    ClearCalls();
    DrawClosedArc(pie, IdentityTransform());
    DrawClosedArc(chord, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("Pie (50,10)-(90,50) (90,30) (70,10) pen(null)"),
                                     HasSubstr("Chord (50,10)-(90,50) (90,30) (70,10) pen(null)")));
}

TEST_F(WindowDrawTest, MarkersOfEachTypeAtTheirHalfSize) {
    Record* points = Shape(kItemPolymarker, {{1, 1}});
    SetMarkerColor(kRed);
    SetMarkerSize(1.0); // 10 pixels: half size 5
    const std::vector<std::vector<std::string>> expected = {
        {"SetPixel (30,70) #ff0000"},
        {"Polyline (30,65) (30,75)", "Polyline (25,70) (35,70)"},
        {"Polyline (30,65) (30,75)", "Polyline (25,70) (35,70)", "Polyline (25,65) (35,75)",
         "Polyline (25,75) (35,65)"},
        {"Arc (25,65)-(35,75) (35,70) (35,70)"},
        {"Polyline (25,65) (35,75)", "Polyline (25,75) (35,65)"},
        {},
    };
    for (int type = 1; type <= 6; ++type) {
        SetMarkerType(type);
        ClearCalls();
        DrawMarkers(points, IdentityTransform());
        const std::vector<std::string> calls = Calls();
        ASSERT_EQ(calls.size(), expected[type - 1].size()) << type;
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_THAT(calls[i], HasSubstr(expected[type - 1][i])) << type;
        if (type >= 2 && type <= 5) {
            EXPECT_THAT(calls[0], HasSubstr("pen(cosmetic,solid,#ff0000)"));
        }
    }
}

TEST_F(WindowDrawTest, SpecialPointsUseTheirKindsMarkerAndKeepTheMarkerColour) {
    ItemPlace place{symbol_, nullptr, nullptr};
    AddPortItem(place, kItemLinkPort, 1, 1);
    const Record* port = GetItemRecord(LastItem());
    PointMarkerSettings& m = GetPointMarkerSettings(kConnectionPoint);
    m = {5, kRed, true, 0.5};
    SetMarkerColor(kBlue);
    PlacementTransform t;
    t.mode = 1;
    t.tx = 1;
    DrawConnectionPointMarker(port, t); // placed at (2, 1): pixel (40, 70); half size 2
    EXPECT_THAT(Calls(),
                ElementsAre("Polyline (38,68) (42,72) pen(cosmetic,solid,#ff0000) rop=13",
                            "Polyline (38,72) (42,68) pen(cosmetic,solid,#ff0000) rop=13"));
    EXPECT_EQ(WindowDevice().markerColor, kBlue);
    // A record of another kind, or an item drawn as what it is not, draws nothing.
    ClearCalls();
    DrawAttachPointMarker(port, t);
    DrawCircle(LastItem(), t);
    DrawPolygon(LastItem(), t);
    DrawTextItem(LastItem(), t);
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(WindowDrawTest, SelectionHandlesAreSevenPixelSquaresAroundTheBox) {
    SetMarkColor(kRed);
    const Point box[2] = {{0, 0}, {4, 3}};
    DrawSelectionHandles(9999, 2, box);
    const std::string tail = " pen(cosmetic,solid,#ff0000) brush(solid,#ff0000) rop=13";
    // Corners (20, 80) and (60, 50): the outline one pixel outside the box, a handle on each
    // of its corners.
    EXPECT_THAT(Calls(),
                ElementsAre("Polyline (19,49) (61,49) (61,81) (19,81) (19,49) "
                            "pen(cosmetic,solid,#ff0000) rop=13",
                            "Rectangle (16,46)-(23,53)" + tail, "Rectangle (58,46)-(65,53)" + tail,
                            "Rectangle (58,78)-(65,85)" + tail,
                            "Rectangle (16,78)-(23,85)" + tail));
    ClearCalls();
    DrawSelectionHandles(9998, 1, box);
    EXPECT_THAT(Calls(), ElementsAre("Rectangle (17,77)-(24,84)" + tail));
}

TEST_F(WindowDrawTest, TheRefreshRectangleBecomesTheWholeBackingNearAllFourEdges) {
    FlushRefreshRectangle(numfen_);
    // Backing 200 x 100: an eighth is 25 by 12 pixels.
    EXPECT_EQ(AddRefreshPoint(numfen_, 100, 50), 0);
    EXPECT_EQ(AddRefreshPoint(numfen_, 30, 20), 0);
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(30, 20, 100, 50));
    EXPECT_EQ(AddRefreshPoint(numfen_, 20, 10), 0);  // near the left and top edges only
    EXPECT_EQ(AddRefreshPoint(numfen_, 500, 50), 0); // clamped to the right edge
    EXPECT_EQ(Refresh().right, kWidth - 1);
    EXPECT_EQ(AddRefreshPoint(numfen_, 150, 88), 1); // and now near the bottom
    EXPECT_TRUE(Refresh().whole);
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(0, 0, kWidth - 1, kHeight - 1));
    // Once whole, nothing more is tracked until the flush.
    EXPECT_EQ(AddRefreshPoint(numfen_, 100, 50), 1);
    FlushRefreshRectangle(numfen_);
    EXPECT_EQ(Refresh().left, -1);
    EXPECT_FALSE(Refresh().whole);

    // A first point outside the backing is held to it, and the rectangle grows from there.
    EXPECT_EQ(AddRefreshPoint(numfen_, -50, 500), 0);
    EXPECT_EQ(AddRefreshPoint(numfen_, 100, 50), 0);
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(0, 50, 100, kHeight - 1));
    FlushRefreshRectangle(numfen_);

    // A window entry that never had a window keeps no rectangle.
    FindWindowEntry(kWindow)->created = false;
    EXPECT_EQ(AddRefreshPoint(numfen_, 100, 50), 1);
    EXPECT_TRUE(Refresh().whole);
}

TEST_F(WindowDrawTest, PrimitivesAddTheirPointsToTheRefreshRectangle) {
    FlushRefreshRectangle(numfen_);
    DrawPolygon(Triangle(), IdentityTransform());
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(20, 50, 60, 80));
    DrawCircle(Circle(10, 5, 1), IdentityTransform()); // box (110, 20) to (131, 41)
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(20, 20, 131, 80));
}

TEST_F(WindowDrawTest, FramesVectorImageLinesAndExtendedAreas) {
    FlushRefreshRectangle(numfen_);
    // A frame is filled for any fill style but hollow, then outlined.
    const Point frame[3] = {{0, 0}, {1, 0}, {1, 1}};
    SetFillStyle(3);
    DrawWindowPolygon(frame, 3, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("Polygon (20,80) (30,80) (30,70) pen(null)"),
                                     HasSubstr("Polyline (20,80) (30,80) (30,70) (20,80)")));
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(20, 70, 30, 80));
    SetFillStyle(0);
    ClearCalls();
    DrawWindowPolygon(frame, 3, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("Polyline")));

    // A vector image's lines go straight through their own transform and add no refresh point.
    FlushRefreshRectangle(numfen_);
    ClearCalls();
    PlacementTransform image;
    image.m11 = 2;
    image.m22 = -2;
    image.tx = 5;
    image.ty = 90;
    DrawPolyline(Shape(kItemPolyline, {{0, 0}, {10, 10}}), image);
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("Polyline (5,90) (25,70)")));
    EXPECT_TRUE(Refresh().empty);

    // An area given in world units joins the refresh rectangle.
    ExtendRefreshArea(1, 1, 2, 3);
    EXPECT_EQ(std::tuple(Refresh().left, Refresh().top, Refresh().right, Refresh().bottom),
              std::tuple(30, 50, 40, 70));
}

TEST_F(WindowDrawTest, ColourSettersIgnoreIndexesOutsideThePalette) {
    SetLineColor(kRed);
    SetLineColor(256);
    SetLineColor(-1);
    SetFillColor(300);
    SetMarkerColor(-5);
    SetCurrentTextColor(256);
    const GraphicAttributes& a = CurrentGraphicAttributes();
    EXPECT_EQ(a.lineColor, kRed);
    EXPECT_EQ(a.fillColor, 0);
    EXPECT_EQ(a.markerColor, 0);
    EXPECT_EQ(a.textColor, 0);
    for (int index : {-2, -1, 12}) {
        SetTextBackgroundColor(index);
        EXPECT_EQ(a.textBackground, index);
    }
    SetTextBackgroundColor(-3);
    SetTextBackgroundColor(256);
    EXPECT_EQ(a.textBackground, 12);
}

TEST_F(WindowDrawTest, TheSelectorRoutesEveryCall) {
    // The vector-file device ignores the character spacing and expansion and draws no
    // markers; the PostScript device draws nothing on the window.
    SetDeviceSelector(kVectorFileDevice);
    SetCharExpansion(2.0);
    SetCharSpacing(0.5);
    SetLineColor(kRed);
    DrawMarkers(Shape(kItemPolymarker, {{1, 1}}), IdentityTransform());
    DrawPolygon(Triangle(), IdentityTransform());
    EXPECT_EQ(CurrentGraphicAttributes().charExpansion, 1.0);
    EXPECT_EQ(CurrentGraphicAttributes().charSpacing, 0.0);
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, kRed);
    SetDeviceSelector(kPostscriptDevice);
    DrawPolygon(Triangle(), IdentityTransform());
    EXPECT_THAT(Calls(), IsEmpty());

    // Restoring a block with PostScript selected goes through the window setters, so the
    // window's pens follow it once the window device is selected again.
    GraphicAttributes block;
    GetGraphicState(&block);
    block.lineColor = kBlue;
    block.lineWidth = 3;
    block.lineStyle = 2;
    block.markColor = kRed;
    SetGraphicState(block, nullptr);
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, kBlue);
    EXPECT_EQ(CurrentGraphicAttributes().markColor, 0); // not applied
    SetDeviceSelector(kWindowDevice);
    DrawPolygon(Triangle(), IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("pen(geometric,w=3,user,flat,miter,dashes=5/5,"
                                               "#0000ff)")));

    // Unknown selectors draw nothing.
    SetDeviceSelector(7);
    ClearCalls();
    DrawPolygon(Triangle(), IdentityTransform());
    EXPECT_THAT(Calls(), IsEmpty());
    SetDeviceSelector(kWindowDevice);
}

TEST_F(WindowDrawTest, DeviceObjectsAreNumberedOnlyOnTheVectorFileDevice) {
    Record* graphic = RecCreateOBJGRAPH(RecCreateOBJAPP(RecCreateRESEAU()), space_);
    RecSetInt(graphic, A_OBJGRAPH_NUM, 9);
    EXPECT_EQ(BeginDeviceObject(graphic), 0);
    EXPECT_EQ(RecGetInt(graphic, A_OBJGRAPH_NUM), 0);
    SetDeviceSelector(kVectorFileDevice);
    BeginDeviceDrawing(space_);
    EXPECT_EQ(BeginDeviceObject(graphic), 1);
    EXPECT_EQ(BeginDeviceObject(graphic), 2);
    EXPECT_EQ(RecGetInt(graphic, A_OBJGRAPH_NUM), 2);
    EndDeviceDrawing(space_);
    SetDeviceSelector(kWindowDevice);
}

} // namespace
} // namespace vesk::testing
