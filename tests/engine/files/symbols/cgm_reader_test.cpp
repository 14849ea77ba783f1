/*
 * Parses CGM texts held in strings and checks the symbols they build. Most tests wrap a few
 * elements into a picture, then look at the item codes in order, at the attributes of the record
 * behind each item, and at the points, box, contour or frame. Others run the parser on a whole
 * text, to check its result code, the error line, or what it does with a symbol handed in by the
 * caller. Expected coordinates are those after the reader has subtracted its reference point,
 * where one is given.
 */
#include <cmath>
#include <numbers>

#include "cgm_support.h"
#include "display/colour_table.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;

const std::string kLine = "LINE (0,0) (10,0);";

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// With neither a bounding box nor an extent in the text, the box is taken from the points: x from
// 0 to 10, y from 0 to 0, in the order xmin, xmax, ymin, ymax.
TEST_F(CgmTest, APictureBuildsOneNamedSymbolWithItsBox) {
    Record* s = Picture(kLine);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(FindSymbolByName(u"S"), s);
    EXPECT_THAT(Codes(s), ElementsAre(513));
    EXPECT_THAT(Points(Items(s)[0]), ElementsAre(XY{0, 0}, XY{10, 0}));
    EXPECT_THAT(Box(s), ElementsAre(0, 10, 0, 0));
}

// The reference point is subtracted: (0,0) becomes (-5,-5) and (10,0) becomes (5,-5).
TEST_F(CgmTest, TheReferencePointMovesEveryStoredCoordinate) {
    Record* s = Picture("GDP -8 (5,5) ' Reference Point' ;\n" + kLine);
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Points(Items(s)[0]), ElementsAre(XY{-5, -5}, XY{5, -5}));
}

// Whole texts the reader accepts or refuses.
TEST_F(CgmTest, TokensAndSeparators) {
    struct Case {
        const char* what;
        std::string cgm;
        int result;
    };
    const std::string head = "BEGMF; BEGPIC 'S'; BEGPICBODY;\n";
    const std::string tail = "\nENDPIC; ENDMF;";
    const std::string longWord(201, 'A');
    // A result of 0 means accepted and 1 refused. The cases come in near pairs that mark a rule's
    // edge: a blank may follow LINETYPE but a comma may not, ")(" needs something between, and an
    // exponent needs a decimal point, so 1.E5 passes and 1E5 fails. Long numbers are judged by
    // length and by range: 309 digits still fit a double, while 450 digits or 1.e999 do not. The
    // cell array asks for 100000 times 100000 colours and supplies three.
    const Case cases[] = {
        {"lower case, underscores, dollars, comments",
         "beg_mf % a comment %; Beg$Pic 'S' ; begpicbody ;\n li_ne %x% (0,0) (1,1);\nend_pic;"
         " endmf ; % trailing comment %\n",
         0},
        {"blank after a b keyword", head + "LINETYPE 1;" + tail, 0},
        {"comma straight after a b keyword", head + "LINETYPE,1;" + tail, 1},
        {"points without separator", head + "LINE (0,0)(1,1);" + tail, 1},
        {"points with blanks", head + "LINE (0,0) (1,1);" + tail, 0},
        {"bare points with commas", head + "LINE 0,0,1,1;" + tail, 0},
        {"blanks inside parentheses", head + "LINE ( 0 0 ) , ( 1.5 , 2 );" + tail, 0},
        {"slash terminators", "BEGMF/ BEGPIC 'S'/ BEGPICBODY/ LINE 0,0 1,1/ ENDPIC/ ENDMF/", 0},
        {"exponent after a point", head + "LINE 1.E5,0 0,0;" + tail, 0},
        {"exponent without a point", head + "LINE 1E5,0 0,0;" + tail, 1},
        {"text after ENDMF", head + kLine + tail + " LINE", 1},
        {"empty file", "", 1},
        {"no picture", "BEGMF 'x'; MFVERSION 1; MFELEMLIST 'DRAWINGPLUS'; ENDMF;", 0},
        {"missing terminator", head + kLine + "\nENDPIC ENDMF;", 1},
        {"unknown keyword", head + "SPLINE 0,0;" + tail, 1},
        {"stray character", head + "LINE 0,0 1,1 #;" + tail, 1},
        {"unterminated string", "BEGMF; BEGPIC 'S; BEGPICBODY; ENDPIC; ENDMF;", 1},
        {"unterminated comment", head + "% LINE 0,0 1,1;" + tail, 1},
        {"over-long keyword", head + longWord + ";" + tail, 1},
        {"over-long number", head + "LINE " + std::string(450, '1') + ",0 0,0;" + tail, 1},
        // The widest double the writer can write, in its fixed notation.
        {"a 309-digit number", head + "LINE -1" + std::string(308, '0') + ".00000,0 0,0;" + tail,
         0},
        {"number past a double", head + "LINE 1.e999,0 0,0;" + tail, 1},
        {"cell counts the colours cannot fill",
         head + "CELLARRAY 0,0 1,1 1,0 100000 100000 8 1 2 3;" + tail, 1},
        {"one point for a line", head + "LINE 0,0;" + tail, 1},
        {"line before any picture", "BEGMF; LINE 0,0 1,1; ENDMF;", 1},
        {"truncated", head + "LINE 0,0 1,", 1},
        {"defaults block", "BEGMF; BEGMFDEFAULTS; LINECOLR 3; ENDMFDEFAULTS; ENDMF;", 0},
        // Lists grow past the fixed capacities of older readers.
        {"6000 points", head + "LINE 0,0" + Repeat(" 1,1", 6000) + ";" + tail, 0},
        {"a 5000-character text", head + "TEXT 0,0 FINAL '" + std::string(5000, 't') + "';" + tail,
         0},
        {"a 60-digit number", head + "LINE " + std::string(60, '1') + ".5,0 0,0;" + tail, 0},
    };
    for (const Case& c : cases) {
        // A new read state for each case, so that a refused text cannot affect the line count or
        // symbol of the next.
        CgmRead read;
        EXPECT_EQ(Parse(c.cgm, read), c.result) << c.what;
    }
}

