// The PostScript device's shapes, markers and texts as written for one print window whose page
// mapping is the identity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "display/colour_table.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/postscript/postscript_output.h"
#include "display/devices/window/window_device.h"
#include "display/font_table.h"
#include "graph/drawings/symbol_items.h"
#include "graph/symbol_shapes.h"
#include "platform/win/headless_host.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// Colour 1 is (1, 0.5, 255): full red, half green, 255 read as full blue.
constexpr const char* kColour1 =
    "systemdict /colorimage known\n {1.000 0.500 1.000 setrgbcolor}\n {0.833  setgray} ifelse\n";
// The grey fallback is the mean of the three stored components: (0 + 0 + 1) / 3 gives 0.333 here,
// and (1 + 0.5 + 1) / 3 gives the 0.833 of colour 1.
constexpr const char* kColour2 =
    "systemdict /colorimage known\n {0.000 0.000 1.000 setrgbcolor}\n {0.333  setgray} ifelse\n";

// Keeps an engine open with one space, one print window and one symbol. The helpers add items to
// the symbol, a writer turns an item into PostScript, and the device appends that text to out_,
// where Take() collects it.
class PostscriptPrimitivesTest : public ::testing::Test {
  protected:
    // The order matters: the host stands before the engine opens, records are created only in an
    // open engine, and the device is pointed at the space and the buffer once both exist.
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        space_ = RecCreateESPACE();
        // This zoom of 2 has no effect on the shapes; it enters the label size checked in
        // TextSizeAndFontNames.
        RecSetDouble(space_, A_ESPACE_ZOOML, 2.0);
        print_ = RecCreateNUMFEN(space_);
        // Number 0 is what makes this window the print window. Its coefficients map x to A * x + B
        // and y to C * y + D, so A = C = 1 with B and D left alone is the identity.
        RecSetInt(print_, A_NUMFEN_NUM, 0);
        RecSetDouble(print_, A_NUMFEN_A, 1);
        RecSetDouble(print_, A_NUMFEN_C, 1);
        symbol_ = RecCreateFIGURINE();
        SetPostscriptColor(1, 1, 0.5, 255);
        SetPostscriptColor(2, 0, 0, 1);
        SetDeviceSelector(kPostscriptDevice);
        PostscriptDevice().space = space_;
        // The device keeps a plain pointer to the fixture's string, so out_ has to outlive every
        // write and TearDown clears the pointer.
        PostscriptDevice().out = &out_;
        // The primitives are checked from a plain block, not from the engine defaults.
        GraphicAttributes& a = CurrentGraphicAttributes();
        // The expected texts lean on this block's initial values: a line width written as 1.00 and
        // a font that reads Times-Italic. Changing those defaults breaks the string comparisons
        // below.
        a = GraphicAttributes{};
        a.lineColor = a.fillColor = a.markerColor = a.textColor = 1;
    }
    // Undoes SetUp from the device inwards. The device lets go of the space and the buffer first,
    // the symbol is deleted while the engine is still open, and the host goes last because the
    // engine was opened on top of it.
    void TearDown() override {
        PostscriptDevice().space = nullptr;
        PostscriptDevice().out = nullptr;
        SetDeviceSelector(kWindowDevice);
        RecDeleteFIGURINE(symbol_);
        FCloseVesk();
        host_.reset();
    }

    // Items are numbered from 1, and the first number without an item ends the walk. The symbol
    // keeps every item a test adds, so the newest is the one with the highest number; an empty
    // symbol gives null.
    Record* Last() {
        Record* last = nullptr;
        for (int n = 1; FindDrawableItem(symbol_, n) != nullptr; ++n)
            last = FindDrawableItem(symbol_, n);
        return last;
    }
    // The points are appended to the record AddShapeItem returns, but the caller gets the drawable
    // item, which is what the writers take. An empty list is allowed and leaves a shape without
    // points.
    Record* Shape(int code, std::initializer_list<Point> points) {
        ItemPlace place{symbol_, nullptr, nullptr};
        Record* shape = AddShapeItem(place, code);
        for (const Point& p : points)
            AppendShapePoint(shape, p.x, p.y);
        return Last();
    }
    // The high corner is passed first. The expected hollow outline still starts and ends at the
    // low corner, 10 20.
    Record* Rectangle() {
        ItemPlace place{symbol_, nullptr, nullptr};
        AddRectangleItem(place, 30, 40, 10, 20);
        return Last();
    }
    Record* Text(const char16_t* text) {
        ItemPlace place{symbol_, nullptr, nullptr};
        AddTextItem(place, 100, 200, text);
        return Last();
    }
    // The divisor is 180 / pi, so degrees become radians. The item takes its two ends as direction
    // vectors, not angles: 90 degrees is passed as roughly (0, 1). Centre (100, 100) and radius 10
    // are fixed, and closure counts only for a closed arc.
    Record* Arc(double startDegrees, double endDegrees, bool closed, int closure = 0) {
        const double a = startDegrees / 57.29577951308232, b = endDegrees / 57.29577951308232;
        ItemPlace place{symbol_, nullptr, nullptr};
        if (closed)
            AddClosedArcItem(place, 100, 100, std::cos(a), std::sin(a), std::cos(b), std::sin(b),
                             10, closure);
        else
            AddArcItem(place, 100, 100, std::cos(a), std::sin(a), std::cos(b), std::sin(b), 10);
        return Last();
    }
    // Hands over the text and leaves out_ empty but in place, so the device's pointer stays good
    // and the next check sees only what was written after this one.
    std::string Take() { return std::exchange(out_, {}); }

    std::unique_ptr<win::HeadlessHost> host_;
    Record* space_ = nullptr;
    Record* print_ = nullptr;
    Record* symbol_ = nullptr;
    std::string out_;
};

