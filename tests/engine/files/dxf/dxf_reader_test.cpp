/*
 * Feeds small DXF texts to ReadDxfFile and compares the items of the resulting symbol with
 * expected words. Dxf and Line build the text, Read stores it and runs the reader on a new symbol,
 * and Words lists the items in file order. Items for colour, height, orientation and style stand
 * in the same list as the shapes, so the expected lists check their order as well. Each Read gets
 * its own symbol, but the engine stays open for the whole test, so block symbols made by one Read
 * are still there in the next.
 */
#include "dxf_support.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Its group 0 also closes the entity before it; without this ending the last entity of a text
// would not be read.
const std::string kEnd = Dxf({{0, "EOF"}});

// The extra pairs go after the keyword and before the coordinates, so a colour or layer given
// there belongs to this line. Without extra pairs the text is ten lines long, which the syntax
// error test counts on.
std::string Line(double x1, double y1, double x2, double y2, const std::string& extra = "") {
    return Dxf({{0, "LINE"}}) + extra +
           Dxf({{10, std::to_string(x1)},
                {20, std::to_string(y1)},
                {11, std::to_string(x2)},
                {21, std::to_string(y2)}});
}

TEST_F(DxfTest, LinesTakeAColourItemOnlyWhenTheColourChanges) {
    // Colours 1 and 10 are both red, so the second line adds no colour item although its number
    // differs; the third turns green and adds one.
    Record* s = Read(Line(0, 0, 10, 5, Dxf({{62, "1"}})) + Line(1, 1, 2, 2, Dxf({{62, "10"}})) +
                     Line(3, 3, 4, 4, Dxf({{62, "3"}})) + kEnd);
    const std::string red = std::to_string(Palette(255, 0, 0));
    const std::string green = std::to_string(Palette(0, 255, 0));
    EXPECT_THAT(Words(s), ElementsAre("line " + red, "512 0,0 10,5", "512 1,1 2,2", "line " + green,
                                      "512 3,3 4,4"));
}

TEST_F(DxfTest, APolylineIsOneItemOfItsVertices) {
    // The colour given on a vertex stays for the polyline's end.
    Record* s = Read(Dxf({{0, "POLYLINE"},
                          {10, "0"},
                          {20, "0"},
                          {0, "VERTEX"},
                          {10, "1"},
                          {20, "2"},
                          {0, "VERTEX"},
                          {62, "5"},
                          {10, "3"},
                          {20, "4"},
                          {0, "VERTEX"},
                          {10, "5"},
                          {20, "6"},
                          {0, "SEQEND"}}) +
                     kEnd);
    // The point 0,0 given on the POLYLINE itself is not among the points; only the three vertices
    // count. Blue comes from the second vertex and applies to the whole item.
    EXPECT_THAT(Words(s),
                ElementsAre("line " + std::to_string(Palette(0, 0, 255)), "512 1,2 3,4 5,6"));
}