TEST_F(CgmTest, ARefusedFileReportsOneLineWithItsLineNumber) {
    CgmRead read;
    FErrorCode = 0;
    EXPECT_EQ(Parse("BEGMF;\nBEGPIC 'S';\nBEGPICBODY;\n" + kLine + "\nENDPIC\nENDMF;", read), 1);
    EXPECT_EQ(FErrorCode, 99);
    EXPECT_EQ(read.line, 6);
    const std::string log = ErrorFile();
    EXPECT_NE(log.find("CGM syntax error in line 6 at identifier 'ENDMF;'"), std::string::npos)
        << log;
    // The first and last occurrence coincide, so the message was written exactly once.
    EXPECT_EQ(log.find("CGM syntax error"), log.rfind("CGM syntax error"));
    // What was read before the error stays.
    ASSERT_NE(read.symbol, nullptr);
    EXPECT_THAT(Codes(read.symbol), ElementsAre(513));
}

// A CLOSE flag ends a part and its first point is added again: 3 + 1 and 3 + 1 make the 8 points.
// INVIS on 6,5 does not remove that point.
TEST_F(CgmTest, PolygonSetRepeatsTheFirstPointOfEachClosedPart) {
    Record* s = Picture("POLYGONSET 0,0 VIS 1,0 VIS 0,1 CLOSEVIS 5,5 VIS 6,5 INVIS 5,6 CLOSEVIS;");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Points(Items(s)[0]), ElementsAre(XY{0, 0}, XY{1, 0}, XY{0, 1}, XY{0, 0}, XY{5, 5},
                                                 XY{6, 5}, XY{5, 6}, XY{5, 5}));
    EXPECT_EQ(RecGetInt(Part(Items(s)[0]), A_POLYGONE_NBPOINT), 8);
}

// The same word gets a value that depends on its element: RIGHT is 0 as a text path but 3 as a
// horizontal alignment. The second pair of CHARORI, 1 0, is not stored as it stands: it comes out
// as 0 and -1.
TEST_F(CgmTest, EnumeratedAttributesStoreTheirValues) {
    Record* s =
        Picture("TEXTPATH RIGHT; TEXTALIGN RIGHT BASE 0 0.5; INTSTYLE HATCH; TEXTPREC STROKE;"
                "CHARORI 0 1 1 0;");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Codes(s), ElementsAre(657, 658, 662, 651, 656));
    const auto items = Items(s);
    EXPECT_EQ(RecGetInt(Part(items[0]), A_TEXTEPATH_N), 0);
    EXPECT_EQ(RecGetInt(Part(items[1]), A_TEXTEALIGN_H), 3);
    EXPECT_EQ(RecGetInt(Part(items[1]), A_TEXTEALIGN_V), 4);
    EXPECT_EQ(RecGetDouble(Part(items[1]), A_TEXTEALIGN_Y), 0.5);
    EXPECT_EQ(RecGetInt(Part(items[2]), A_PGINTSTYLE_N), 3);
    EXPECT_EQ(RecGetInt(Part(items[3]), A_TEXTEPREC_N), 2);
    EXPECT_EQ(RecGetDouble(Part(items[4]), A_TEXTEORIENT_X2), 0.0);
    EXPECT_EQ(RecGetDouble(Part(items[4]), A_TEXTEORIENT_Y2), -1.0);
}