// For polygons the points come out last to first, followed by their count. The hollow form adds
// the first point again, so three corners are written as four points; the filled and hatched forms
// write three.
TEST_F(PostscriptPrimitivesTest, ClosedShapesByFillStyle) {
    const PlacementTransform& id = IdentityTransform();
    Record* triangle = Shape(kItemPolygon, {{0, 0}, {10, 0}, {10, 20}});
    Record* rectangle = Rectangle();
    // A solid fill lays the path first and sets the colour after it, while the hollow form sets
    // the colour before the points.
    const std::string solidTail = std::string(kColour1) + "fill grestore\n";
    struct Case {
        int fillStyle, hatch;
        Record* item;
        std::string expected;
    } cases[] = {
        // Hollow: the first point again, last to first, outline in the fill colour.
        {0, 1, triangle,
         "gsave\n" + std::string(kColour1) +
             "1 setlinewidth\n0 0 10 20 10 0 0 0 4 gpg stroke grestore\n\n"},
        {1, 1, triangle, "gsave\n10 20 10 0 0 0 3 gpg\n\n" + solidTail},
        // Empty fills like solid.
        {4, 1, triangle, "gsave\n10 20 10 0 0 0 3 gpg\n\n" + solidTail},
        {3, 2, triangle,
         "gsave\n10 20 10 0 0 0 3 gpg\n\nclip\nverticals\n" + std::string(kColour1) +
             "1 setlinewidth stroke grestore\n"},
        // An unknown hatch draws only the outline.
        {3, 7, triangle,
         "gsave\n10 20 10 0 0 0 3 gpg\n\n" + std::string(kColour1) +
             "1 setlinewidth stroke grestore\n"},
        {0, 1, rectangle,
         "gsave\n" + std::string(kColour1) +
             "2.50 setlinewidth\n10 20 30 20 30 40 10 40 10 20 \n5 gpg stroke grestore\n"},
        {1, 1, rectangle, "gsave\n30 20 30 40 10 40 10 20 4 gpg\n\n" + solidTail},
    };
    // The width 2.5 shows who reads the attribute: only the hollow rectangle writes 2.50, while
    // the hollow and hatched polygons keep a fixed width of 1.
    CurrentGraphicAttributes().lineWidth = 2.5;
    for (const Case& c : cases) {
        SetFillStyle(c.fillStyle);
        SetHatchIndex(c.hatch);
        // The item itself tells which writer to call, as both shapes are made once and shared by
        // the cases.
        if (c.item == triangle)
            WritePostscriptPolygon(c.item, id);
        else
            WritePostscriptRectangle(c.item, id);
        EXPECT_EQ(Take(), c.expected) << c.fillStyle << " " << c.hatch;
    }
    // The last case left the style at 1, so reading 0 shows that the setter replaced the unknown
    // style with hollow and did not just ignore the call.
    SetFillStyle(9);
    EXPECT_EQ(CurrentGraphicAttributes().fillStyle, 0);
}