// Where an entity's colour comes from: its number through the table, else its layer.
TEST_F(DxfTest, EntityColours) {
    struct Case {
        const char* what;
        std::string entity;
        int red, green, blue;
    };
    // Walls is listed twice, with 5 (blue) before 1 (red), to show that the first entry counts.
    // Off has a negative number, and its lines come out black rather than being left out.
    const std::string layers = Dxf({{0, "LAYER"},
                                    {2, "Walls"},
                                    {62, "5"},
                                    {0, "LAYER"},
                                    {2, "Walls"},
                                    {62, "1"},
                                    {0, "LAYER"},
                                    {2, "Off"},
                                    {62, "-3"}});
    const Case cases[] = {
        {"by layer number 256", Dxf({{62, "256"}}), 0, 0, 0},
        {"a folded number", Dxf({{62, "242"}}), 128, 0, 0},
        {"number over layer", Dxf({{8, "Walls"}, {62, "2"}}), 255, 255, 0},
        {"the first layer entry of a name", Dxf({{8, "Walls"}}), 0, 0, 255},
        {"a switched-off layer", Dxf({{8, "Off"}}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record* s = Read(layers + Line(0, 0, 1, 1, c.entity) + kEnd);
        EXPECT_THAT(Words(s), ElementsAre("line " + std::to_string(Palette(c.red, c.green, c.blue)),
                                          "512 0,0 1,1"));
    }
    // A layer not in the table gives palette index 0.
    EXPECT_THAT(Words(Read(layers + Line(0, 0, 1, 1, Dxf({{8, "Doors"}})) + kEnd)),
                ElementsAre("line 0", "512 0,0 1,1"));
}

TEST_F(DxfTest, ShapesAndTheirItems) {
    struct Case {
        const char* what;
        std::string entity;
        std::vector<std::string> words;
    };
    // Colour 7 is black in the table, so the cases that give 62 as 7 expect these words. They are
    // worked out once, before the reads, and serve all cases.
    const std::string black = "line " + std::to_string(Palette(0, 0, 0));
    const std::string fill = "fill " + std::to_string(Palette(0, 0, 0));
    // A solid's corners come in the file as 0,0 1,0 0,1 1,1, and the last two are swapped so that
    // the outline does not cross itself. A circle is stored as its centre, a point straight above
    // it (3 + 1.5 = 4.5) and the radius. An arc's two points are offsets from its centre: radius 2
    // from 0 to 90 degrees gives 2,0 and 0,2. A dropped entity leaves no colour item either, and a
    // line with a single point is kept.
    const Case cases[] = {
        {"solid corners go round",
         Dxf({{0, "SOLID"},
              {62, "7"},
              {10, "0"},
              {20, "0"},
              {11, "1"},
              {21, "0"},
              {12, "0"},
              {22, "1"},
              {13, "1"},
              {23, "1"}}),
         {fill, "519 0,0 1,0 1,1 0,1"}},
        {"three-cornered solid",
         Dxf({{0, "SOLID"},
              {62, "7"},
              {10, "0"},
              {20, "0"},
              {11, "1"},
              {21, "0"},
              {12, "0"},
              {22, "1"}}),
         {fill, "519 0,0 1,0 0,1"}},
        {"circle drawn hollow",
         Dxf({{0, "CIRCLE"}, {62, "7"}, {10, "2"}, {20, "3"}, {40, "1.5"}}),
         {"style 0", black, "524 2,3 2,4.5 1.5", "style 1"}},
        {"arc from its start to its end angle",
         Dxf({{0, "ARC"}, {62, "7"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "0"}, {51, "90"}}),
         {black, "525 1,1 2,0 0,2 2"}},
        {"arc turned: the angle is undone after it",
         Dxf({{0, "ARC"}, {62, "7"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "90"}, {51, "180"}}),
         {black, "525 0,0 0,1 -1,0 1", "orient 0,0"}},
        {"arc of no radius",
         Dxf({{0, "ARC"}, {62, "7"}, {10, "1"}, {20, "1"}, {40, "0"}, {51, "90"}}),
         {black, "525 1,1 0,0 0,0 0"}},
        {"a line whose counts differ is dropped",
         Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}}),
         {}},
        {"a line without points is dropped", Dxf({{0, "LINE"}, {62, "1"}}), {}},
        {"a circle without centre is dropped", Dxf({{0, "CIRCLE"}, {40, "1"}}), {}},
        {"unread entities and codes",
         Dxf({{0, "LWPOLYLINE"},
              {10, "0"},
              {20, "0"},
              {0, "LINE"},
              {999, "note"},
              {5, "1F"},
              {100, "AcDbLine"},
              {39, "2"},
              {-1, "x"},
              {62, "7"},
              {10, "0"},
              {20, "0"}}),
         {black, "512 0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reads into a new symbol, so the colour item appears again even though the
        // case before used the same colour.
        EXPECT_EQ(Words(Read(c.entity + kEnd)), c.words);
    }
}

TEST_F(DxfTest, ATurnedTextIsFramedByOrientationItems) {
    Record* s = Read(Dxf({{0, "TEXT"},
                          {62, "7"},
                          {10, "1"},
                          {20, "2"},
                          {40, "0.5"},
                          {1, "Hall A"},
                          {50, "30"},
                          {0, "ATTRIB"},
                          {62, "7"},
                          {10, "4"},
                          {20, "4"},
                          {1, "B"}}) +
                     kEnd);
    const std::string black = std::to_string(Palette(0, 0, 0));
    // An orientation is the cosine and sine of the angle: 30 degrees gives 0.866025,0.5. It goes
    // back to 0,0 after the text, so the ATTRIB, which is read like a text, is not turned. The
    // second text has the same colour and no height of its own, so neither item is repeated.
    EXPECT_THAT(Words(s),
                ElementsAre("height 0.5", "orient " + Num(std::sqrt(3) / 2) + ",0.5",
                            "text " + black, "516 1,2 Hall A", "orient 0,0", "516 4,4 B"));
}

TEST_F(DxfTest, BlocksBecomeSymbolsThatInsertionsDraw) {
    Record* s =
        Read(Dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "7"}, {20, "7"}}) +
             Line(0, 0, 1, 0) +
             Dxf({{0, "ENDBLK"},
                  {0, "ENDSEC"},
                  {0, "INSERT"},
                  {2, "B"},
                  {10, "5"},
                  {20, "5"},
                  {41, "2"},
                  {50, "90"},
                  {0, "INSERT"},
                  {2, "B"},
                  {10, "1"},
                  {20, "2"},
                  {0, "INSERT"},
                  {2, "Later"},
                  {10, "0"},
                  {20, "0"}}) +
             kEnd);
    Record* b = FindSymbolByName(u"B");
    ASSERT_NE(b, nullptr);
    // The block's base point 7,7 is not subtracted from its line, which keeps the coordinates 0,0
    // and 1,0.
    EXPECT_THAT(Words(b), ElementsAre("line 0", "512 0,0 1,0"));
    // Item 0 is the colour and item 1 the line. No extent was given, so the line has all 32 bits
    // set in both masks, which reads as -1 in an int.
    EXPECT_EQ(Masks(Items(b)[1]), std::make_pair(-1, -1));
    // An insertion of a block that the file does not define still creates a symbol of that name,
    // left empty.
    ASSERT_NE(FindSymbolByName(u"Later"), nullptr);
    EXPECT_THAT(Items(FindSymbolByName(u"Later")), IsEmpty());
    // The two numbers after the position are the scale times the cosine and sine of the angle:
    // scale 2 at 90 degrees gives 0,2, and an insertion with neither gives 1,0. The last number is
    // 3 for the scaled and turned insertion and 1 for the plain ones.
    EXPECT_THAT(Words(s), ElementsAre("900 B 5,5 0,2 3", "orient 0,0", "900 B 1,2 1,0 1",
                                      "900 Later 0,0 1,0 1"));
    // A second file adds to the block's symbol rather than making another.
    Read(Dxf({{0, "BLOCK"}, {2, "B"}}) + Line(2, 2, 3, 3) + Dxf({{0, "ENDBLK"}}) + kEnd);
    EXPECT_EQ(FindSymbolByName(u"B"), b);
    // The second file starts with no current colour, so its line brings a colour item of its own
    // although the symbol already ends in the same colour.
    EXPECT_THAT(Words(b), ElementsAre("line 0", "512 0,0 1,0", "line 0", "512 2,2 3,3"));
}