TEST_F(CgmTest, ColourIndexesGoThroughTheTableWhenThereIsOne) {
    // The indexes are asked from the palette rather than written as numbers, so the test does not
    // depend on where red and blue stand in it.
    const int red = FindColorIndex(u"", 255, 0, 0);
    const int blue = FindColorIndex(u"", 0, 0, 255);
    Record* s =
        Picture("COLRTABLE 0\n\t255, 0, 0\n\t0, 0, 255;\nLINECOLR 0; FILLCOLR 1; TEXTCOLR 9;");
    ASSERT_NE(s, nullptr);
    const auto items = Items(s);
    EXPECT_EQ(RecGetInt(Part(items[0]), A_PLCOLOR_N), red);
    EXPECT_EQ(RecGetInt(Part(items[1]), A_PGFILLCOLOR_N), blue);
    EXPECT_EQ(RecGetInt(Part(items[2]), A_TEXTECOLOR_N), 9) << "outside the table: used directly";
    // The second text has no colour table, so 0 stays 0. The table of the picture before must not
    // carry over.
    Record* plain = Picture("LINECOLR 0;", "T");
    EXPECT_EQ(RecGetInt(Part(Items(plain)[0]), A_PLCOLOR_N), 0);
}

// The row from (0,0) to (2,0) is split in 2 cells of width 1, so the second one spans x from 1 to
// 2. The 8 before the list is not a colour: the cells get 5 and 6.
TEST_F(CgmTest, CellsGetTheirFillColourBeforeTheirPolygon) {
    Record* s = Picture("CELLARRAY 0,0 2,1 2,0 2 1 8 (5 6);");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Codes(s), ElementsAre(663, 519, 663, 519));
    const auto items = Items(s);
    EXPECT_EQ(RecGetInt(Part(items[0]), A_PGFILLCOLOR_N), 5);
    EXPECT_EQ(RecGetInt(Part(items[2]), A_PGFILLCOLOR_N), 6);
    EXPECT_THAT(Points(items[3]), ElementsAre(XY{1, 0}, XY{2, 0}, XY{2, 1}, XY{1, 1}));
}

// While the edge is visible, a polygon is followed by line type, width and colour items and a
// closed polyline of 4 points. After EDGEVIS OFF the polygon stands alone. INCRPOLYGON gives steps
// from the point before, so -1,1 after (1,0) lands on (0,1).
TEST_F(CgmTest, AVisibleEdgeFollowsItsPolygon) {
    Record* s = Picture("EDGEVIS ON; EDGETYPE 2; EDGEWIDTH 1.5; EDGECOLR 4;"
                        "POLYGON 0,0 1,0 0,1; EDGEVIS OFF; INCRPOLYGON 0,0 1,0 -1,1;");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Codes(s), ElementsAre(519, 642, 643, 644, 513, 519));
    const auto items = Items(s);
    EXPECT_EQ(RecGetInt(Part(items[1]), A_PLTYPE_N), 2);
    EXPECT_EQ(RecGetDouble(Part(items[2]), A_PLWIDTH_R), 1.5);
    EXPECT_EQ(RecGetInt(Part(items[3]), A_PLCOLOR_N), 4);
    EXPECT_THAT(Points(items[4]), ElementsAre(XY{0, 0}, XY{1, 0}, XY{0, 1}, XY{0, 0}));
    EXPECT_THAT(Points(items[5]), ElementsAre(XY{0, 0}, XY{1, 0}, XY{0, 1}));
}

// A NOTFINAL text is held back until its FINAL part arrives, so the colour set in between is
// stored ahead of the joined text, which keeps the position of the first part. Double quotes let
// the second part contain an apostrophe. The restricted text becomes an ordinary text item.
TEST_F(CgmTest, TextPartsJoinAfterTheirAttributes) {
    Record* s = Picture("TEXT (1,2) NOTFINAL 'ab'; TEXTCOLR 3; APNDTEXT FINAL \"c'd\";"
                        "RESTRTEXT 5 5 (0,0) FINAL 'x';");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Codes(s), ElementsAre(654, 516, 516));
    Record* text = Part(Items(s)[1]);
    EXPECT_EQ(std::u16string(RecGetString(text, A_TEXTE_MEMO)), u"abc'd");
    EXPECT_EQ(RecGetDouble(text, A_TEXTE_X), 1.0);
    EXPECT_EQ(RecGetDouble(text, A_TEXTE_Y), 2.0);
}