TEST_F(PostscriptPrimitivesTest, LinesCarryTheirDashAndAreMappedThroughTheWindow) {
    // With x mapped to 2x + 1.5 and y to y - 0.5, (2.9, -3) becomes (7.3, -3.5) and is written 7
    // -3; (1, 1) becomes (3.5, 0.5) and is written 3 0. Coordinates are cut toward zero, so -3.5
    // gives -3 and not -4.
    RecSetDouble(print_, A_NUMFEN_A, 2);
    RecSetDouble(print_, A_NUMFEN_B, 1.5);
    RecSetDouble(print_, A_NUMFEN_D, -0.5);
    Record* line = Shape(kItemPolyline, {{1, 1}, {2.9, -3}});
    const std::string body =
        std::string(kColour1) + "1.00 setlinewidth\n7 -3 3 0 \n2 gpl\nstroke grestore\n";
    // A setdash array alternates drawn and blank lengths, so [6 3 1 3] is a dash, a gap, a dot and
    // a gap. Style 1 is solid and writes no setdash, and the unknown style 9 comes out the same
    // way.
    const struct {
        int style;
        const char* dash;
    } cases[] = {{1, ""},
                 {2, "[6 6] 0 setdash\n"},
                 {3, "[2 5] 0 setdash\n"},
                 {4, "[6 3 1 3] 0 setdash\n"},
                 {5, "[3 4 3 1 3 1] 0 setdash\n"},
                 {9, ""}};
    for (const auto& c : cases) {
        SetLineStyle(c.style);
        WritePostscriptPointChain(line, IdentityTransform());
        EXPECT_EQ(Take(), "gsave\n" + std::string(c.dash) + body) << c.style;
    }
    // A point-array polyline is mapped with the transform it is given alone.
    SetLineStyle(1);
    // By this transform (2.9, -3) becomes 29 + 5 = 34 and 30 + 100 = 130, and (1, 1) becomes 15
    // 90. Had the print window's factor 2 still applied, the x values would be about twice as
    // large.
    PlacementTransform t;
    t.m11 = 10, t.m22 = -10, t.tx = 5, t.ty = 100, t.mode = 3;
    WritePostscriptPolyline(line, t);
    EXPECT_EQ(Take(), "gsave\n" + std::string(kColour1) +
                          "1.00 setlinewidth\n34 130 15 90 \n2 gpl\nstroke grestore\n");
    // Without points not even the gsave is written, so no unpaired graphics state is left in the
    // page.
    WritePostscriptPolyline(Shape(kItemPolyline, {}), t);
    EXPECT_EQ(Take(), "");
}