TEST_F(DxfTest, BlocksNamedLikeEngineSymbolsAreSkipped) {
    Record* defaultSymbol = FindSymbolByName(u"NULL");
    ASSERT_NE(defaultSymbol, nullptr);
    // Counted before the loop, because a block named NULL read by mistake would add its items to
    // this symbol.
    const std::size_t before = Items(defaultSymbol).size();
    for (const char* name : {"NULL", "#0", "#255", "VeskArrow", ""}) {
        SCOPED_TRACE(name);
        // The skipped block holds a red line and a green one follows ENDBLK. The expected words
        // show both that nothing of the block lands in the file's symbol and that reading resumes
        // after it.
        Record* s = Read(Dxf({{0, "BLOCK"}, {2, name}}) + Line(0, 0, 1, 1, Dxf({{62, "1"}})) +
                         Dxf({{0, "ENDBLK"}}) + Line(5, 5, 6, 6, Dxf({{62, "3"}})) + kEnd);
        EXPECT_THAT(Words(s),
                    ElementsAre("line " + std::to_string(Palette(0, 255, 0)), "512 5,5 6,6"));
    }
    EXPECT_EQ(Items(defaultSymbol).size(), before);
    // Names that only look alike are read.
    Read(Dxf({{0, "BLOCK"}, {2, "#256"}}) + Line(0, 0, 1, 1) + Dxf({{0, "ENDBLK"}}) + kEnd);
    ASSERT_NE(FindSymbolByName(u"#256"), nullptr);
    // The two items are the colour and the line; 256 is just past the last reserved number, 255.
    EXPECT_EQ(Items(FindSymbolByName(u"#256")).size(), 2u);
}