// In 'a:b' the part before the colon names the instance and the part after it the symbol. The
// place (1,2) is moved by the reference point to (0,1), while the factor and angle are not. Only
// symbols the parser had to create are listed as new, and a second reference to 'b' finds the
// first one.
TEST_F(CgmTest, ASubsymbolReferenceNamesItsItemAndFindsOrCreatesItsSymbol) {
    CgmRead read;
    ASSERT_EQ(Parse("BEGMF; BEGPIC 'S'; BEGPICBODY; GDP -8 (1,1) 'r';"
                    "GDP -10 (1,2) (2,90) 'a:b'; GDP -10 (0,0) (1,0) 'b';"
                    "GDP -10 (0,0) (1,0) '#65'; ENDPIC; ENDMF;",
                    read),
              0);
    Record* b = FindSymbolByName(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_THAT(read.newSubsymbols, ElementsAre(b)) << "b once, #65 already in memory";
    const auto items = Items(read.symbol);
    ASSERT_EQ(items.size(), 3u);
    Record* sub = Part(items[0]);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, sub), b);
    EXPECT_EQ(std::u16string(RecGetString(sub, A_SOUSFIG_NOM)), u"a");
    EXPECT_EQ(RecGetDouble(sub, A_SOUSFIG_XACCRO), 0.0);
    EXPECT_EQ(RecGetDouble(sub, A_SOUSFIG_YACCRO), 1.0);
    // Factor 2 at 90 degrees gives 2·cos(1.5708), about -7.3e-6 rather than zero, hence the wide
    // tolerance here.
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_RO), 0.0, 1e-4);
    EXPECT_NEAR(RecGetDouble(sub, A_SOUSFIG_TETA), 2.0, 1e-8);
    // 3.1416/180 per degree, not pi/180: stored files rely on it.
    EXPECT_NE(RecGetDouble(sub, A_SOUSFIG_RO), 2.0 * std::cos(std::numbers::pi / 2));
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, Part(items[2])), FindSymbolByName(u"#65"));
}

// The two pairs hold the x range and the y range, not two corners. In the first picture x runs
// from 1 to 1, so that box is ignored and the line's own box stays. In the second the given box
// wins although the line reaches x = 10.
TEST_F(CgmTest, BoundingBoxAndExtent) {
    Record* s = Picture("GDP -5 (1,1) (0,4) 'Bounding Box';" + kLine);
    EXPECT_THAT(Box(s), ElementsAre(0, 10, 0, 0)) << "xmin = xmax changes nothing";
    s = Picture("GDP -5 (-1,1) (-2,2) 'Bounding Box';" + kLine, "T");
    EXPECT_THAT(Box(s), ElementsAre(-1, 1, -2, 2));
    CgmRead read;
    ASSERT_EQ(Parse("BEGMF; BEGPIC 'U'; VDCEXT (0,0) (4,2); BEGPICBODY;" + kLine + "ENDPIC; ENDMF;",
                    read),
              0);
    // The extent's centre (2,1) acts as the reference point: the box becomes symmetric around zero
    // and the line's start moves to (-2,-1). Its end at x = 8 lies outside the box, which is
    // allowed.
    EXPECT_THAT(Box(read.symbol), ElementsAre(-2, 2, -1, 1));
    EXPECT_THAT(Points(Items(read.symbol)[0]), ElementsAre(XY{-2, -1}, XY{8, -1}));
}

// An open arc is cut into 64 steps and keeps both ends, giving 65 points. A full ellipse has 64,
// since its first point is not repeated, and point 16 is a quarter turn. Closing as a PIE adds one
// point to the arc's 65.
TEST_F(CgmTest, EllipticArcRunsFromStartToEndDirection) {
    Record* s = Picture("ELLIPARC (0,0) (1,0) (0,1) (1,0) (0,1); ELLIPSE (0,0) (2,0) (0,1);"
                        "ELLIPARCCLOSE (0,0) (1,0) (0,1) (1,0) (0,1) PIE;");
    ASSERT_NE(s, nullptr);
    const auto items = Items(s);
    const auto arc = Points(items[0]);
    ASSERT_EQ(arc.size(), 65u);
    EXPECT_EQ(arc.front(), (XY{1, 0}));
    EXPECT_EQ(arc.back(), (XY{0, 1}));
    const auto ellipse = Points(items[1]);
    ASSERT_EQ(ellipse.size(), 64u);
    EXPECT_EQ(ellipse[16], (XY{0, 1}));
    EXPECT_EQ(Points(items[2]).size(), 66u);
}