TEST_F(PostscriptPrimitivesTest, ArcsAndCircles) {
    SetFillStyle(0);
    // An open arc is stroked with the line width attribute, written 1.00, whereas the closed
    // shapes below write a plain 1.
    WritePostscriptOpenArc(Arc(0, 90, false), IdentityTransform());
    EXPECT_EQ(Take(), "gsave \n1 1.00 scale\n" + std::string(kColour1) +
                          "1.00 setlinewidth\n100 100 10.00 0 90 garcc grestore\n");
    // Angles below 0 are turned by 360; the diameters are truncated first.
    const struct {
        double start, end;
        const char* written;
    } angles[] = {
        {-30, 30, " 330 30 garcc"}, {30, -30, " 30 330 garcc"}, {-150, -30, " 210 330 garcc"}};
    // Each end is turned by itself: -150 to -30 becomes 210 to 330, while 30 to -30 becomes 30 to
    // 330 with only its end changed. Only the angles are searched for, since the whole text was
    // compared above.
    for (const auto& a : angles) {
        WritePostscriptOpenArc(Arc(a.start, a.end, false), IdentityTransform());
        EXPECT_NE(Take().find(a.written), std::string::npos) << a.start << " " << a.end;
    }

    // A pie writes the centre a second time, as 100 100 before garccpp; closure 0 further down
    // passes the angles alone to garccp.
    WritePostscriptClosedArc(Arc(0, 90, true, kClosedArcPie), IdentityTransform());
    EXPECT_EQ(Take(), "gsave \n1 1.00 scale\n" + std::string(kColour1) +
                          "1 setlinewidth\n100 100 10.00 0 90 100 100 garccpp\nstroke grestore\n");
    // When filled, the path comes before the colour, as with the polygons.
    SetFillStyle(1);
    WritePostscriptClosedArc(Arc(0, 90, true, 0), IdentityTransform());
    EXPECT_EQ(Take(), "gsave \n1 1.00 scale\n100 100 10.00 0 90 garccp\n" + std::string(kColour1) +
                          "fill grestore\n");

    ItemPlace place{symbol_, nullptr, nullptr};
    AddCircleItem(place, 50, 60, 5);
    Record* circle = Last();
    // A circle is written as a closed arc from 0 to 360 through the same garccp procedure.
    SetFillStyle(0);
    WritePostscriptCircle(circle, IdentityTransform());
    EXPECT_EQ(Take(), "gsave \n1 1.00 scale\n50 60 5.00 0 360 garccp\n" + std::string(kColour1) +
                          "1 setlinewidth stroke grestore\n");
    // A page mapping wider than high: the circle is flattened back by the scale line.
    RecSetDouble(print_, A_NUMFEN_A, 2);
    SetFillStyle(3);
    // Hatch 1 calls horizontals, where hatch 2 called verticals for the triangle. The clip written
    // before the call keeps the hatch lines inside the circle.
    SetHatchIndex(1);
    WritePostscriptCircle(circle, IdentityTransform());
    EXPECT_EQ(Take(), "gsave \n1 2.00 scale\n100 60 10.00 0 360 garccp\nclip\nhorizontals\n" +
                          std::string(kColour1) + "1 setlinewidth stroke grestore\n");
}