TEST_F(DxfTest, TheExtentGivesTheSymbolsBoxAndTheItemsBands) {
    const std::string header = Dxf({{0, "SECTION"},
                                    {2, "HEADER"},
                                    {9, "$EXTMIN"},
                                    {10, "0"},
                                    {20, "0"},
                                    {9, "$EXTMAX"},
                                    {10, "32"},
                                    {20, "64"},
                                    {0, "ENDSEC"}});
    // The header comes after the first line on purpose, since an extent affects only the items
    // read after it. The last line lies outside the extent and still becomes an item, with empty
    // masks.
    Record* s = Read(Line(0, 0, 1, 1) + header + Line(0, 4, 1.5, 4) +
                     Dxf({{0, "TEXT"}, {10, "10"}, {20, "10"}, {40, "2"}, {1, "AB"}}) +
                     Line(-10, 70, -5, 80) + kEnd);
    EXPECT_EQ(RecGetDouble(s, A_FIGURINE_XMIN), 0);
    EXPECT_EQ(RecGetDouble(s, A_FIGURINE_YMAX), 64);
    std::vector<std::pair<int, int>> masks;
    for (Record* item : Items(s)) {
        const int code = RecGetInt(item, A_ITEM_CODE);
        // Masks understands only lines and texts, so the colour and height items must be left out
        // here.
        if (code == 512 || code == 516) masks.push_back(Masks(item));
    }
    // Bands of 1 across, 2 up: an item before the extent has them all; the text covers
    // 8..12 by 8..12; the last line lies outside the extent.
    EXPECT_THAT(masks,
                ElementsAre(std::make_pair(-1, -1), std::make_pair(0b11, 1 << 2),
                            std::make_pair(0b1111100000000, 0b1110000), std::make_pair(0, 0)));
}

// Each text reads the same whatever its encoding or line ends.
TEST_F(DxfTest, EncodingsAndLineEnds) {
    // At 300 characters the text would show a reader that cuts values at 255.
    const std::string longText(300, 'x');
    const std::string plain = Dxf({{0, "TEXT"}, {10, "1"}, {20, "2"}, {1, longText}}) + kEnd;
    std::string crlf, utf16 = "\xFF\xFE";
    for (char c : plain) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // After the byte order mark FF FE, each ASCII byte followed by a zero byte is little-endian
    // UTF-16. The braces make a string of two characters, where parentheses would take the first
    // argument as a count.
    for (char c : crlf)
        utf16 += std::string{c, '\0'};
    // Codes and numbers may carry blanks or a plus sign, and 1.0 must read the same as 1.
    const std::string padded = "  0\nTEXT\n 10\n 1.0 \n 20\n+2\n  1\n" + longText + "\n" + kEnd;
    for (const std::string& text : {plain, crlf, utf16, padded}) {
        int result = -1;
        Record* s = Read(text, &result);
        EXPECT_EQ(result, 0);
        EXPECT_THAT(Words(s), ElementsAre("text 0", "516 1,2 " + longText));
    }
}