TEST_F(CgmTest, ThreePointArcPassesThroughItsMiddlePointInAnyOrder) {
    for (const char* points : {"(1,0) (0,1) (-1,0)", "(-1,0) (0,1) (1,0)"}) {
        // The point list doubles as the picture name, so that each order builds a symbol of its
        // own.
        Record* s = Picture(std::string("ARC3PT ") + points + ";", points);
        ASSERT_NE(s, nullptr);
        Record* arc = Part(Items(s)[0]);
        EXPECT_NEAR(RecGetDouble(arc, A_ARCCERCLE_XC), 0, 1e-12);
        EXPECT_NEAR(RecGetDouble(arc, A_ARCCERCLE_YC), 0, 1e-12);
        EXPECT_NEAR(RecGetDouble(arc, A_ARCCERCLE_R), 1, 1e-12);
        // Counter-clockwise from start to end: from (1,0) to (-1,0) over the top.
        EXPECT_NEAR(RecGetDouble(arc, A_ARCCERCLE_X1), 1, 1e-12) << points;
        EXPECT_NEAR(RecGetDouble(arc, A_ARCCERCLE_X2), -1, 1e-12) << points;
    }
}

// Ports and the paragraph become items in file order. The contour and the frame hang on the symbol
// itself and so are absent from the codes. The unknown primitive -99 is skipped without an error.
TEST_F(CgmTest, PortsContoursFramesAndParagraphs) {
    Record* s = Picture(
        "GDP -1 (1,0) 'Label Port'; GDP -2 (2,0) 'Link Port'; GDP -6 (3,0) 'Pole Port';"
        "GDP -3 (0,0) (1,0) (1,1) 'Polygonal Boundary'; GDP -11 1.5 ';';"
        "GDP -4 (0,0) (1,1) 'Circle Boundary'; GDP -13 (0,0) (2,0) (0,1) 'Elliptical Frame';"
        "GDP -99 (0,0) 'unknown';");
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(Codes(s), ElementsAre(901, 902, 906, 659));
    EXPECT_EQ(RecGetInt(Part(Items(s)[3]), A_PARAGRAPH_SEP), u';');
    EXPECT_EQ(RecGetDouble(Part(Items(s)[3]), A_PARAGRAPH_SPACE), 1.5);
    // One contour slot: the circle replaced the polygon.
    Record* circle = RecFirstMember(R_FIGURINE_CTCL, s);
    ASSERT_TRUE(IsRecordOfType(T_CTCL, circle));
    const std::size_t live = Live();
    ASSERT_NE(Picture("GDP -3 (0,0) (1,0) (1,1) 'p'; GDP -3 (0,0) (1,0) (1,1) 'p';", "T"), nullptr);
    // The new records are the symbol, one contour and its three points. A first polygon left
    // behind would add four more.
    EXPECT_EQ(Live(), live + 1 + 1 + 3) << "the second polygon replaced the first";
    EXPECT_EQ(RecGetDouble(circle, A_CTCL_X2), 1.0);
    Record* frame = RecFirstMember(R_FIGURINE_CADRE, s);
    // For an empty set the owner itself comes back as first member, so a missing frame shows up as
    // the symbol and not as null.
    ASSERT_NE(frame, s);
    EXPECT_EQ(RecGetInt(frame, A_CADRE_FORME), 1237);
    EXPECT_EQ(RecGetInt(frame, A_CADRE_NBPOINTS), 64);
    const auto* table = static_cast<const double*>(RecGetPointer(frame, A_CADRE_TABPOINTS));
    // The 64 outline points fill entries 0 to 127, the centre 128 and 129, and the half axes 130
    // and 131, here 2 and 1.
    EXPECT_EQ(table[130], 2.0);
    EXPECT_EQ(table[131], 1.0);
}

// When the caller supplies the symbol, the names in the text are not used: both pictures add their
// items to it in turn, and no symbol 'a' comes into being.
TEST_F(CgmTest, EveryPictureOfAGivenSymbolGoesIntoIt) {
    Record* given = CreateNamedSymbol(u"given");
    CgmRead read;
    read.symbol = given;
    ASSERT_EQ(Parse("BEGMF; BEGPIC 'a'; BEGPICBODY; LINE 0,0 1,1; ENDPIC;"
                    "BEGPIC 'b'; BEGPICBODY; MARKER 0,0; ENDPIC; ENDMF;",
                    read),
              0);
    EXPECT_EQ(read.symbol, given);
    EXPECT_THAT(Codes(given), ElementsAre(513, 515));
    EXPECT_EQ(FindSymbolByName(u"a"), nullptr);
}

} // namespace
} // namespace vesk::testing