TEST_F(PostscriptPrimitivesTest, MarkersByType) {
    Record* markers = Shape(kItemPolymarker, {{1, 2}, {3, 4}, {5, 6}});
    // Half of 4.6 is used as a whole 2: the plus at (5, 6) runs from 5 4 to 5 8 and from 3 6 to 7
    // 6, and the circle of type 4 has radius 2.00, not 2.30.
    CurrentGraphicAttributes().markerSize = 4.6;
    // Markers open with colour and width and no gsave, unlike the shapes.
    const std::string head = std::string(kColour1) + "1 setlinewidth\n";
    // The points are written last to first. A dot is a one-unit step, 5 6 to 6 7. The number
    // before the procedure is one more than the count of markers: 4 for these three, and 2 for the
    // single point in the next test. Type 6 draws nothing.
    const struct {
        int type;
        std::string expected;
    } cases[] = {
        {1, head + "5 6 6 7 3 4 4 5 1 2 2 3 \n4 gppoint\n"},
        {2, head + "5 4 5 8 3 6 7 6 3 2 3 6 1 4 5 4 1 0 1 4 -1 2 3 2 \n4 gpplus stroke\n"},
        {5, head + "3 4 7 8 3 8 7 4 1 2 5 6 1 6 5 2 -1 0 3 4 -1 4 3 0 \n4 gpplus stroke\n"},
        {6, ""},
    };
    for (const auto& c : cases) {
        SetMarkerType(c.type);
        WritePostscriptMarkers(markers, IdentityTransform());
        EXPECT_EQ(Take(), c.expected) << c.type;
    }
    // Type 3 is the plus followed by the cross, each with its own colour and width lines. The
    // expectation picks types 2 and 5 by their place in the table, so a row inserted before them
    // would shift it.
    SetMarkerType(3);
    WritePostscriptMarkers(markers, IdentityTransform());
    EXPECT_EQ(Take(), cases[1].expected + cases[2].expected);
    // A circle marker writes its path before the colour, the reverse of the other types.
    SetMarkerType(4);
    WritePostscriptMarkers(Shape(kItemPolymarker, {{1, 2}}), IdentityTransform());
    EXPECT_EQ(Take(),
              "1 2 2.00 0 360 garccp\n" + std::string(kColour1) + "1 setlinewidth stroke\n");
}

TEST_F(PostscriptPrimitivesTest, SpecialPointsUseTheirOwnMarkerAndKeepTheCurrentColour) {
    // This is a reference to the live settings, which do not belong to the fixture; hence the copy
    // that is written back at the end.
    PointMarkerSettings& m = GetPointMarkerSettings(kAttachPoint);
    const PointMarkerSettings saved = m;
    m.type = 1, m.color = 2;
    ItemPlace place{symbol_, nullptr, nullptr};
    AddPortItem(place, kItemLabelPort, 7, 8);
    // The attach point writer works on the record behind the drawable item, so the item is
    // unwrapped first, and the tag check makes sure a label port really produced an attach point.
    Record* point = GetItemRecord(Last());
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->tag, T_PTATT);
    PlacementTransform t;
    // The shift of 10 moves the point from 7 8 to 17 8, and marker type 1 adds the one-unit step
    // to 18 9.
    t.tx = 10, t.mode = 1;
    WritePostscriptAttachPointMarker(point, t);
    EXPECT_EQ(Take(), std::string(kColour2) + "1 setlinewidth\n17 8 18 9 \n2 gppoint\n");
    // The marker was written in colour 2, so finding 1 here shows that the point's own colour did
    // not stay behind in the current attributes.
    EXPECT_EQ(CurrentGraphicAttributes().markerColor, 1);
    // A record of another kind draws nothing.
    WritePostscriptConnectionPointMarker(point, t);
    EXPECT_EQ(Take(), "");
    m = saved;
}