TEST_F(DxfTest, APairThatDoesNotParseStopsWithItsLine) {
    struct Case {
        const char* what;
        std::string bad; // follows a good line (lines 1 to 10) and a circle's keyword
        int line;
    };
    const Case cases[] = {
        {"a code that is a word", "X\n1\n", 13},
        {"a code with a fraction", "10.5\n1\n", 13},
        {"a code past an int", "99999999999\n1\n", 13},
        {"a coordinate that is a word", "10\nabc\n", 14},
        {"a coordinate past a double", "20\n1e999\n", 14},
        {"a coordinate not finite", "10\nnan\n", 14},
        {"a colour with a fraction", "62\n1.5\n", 14},
        {"an empty radius", "40\n\n", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error code is global, so it is cleared for each case; otherwise the 2 left by one
        // case would let the next one pass.
        FErrorCode = 0;
        int result = -1;
        Record* s = Read(Line(0, 0, 1, 1) + Dxf({{0, "CIRCLE"}}) + c.bad + kEnd, &result);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(FErrorCode, 2);
        // Only the end is compared, so text already in the error file does not matter.
        EXPECT_THAT(ErrorFile(), EndsWith("DXF syntax error in line " + std::to_string(c.line) +
                                          "\nplan.dxf : CGM file not valid\n"));
        // The entity finished before the error stays in the symbol, while the circle that was
        // being read leaves nothing.
        EXPECT_THAT(Words(s), ElementsAre("line 0", "512 0,0 1,1"));
    }
}

TEST_F(DxfTest, ATruncatedFileKeepsWhatWasComplete) {
    struct Case {
        std::string tail;
        std::vector<std::string> words;
    };
    // An entity is complete only when a group 0 follows it.
    const Case cases[] = {
        {"0\nLINE\n10\n5\n20\n5\n", {"line 0", "512 0,0 1,1"}},
        {"0\nLINE\n10", {"line 0", "512 0,0 1,1"}},
        {"0\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        int result = -1;
        // No end marker is added, since the cut is what is tested. In the first two cases the
        // tail's LINE keyword closes the good line, but a lone 0 without its value is not a pair,
        // so there even the good line is lost. A cut file still gives result 0.
        Record* s = Read(Line(0, 0, 1, 1) + c.tail, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Words(s), c.words);
    }
}

TEST_F(DxfTest, AMissingFileIsErrorOneAndReadsNothing) {
    FErrorCode = 0;
    Record* s = RecCreateFIGURINE();
    // Calls the reader directly, because Read would first write a file for it to find.
    EXPECT_EQ(ReadDxfFile(u"absent.dxf", s), 1);
    EXPECT_EQ(FErrorCode, 1);
    EXPECT_THAT(ErrorFile(), HasSubstr("absent.dxf"));
    EXPECT_THAT(Items(s), IsEmpty());
}

// Hostile files: counts the reader never trusts, many points, nested blocks, and memory that
// stays within a small multiple of the file.
TEST_F(DxfTest, HostileFilesStayBounded) {
    // Codes 90 and 70 announce far more than the file holds; the 5000 points expected below come
    // from the vertices alone.
    std::string many = Dxf({{0, "POLYLINE"}, {90, "2147483647"}, {70, "999999"}});
    for (int i = 0; i < 5000; ++i)
        many += Dxf({{0, "VERTEX"}, {10, std::to_string(i)}, {20, "0"}});
    Record* s = Read(many + Dxf({{0, "SEQEND"}}) + kEnd);
    ASSERT_EQ(Items(s).size(), 2u);
    EXPECT_EQ(RecGetInt(GetItemRecord(Items(s)[1]), A_POLYLINE2_NBPOINTS), 5000);

    std::string nested;
    // No block is closed before the next one opens, and the names run in a ring: N0 inserts N1, N1
    // inserts N2 and N2 inserts N0. Reading must still end normally.
    for (int i = 0; i < 10000; ++i)
        nested += Dxf({{0, "BLOCK"},
                       {2, std::string(1, 'N').append(std::to_string(i % 3))},
                       {0, "INSERT"},
                       {2, std::string(1, 'N').append(std::to_string((i + 1) % 3))},
                       {10, "0"},
                       {20, "0"}});
    int result = -1;
    Read(nested + Dxf({{0, "ENDBLK"}}) + Line(0, 0, 1, 1) + kEnd, &result);
    EXPECT_EQ(result, 0);

    // The shortest pairs that each make an item.
    std::string heights = Dxf({{0, "TEXT"}});
    // Each round is 10 bytes and makes two items, so about 200,000 bytes give 40,000 items, and
    // the limit of 64 times the text leaves some 320 bytes of store for an item.
    for (int i = 0; i < 20000; ++i)
        heights += "40\n1\n50\n1\n";
    const std::size_t before = GetStoreMemory().slab_bytes;
    Read(heights + kEnd);
    EXPECT_LT(GetStoreMemory().slab_bytes - before, 64 * heights.size());
}

} // namespace
} // namespace vesk::testing
