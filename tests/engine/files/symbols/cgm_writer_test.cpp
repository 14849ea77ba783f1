// The CGM writer's text for every kind it writes, byte for byte: colour tables, point lists and
// their line breaks, quoting, enumerations out of range, subsymbols, contours and frames.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "display/colour_table.h"
#include "files/symbols/cgm_writer.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "graph/transform.h"
#include "store/constructors.h"
#include "symbol_file_support.h"

namespace vesk::testing {
namespace {

// Builds symbols straight in the store, without the drawing exports, so that a test can hold items
// and codes of its own choosing. Each test then compares the written file with literal text.
class CgmWriterTest : public DrawingTest {
  protected:
    // A null name leaves the name attribute unset, which is a different case for the writer from a
    // name that was set.
    static Record* Symbol(const char16_t* name) {
        Record* s = RecCreateFIGURINE();
        if (name != nullptr) RecSetString(s, A_FIGURINE_NOM, name);
        return s;
    }
    static void Shape(ItemPlace& place, int code, std::initializer_list<Point> points) {
        Record* shape = AddShapeItem(place, code);
        for (const Point& p : points)
            AppendShapePoint(shape, p.x, p.y);
    }
    // The library name gives the 'lib.CGM' of the BEGMF line, and x and y become the reference
    // point on the GDP -8 line. The file is closed before it is read back, so that all its text
    // has reached the disk.
    static std::string Write(std::vector<Record*> symbols, double x, double y) {
        TextFile* file = OpenTextFile(u"out.CGM", kTextFileWrite);
        EXPECT_NE(file, nullptr);
        WriteCgmFile(nullptr, symbols, u"lib", *file, x, y);
        EXPECT_TRUE(CloseTextFile(file));
        return ReadSymbolFile("out.CGM");
    }
};

// Adds the items in one long list and compares the whole file, so the expected lines stand in the
// order of the calls. An item that writes nothing shows up as the absence of a line; a new item
// needs its line at the matching place.
TEST_F(CgmWriterTest, EveryItemKindIsWrittenAsItsElement) {
    // Table entries follow first use in the items, not the colour numbers: colour 7 is used first
    // and gets index 0, colour 3 gets index 1. The fill colour 7 further down therefore reuses
    // index 0. The component 200.7 is written as 200, cut and not rounded.
    SetDeviceColor(7, u"", 10, 20, 30);
    SetDeviceColor(3, u"", 200.7, 0, 255);
    Record* s = Symbol(u"S");
    // The bounds are set by hand and are not those of the items. GDP -5 pairs them by axis: (-1,5)
    // for x, then (-2,4) for y.
    RecSetDouble(s, A_FIGURINE_XMIN, -1);
    RecSetDouble(s, A_FIGURINE_XMAX, 5);
    RecSetDouble(s, A_FIGURINE_YMIN, -2);
    RecSetDouble(s, A_FIGURINE_YMAX, 4);
    ItemPlace p = ItemPlaceAt(s, 0);
    AddItemAttribute(p, kItemLineType, 2, 0);
    AddItemAttribute(p, kItemLineWidth, 0, 1.5);
    AddItemAttribute(p, kItemLineColor, 7, 0);
    AddItemAttribute(p, kItemLineColor, 3, 0);
    AddItemAttribute(p, kItemFillColor, 7, 0);
    AddItemAttribute(p, kItemLineColor, -1, 0); // no colour: no table entry, written as it is
    // Colour 300 gets no table entry either and keeps its own number, so the table holds just two
    // triples.
    AddItemAttribute(p, kItemLineColor, 300, 0);
    // Six points are one more than a line of text takes here: the break comes after the fifth.
    Shape(p, kItemPolyline, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    Shape(p, kItemPolyline, {{9, 9}}); // one point: nothing
    Shape(p, kItemPolymarker, {{1, 1}, {-2.5, 3}});
    Shape(p, kItemPolygon, {{9, 9}, {8, 8}}); // two points: nothing
    Shape(p, kItemPolygon, {{0, 0}, {4, 0}, {0, 3}});
    AddTextItem(p, 1, 2, u"plain");
    // A text with an apostrophe is put between double quotes instead.
    AddTextItem(p, 1, 2, u"it's");
    // With both kinds of quote no single delimiter will do, so the text is split into three
    // pieces: say "it between apostrophes, 's between double quotes, and the last double quote
    // between apostrophes. The first two are marked NOTFINAL and the last FINAL.
    AddTextItem(p, 0, 0, u"say \"it's\"");
    AddTextItem(p, 0, 0, nullptr);
    AddRectangleItem(p, 0, 0, 2, 1);
    AddCircleItem(p, 1, 1, 2);
    // The two direction vectors are written multiplied by the radius: (1,0) and (0,1) with radius
    // 2 become (2,0) and (0,2). The closed arcs below do the same and add their closing kind, PIE
    // or CHORD.
    AddArcItem(p, 0, 0, 1, 0, 0, 1, 2);
    AddClosedArcItem(p, 0, 0, 1, 0, 0, 1, 2, kClosedArcPie);
    AddClosedArcItem(p, 0, 0, 1, 0, 0, 1, 2, 2036);
    AddItemAttribute(p, kItemMarkerType, 3, 0);
    AddItemAttribute(p, kItemMarkerSize, 0, 0.5);
    AddItemAttribute(p, kItemMarkerColor, 3, 0);
    AddItemAttribute(p, kItemTextFont, 2, 0);
    AddItemAttribute(p, kItemTextPrecision, 1, 0);
    // A precision of 9 is out of range and falls back to STRING.
    AddItemAttribute(p, kItemTextPrecision, 9, 0);
    AddItemAttribute(p, kItemTextExpansion, 0, 1.25);
    AddItemAttribute(p, kItemTextSpacing, 0, 0.1);
    AddItemAttribute(p, kItemTextColor, 7, 0);
    AddItemAttribute(p, kItemTextHeight, 0, 2.5);
    // The angle is written as two vectors, the second being the first turned a quarter turn
    // counterclockwise: a half pi gives (0,1) and (-1,0). The cosine is not exactly zero in
    // floating point, but five decimals print it as 0.00000.
    AddItemAttribute(p, kItemTextOrientation, 0, std::numbers::pi / 2);
    AddItemAttribute(p, kItemTextPath, 2, 0);
    // Path 7 is out of range and falls back to RIGHT, while 2 above gives UP.
    AddItemAttribute(p, kItemTextPath, 7, 0);
    AddItemAttribute(p, kItemTextAlignment, 3, 4);
    // One value lies above the range and one below it; each falls back on its own, to NORMHORIZ
    // and NORMVERT.
    AddItemAttribute(p, kItemTextAlignment, 9, -1);
    AddItemAttribute(p, kItemParagraph, ',', 1.5);
    AddItemAttribute(p, kItemParagraph, 0, 1.5); // no separator: nothing
    // The separator follows the quoting rule of texts: an apostrophe is written between double
    // quotes.
    AddItemAttribute(p, kItemParagraph, '\'', 1);
    AddItemAttribute(p, kItemFillStyle, 3, 0);
    // Style 12 is out of range and falls back to HOLLOW.
    AddItemAttribute(p, kItemFillStyle, 12, 0);
    AddItemAttribute(p, kItemHatchIndex, 4, 0);
    AddPortItem(p, kItemLabelPort, 1, 2);
    AddPortItem(p, kItemLinkPort, -1, 0);
    AddPortItem(p, kItemPolePort, 0, 0.125);
    // An instance name that differs from the symbol's is written in front of it, as 'inst:#66'.
    // When both are the same, as in the next call, the name stands once without a colon.
    ASSERT_NE(AddSubsymbolItem(p, u"inst", u"#66", 1, 2, 2.0, 90.0), nullptr);
    ASSERT_NE(AddSubsymbolItem(p, u"#66", u"#66", 0, 0, 1.0, 0.0), nullptr);
    // A subsymbol of the default symbol is never written.
    RecSetString(RecCreateSOUSFIG(GetEngineDefaultSymbol(), InsertItem(p, kItemSubsymbol)),
                 A_SOUSFIG_NOM, u"NULL");
    InsertItem(p, 907); // a kind without a record

    EXPECT_EQ(
        Write({s}, 0.5, -0.25),
        "BEGMF 'lib.CGM';\n"
        "MFVERSION 1 ;\n"
        "BEGPIC 'S';\n"
        "BEGPICBODY;\n"
        "COLRTABLE 0 \n\t10, 20, 30\n\t200, 0, 255;\n"
        "GDP -8 (0.50000,-0.25000) ' Reference Point' ;\n"
        "GDP -5 (-1.00000,5.00000) (-2.00000,4.00000)  'Bounding Box' ;\n"
        "LINETYPE 2 ;\n"
        "LINEWIDTH 1.50000 ;\n"
        "LINECOLR 0 ;\n"
        "LINECOLR 1 ;\n"
        "FILLCOLR 0 ;\n"
        "LINECOLR -1 ;\n"
        "LINECOLR 300 ;\n"
        "LINE (0.00000,0.00000)  (1.00000,0.00000)  (2.00000,0.00000)  (3.00000,0.00000) "
        " (4.00000,0.00000) \n  (5.00000,0.00000) ;\n"
        "MARKER  (1.00000,1.00000)   (-2.50000,3.00000) ;\n"
        "POLYGON  (0.00000,0.00000)   (4.00000,0.00000)   (0.00000,3.00000) ;\n"
        "TEXT  (1.00000,2.00000)   FINAL 'plain' ;\n"
        "TEXT  (1.00000,2.00000)   FINAL \"it's\" ;\n"
        "TEXT  (0.00000,0.00000)   NOTFINAL 'say \"it' ;\n"
        "APNDTEXT NOTFINAL \"'s\" ;\n"
        "APNDTEXT FINAL '\"' ;\n"
        "TEXT  (0.00000,0.00000)   FINAL '' ;\n"
        "RECT (0.00000,0.00000)  (2.00000,1.00000) ;\n"
        "CIRCLE (1.00000,1.00000)  2.00000 ;\n"
        "ARCCTR (0.00000,0.00000) (2.00000,0.00000) (0.00000,2.00000)  2.00000 ;\n"
        "ARCCTRCLOSE (0.00000,0.00000) (2.00000,0.00000) (0.00000,2.00000)  2.00000  PIE ;\n"
        "ARCCTRCLOSE (0.00000,0.00000) (2.00000,0.00000) (0.00000,2.00000)  2.00000  CHORD ;\n"
        "MARKERTYPE 3 ;\n"
        "MARKERSIZE 0.50000 ;\n"
        "MARKERCOLR 1 ;\n"
        "TEXTFONTINDEX 2 ;\n"
        "TEXTPREC CHAR;\n"
        "TEXTPREC STRING;\n"
        "CHAREXPAN 1.25000 ;\n"
        "CHARSPACE 0.10000 ;\n"
        "TEXTCOLR 0 ;\n"
        "CHARHEIGHT 2.50000 ;\n"
        "CHARORI  0.00000  1.00000  -1.00000  0.00000;\n"
        "TEXTPATH UP;\n"
        "TEXTPATH RIGHT;\n"
        "TEXTALIGN RIGHT BASE 0.00000  0.00000 ;\n"
        "TEXTALIGN NORMHORIZ  NORMVERT  0.00000  0.00000 ;\n"
        "GDP -11 1.50000 ',' ;\n"
        "GDP -11 1.00000 \"'\" ;\n"
        "INTSTYLE HATCH;\n"
        "INTSTYLE HOLLOW;\n"
        "HATCHINDEX 4 ;\n"
        "GDP -1  (1.00000,2.00000)  'Label Port' ;\n"
        "GDP -2  (-1.00000,0.00000)  'Link Port' ;\n"
        "GDP -6  (0.00000,0.12500)  'Pole Port' ;\n"
        "GDP -10  (1.00000,2.00000)  (2.00000,90.00000)  'inst:#66' ;\n"
        "GDP -10  (0.00000,0.00000)  (1.00000,0.00000)  '#66' ;\n"
        "ENDPIC;\n"
        "ENDMF;\n");
}

// Covers the boundary and frame elements, which are written between the reference point and the
// bounding box. The three symbols share one BEGMF and ENDMF, and each gets a picture of its own in
// the order of the vector.
TEST_F(CgmWriterTest, ContoursAndFramesOneSymbolAPictureInListOrder) {
    Record* polygonal = Symbol(u"B");
    Record* contour = RecCreateCTPG(polygonal);
    for (int i = 0; i < 6; ++i)
        AppendShapePoint(contour, i, 0);
    Record* frame = RecCreateCADRE(polygonal);
    RecSetInt(frame, A_CADRE_FORME, 1236);
    // Seven points take 14 doubles, x and y in turn. The loop sets the x values alone, and calloc
    // supplies the zero y values. The array is handed to the record and is not freed here. In the
    // text the frame breaks after its first and sixth points, where the contour breaks after its
    // fifth.
    RecSetInt(frame, A_CADRE_NBPOINTS, 7);
    auto* xy = static_cast<double*>(std::calloc(14, sizeof(double)));
    for (int i = 0; i < 7; ++i)
        xy[2 * i] = i;
    RecSetPointer(frame, A_CADRE_TABPOINTS, xy);

    Record* round = Symbol(nullptr); // no name: an empty picture name
    Record* circle = RecCreateCTCL(round);
    // The other circle coordinates keep their initial zeros, which gives the points (0,0) and
    // (1,0) on the GDP -4 line.
    RecSetDouble(circle, A_CTCL_X2, 1);
    Record* ellipse = RecCreateCADRE(round);
    RecSetInt(ellipse, A_CADRE_FORME, 1237);
    RecSetInt(ellipse, A_CADRE_NBPOINTS, 64);
    // The 64 points fill the first 128 doubles and four more follow them, hence 132. The writer
    // uses those four: centre (1,2) with half-axes 3 and 4 gives the axis ends (1+3,2) = (4,2) and
    // (1,2+4) = (1,6). The zero points before them do not appear in the text.
    auto* ring = static_cast<double*>(std::calloc(132, sizeof(double)));
    const double tail[] = {1, 2, 3, 4}; // the centre, then the half-axes
    std::copy(std::begin(tail), std::end(tail), ring + 128);
    RecSetPointer(ellipse, A_CADRE_TABPOINTS, ring);

    Record* plain = Symbol(u"C"); // no colour item: no colour table
    ItemPlace p = ItemPlaceAt(plain, 0);
    AddItemAttribute(p, kItemLineType, 1, 0);

    // No symbol here has bounds set and Write gets the origin, so these two lines are the same in
    // all three pictures.
    const std::string head = "GDP -8 (0.00000,0.00000) ' Reference Point' ;\n";
    const std::string box = "GDP -5 (0.00000,0.00000) (0.00000,0.00000)  'Bounding Box' ;\n";
    EXPECT_EQ(Write({polygonal, round, plain}, 0, 0),
              "BEGMF 'lib.CGM';\nMFVERSION 1 ;\n"
              "BEGPIC 'B';\nBEGPICBODY;\n" +
                  head +
                  "GDP -3  (0.00000,0.00000)  (1.00000,0.00000)  (2.00000,0.00000) "
                  " (3.00000,0.00000)  (4.00000,0.00000) \n  (5.00000,0.00000) "
                  "'Polygonal Boundary' ;\n"
                  "GDP -12  (0.00000,0.00000) \n  (1.00000,0.00000)  (2.00000,0.00000) "
                  " (3.00000,0.00000)  (4.00000,0.00000)  (5.00000,0.00000) \n "
                  " (6.00000,0.00000)  'Polygonal Frame' ;\n" +
                  box + "ENDPIC;\n" + "BEGPIC '';\nBEGPICBODY;\n" + head +
                  "GDP -4  (0.00000,0.00000)  (1.00000,0.00000)  'Circle Boundary' ;\n"
                  "GDP -13  (1.00000,2.00000)  (4.00000,2.00000)  (1.00000,6.00000) "
                  " 'Elliptical Frame' ;\n" +
                  box + "ENDPIC;\n" + "BEGPIC 'C';\nBEGPICBODY;\n" + head + box +
                  "LINETYPE 1 ;\nENDPIC;\nENDMF;\n");
}

TEST_F(CgmWriterTest, NumbersAreWrittenWithAPointUnderAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // A setlocale call that fails leaves the locale as it was, so the skip has nothing to put
    // back.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    Record* s = Symbol(u"L");
    ItemPlace p = ItemPlaceAt(s, 0);
    AddItemAttribute(p, kItemLineWidth, 0, 0.5);
    // The file must be written while the comma locale is active. The locale belongs to the whole
    // process, so it is put back straight afterwards, before the checks and for the tests that
    // follow.
    const std::string text = Write({s}, 1.5, 0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(text.find("GDP -8 (1.50000,0.00000)"), std::string::npos) << text;
    EXPECT_NE(text.find("LINEWIDTH 0.50000 ;"), std::string::npos) << text;
}

} // namespace
} // namespace vesk::testing