TEST_F(PostscriptPrimitivesTest, TextsAreEscapedPlacedAndSplit) {
    const std::string font = "gsave newpath /Times-Italic findfont latin1\n";
    // The grey branch for text is 0, where the shapes write the mean 0.833 for the same colour.
    const std::string colour =
        "systemdict /colorimage known\n {1.000 0.500 1.000 setrgbcolor}\n {0  setgray} ifelse\n";
    CurrentGraphicAttributes().textSize = 10;
    WritePostscriptText(Text(u"a)b\\c(\u00e9\u20ac\n"), IdentityTransform());
    EXPECT_EQ(Take(), font + "10.0000 scalefont setfont\n" + colour +
                          "(a\\)b\\\\c\\(\\351?\\012) stringwidth pop\n/xpos exch def\n100 200 "
                          "moveto\n(a\\)b\\\\c\\(\\351?\\012) show\nclosepath grestore\n");

    // Two lines, spacing 0.5 at size 10: a step of 15, the first line raised by it.
    SetTextSeparator(u'|');
    SetTextLineSpacing(0.5);
    // The first argument aligns horizontally: 2 centres by starting at 100 minus half the measured
    // width in xpos, and 3 below subtracts the whole width. The width is known only to the
    // interpreter, so the subtraction is written as PostScript.
    SetTextAlignment(2, 1);
    WritePostscriptText(Text(u"ab|c"), IdentityTransform());
    EXPECT_EQ(Take(), font + "10.0000 scalefont setfont\n" + colour +
                          "(ab) stringwidth pop\n/xpos exch def\n/xpos 100 xpos 2 div sub "
                          "def\nxpos 215 moveto\n(ab) show\n"
                          "(c) stringwidth pop\n/xpos exch def\n/xpos 100 xpos 2 div sub "
                          "def\nxpos 200 moveto\n(c) show\nclosepath grestore\n");
    // Spacing at most 0: step size - s * size, nothing raised.
    SetTextLineSpacing(-1);
    SetTextAlignment(3, 1);
    // A lone separator makes two empty lines, and both are still placed: the first at 200, the
    // second a step of 10 + 10 = 20 lower at 180.
    WritePostscriptText(Text(u"|"), IdentityTransform());
    const std::string twoLines = Take();
    EXPECT_NE(twoLines.find("/xpos 100 xpos sub def\nxpos 200 moveto\n"), std::string::npos);
    EXPECT_NE(twoLines.find("/xpos 100 xpos sub def\nxpos 180 moveto\n"), std::string::npos);

    // Vertical alignments 3 and 2 at size 9; font 65 is no entry and reads Times-Roman.
    SetTextSeparator(0);
    CurrentGraphicAttributes().textSize = 9;
    CurrentGraphicAttributes().textFont = 65;
    // Vertical alignment 3 lowers the text by half its size, with 4.5 cut to 4 before the
    // subtraction: 200 - 4 = 196. Alignment 2 lowers it by the full 9, to 191.
    SetTextAlignment(1, 3);
    WritePostscriptText(Text(u"x"), IdentityTransform());
    const std::string half = Take();
    // The 45 characters are the font line with its line feed and the first two characters of the
    // size.
    EXPECT_EQ(half.substr(0, 45), "gsave newpath /Times-Roman findfont latin1\n9.");
    EXPECT_NE(half.find("100 196 moveto"), std::string::npos);
    SetTextAlignment(1, 2);
    WritePostscriptText(Text(u"x"), IdentityTransform());
    EXPECT_NE(Take().find("100 191 moveto"), std::string::npos);
}

TEST_F(PostscriptPrimitivesTest, TextSizeAndFontNames) {
    // Precision 0 scales by the print window against the oldest window; a label in another
    // precision by the label zoom.
    Record* window = RecCreateNUMFEN(space_);
    RecSetInt(window, A_NUMFEN_NUM, 3);
    RecSetDouble(window, A_NUMFEN_C, -4);
    // Taking the print window out and putting it back moves it behind the new window, which
    // thereby counts as the oldest. Size 3 then scales by 2 / 4 to 1.5, with the sign of -4
    // dropped.
    RecRemoveMember(R_ESPACE_NUMFEN, space_, print_);
    RecInsertMember(R_ESPACE_NUMFEN, space_, print_);
    RecSetDouble(print_, A_NUMFEN_C, 2);
    CurrentGraphicAttributes().textSize = 3;
    WritePostscriptText(Text(u"t"), IdentityTransform());
    EXPECT_NE(Take().find("1.5000 scalefont"), std::string::npos);
    // The label is created without an owner, so the test deletes it itself.
    Record* label = RecCreateTEXTEGRAPH(nullptr);
    RecSetString(label, A_TEXTEGRAPH_VALTEXTE, u"L");
    CurrentGraphicAttributes().textPrecision = 2;
    WritePostscriptLabel(label, IdentityTransform());
    EXPECT_NE(Take().find("12.0000 scalefont"), std::string::npos);
    RecDeleteTEXTEGRAPH(label);
    RecDeleteNUMFEN(window);

    // Names that are no plain PostScript name are not written.
    ASSERT_TRUE(SetPostscriptFontName(5, u"Helvetica-Bold"));
    // The setter accepts this name and returns true; the check comes when PsFontName reads it,
    // which falls back to Times-Roman. Blanks and parentheses would end the name in the file, and
    // a slash would begin another one.
    ASSERT_TRUE(SetPostscriptFontName(6, u"Evil) show (x"));
    ASSERT_TRUE(SetPostscriptFontName(7, u"A/B"));
    EXPECT_EQ(PsFontName(0), "Times-Italic");
    EXPECT_EQ(PsFontName(5), "Helvetica-Bold");
    EXPECT_EQ(PsFontName(6), "Times-Roman");
    EXPECT_EQ(PsFontName(7), "Times-Roman");
    // Indexes past the table and below zero fall back in the same way as unusable names.
    EXPECT_EQ(PsFontName(65), "Times-Roman");
    EXPECT_EQ(PsFontName(-1), "Times-Roman");
}

TEST_F(PostscriptPrimitivesTest, NothingIsWrittenOutsideAFile) {
    // The buffer stays attached, so it is the missing space alone that keeps the writers silent.
    PostscriptDevice().space = nullptr;
    SetFillStyle(1);
    WritePostscriptPolygon(Shape(kItemPolygon, {{0, 0}, {1, 1}}), IdentityTransform());
    WritePostscriptText(Text(u"t"), IdentityTransform());
    EXPECT_EQ(out_, "");
}

TEST(PostscriptOutput, NumbersIgnoreTheLocaleAndStringsCannotEscape) {
    std::string out;
    // Each conversion takes the next value in turn. The tie 0.125 goes to 0.12, %% gives one
    // percent sign, and the unknown %q is copied as it stands without using up a value.
    PsFormat(out, "%d %.2f %.3f %.4f %s %% %q", {-7, 0.125, 2.0 / 3, 1e-5, "x"});
    EXPECT_EQ(out, "-7 0.12 0.667 0.0000 x % %q");
    out.clear();
    // Values PostScript could not read are replaced: NaN by 0, and a number beyond int by the
    // largest int.
    PsFormat(out, "%.2f %d", {std::nan(""), 1e300});
    EXPECT_EQ(out, "0.00 2147483647");
    EXPECT_EQ(PsStringBody(u"(\\)"), "\\(\\\\\\)");
    // Control characters and bytes from 0x7f up take exactly three octal digits, so a digit that
    // follows cannot be read as part of the escape.
    EXPECT_EQ(PsStringBody(u"\u0001\u007f\u00a0\u00ff"), "\\001\\177\\240\\377");
    // The second character is a surrogate pair of two UTF-16 units but gives only one question
    // mark.
    EXPECT_EQ(PsStringBody(u"\u0100\U0001F600z"), "??z");
    EXPECT_EQ(PsTrunc(-2.9), -2);
}

TEST(PostscriptColours, ComponentsAboveOneAreBytes) {
    // Values above 1 and up to 255 are divided by 255, so 51 becomes 0.2 and 1.5 becomes a very
    // dark 1.5 / 255. At 256 the rule stops and the value is stored unchanged.
    const struct {
        double in, stored;
    } cases[] = {{1, 1}, {0.5, 0.5}, {255, 1}, {51, 0.2}, {256, 256}, {1.5, 1.5 / 255}};
    for (const auto& c : cases) {
        SetPostscriptColor(200, c.in, 0, 0);
        // Starts outside the range of stored values, so a component that was never filled in would
        // show. Green and blue are not asked for, which null pointers allow.
        double r = -1;
        ASSERT_TRUE(GetPostscriptColor(200, &r, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(r, c.stored) << c.in;
    }
}

} // namespace
} // namespace vesk::testing
