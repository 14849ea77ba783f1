// Vector pictures (.CVV) of a space, decoded here byte by byte: big-endian words and reals,
// strings of Latin-1 bytes or UTF-16 units, attributes written once until they change.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../spaces_support.h"
#include "display/colour_table.h"
#include "display/spaces/space_slots.h"
#include "graph/graphic_status_chain.h"
#include "platform/text/utf.h"
#include "temp_dir.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// Reads a picture into one line per record, points and texts written out.
class Decoder {
  public:
    // Takes the whole file at once. Each read moves at_ forward, so the reads must come in the
    // order of the file.
    explicit Decoder(std::string bytes) : b_(std::move(bytes)) {}

    // Reads the header, then one record per operation byte until record 0. Trouble is returned as
    // a line of its own, such as "bad header" or "no end", so it appears in the caller's
    // comparison and its printed records. An unknown operation ends the reading: its length is not
    // known, so the next record cannot be found.
    std::vector<std::string> Records() {
        std::vector<std::string> out;
        // The word 610 is held as the bytes 0x02 and 0x62.
        if (Byte() != 255 || Word() != 610) return {"bad header"};
        while (at_ < b_.size()) {
            const int op = Byte();
            std::string r = std::to_string(op);
            switch (op) {
            case 0:
                out.push_back(r);
                if (at_ != b_.size()) out.push_back("bytes after the end");
                return out;
            // The space: its name, the index of its background colour, then xmin, ymin, xmax and
            // ymax.
            case 1:
                r += " " + String();
                r += " bg=" + std::to_string(Byte());
                for (int i = 0; i < 4; ++i)
                    r += " " + Real();
                break;
            case 2: {
                // The header of an object: priority, kind, name and group. Declarators are
                // evaluated from left to right, so the priority is read first; two reads within
                // one sum would have no fixed order.
                const int priority = Word(), kind = Word();
                r += " " + std::to_string(priority) + " " + std::to_string(kind);
                r += " " + String();
                r += " " + String();
                break;
            }
            case 3:
                // The colour table: a count, then an index and three component bytes for each
                // colour.
                for (int n = Byte(), i = 0; i < n; ++i) {
                    const int index = Byte(), red = Byte(), green = Byte(), blue = Byte();
                    r += " " + std::to_string(index) + ":" + std::to_string(red) + "," +
                         std::to_string(green) + "," + std::to_string(blue);
                }
                break;
            case 4:
                // The font table: a count, then an index and a font name for each entry.
                for (int n = Byte(), i = 0; i < n; ++i) {
                    const int index = Byte();
                    r += " " + std::to_string(index) + ":" + String();
                }
                break;
            case 16:
            case 17:
                // Attributes held as a real; 17 is the angle of a text.
                r += " " + Real();
                break;
            case 19: {
                // Read in a statement of its own, because the operands of the sum below may be
                // evaluated in either order and the two bytes could change places.
                const int h = Byte();
                r += " " + std::to_string(h) + " " + std::to_string(Byte());
                break;
            }
            case 20:
                r += " " + std::to_string(Word());
                break;
            case 101:
            case 102:
                // Polygons (101) and polylines (102) share a layout. The count is one byte, so a
                // record holds at most 255 points.
                for (int n = Byte(), i = 0; i < n; ++i) {
                    const std::string x = Real();
                    r += " " + x + "," + Real();
                }
                break;
            case 103: {
                // A text: its position, then its string.
                const std::string x = Real();
                const std::string y = Real();
                r += " " + x + "," + y + " " + String();
                break;
            }
            case 104:
                for (int i = 0; i < 4; ++i)
                    r += " " + Real();
                break;
            case 105:
                // An arc: its style, the corner and the size of its box, then two angles.
                r += " " + std::to_string(Byte());
                for (int i = 0; i < 6; ++i)
                    r += " " + Real();
                break;
            default:
                // The attributes without a case of their own, 10 to 15, 18 and 21, hold a single
                // byte.
                if (op >= 10 && op <= 21) {
                    r += " " + std::to_string(Byte());
                    break;
                }
                out.push_back("unknown " + r);
                return out;
            }
            out.push_back(r);
        }
        // Reached when the bytes run out before a record 0.
        out.push_back("no end");
        return out;
    }

  private:
    // Gives -1 past the end without moving on. The cast keeps bytes above 127 positive: 0xFF reads
    // as 255.
    int Byte() { return at_ < b_.size() ? static_cast<unsigned char>(b_[at_++]) : -1; }
    int Word() {
        // The first byte is the high one: 0x02 and 0x62 give 2 * 256 + 98 = 610.
        const int high = Byte();
        return high << 8 | Byte();
    }
    std::string Real() {
        // Gathers the four bytes of a single-precision number, high byte first: 41 20 00 00 is 10.
        // The %g format prints that as "10", which keeps the expected records short.
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | static_cast<std::uint32_t>(Byte());
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(std::bit_cast<float>(bits)));
        return text;
    }
    // Latin-1 bytes, or UTF-16 units least significant first when bit 7 is set; "[wide]" marks
    // the latter.
    std::string String() {
        // Bit 7 marks UTF-16 units and the low seven bits count them, so a string has at most 127.
        // The bytes 82 A9 03 6D 00 are two units, U+03A9 and 'm'.
        const int head = Byte();
        const bool wide = (head & 0x80) != 0;
        std::u16string s;
        for (int i = 0; i < (head & 0x7F); ++i) {
            int c = Byte();
            if (wide) c |= Byte() << 8;
            s += static_cast<char16_t>(c);
        }
        return (wide ? "[wide]" : "") + text::ToUtf8(s);
    }

    std::string b_;
    std::size_t at_ = 0;
};

class VectorFileTest : public SpaceTest {
  protected:
    // The space spans 0 to 100 by 0 to 50, the frame that the first test expects in the file. The
    // folder is made anew for each test.
    void SetUp() override {
        SpaceTest::SetUp();
        folder_ = MakeTempDir("vesk_cvv");
        space_ = DrawnSpace(0, 100, 0, 50, 200, 100);
    }
    void TearDown() override {
        SpaceTest::TearDown();
        fs::remove_all(folder_);
    }
    // Displays the space first, so that the picture holds what the test has just made, then
    // returns the bytes of the file. The stream is binary because text mode changes line ends on
    // Windows.
    std::string Write() {
        const std::u16string file = text::FromUtf8((folder_ / "picture.cvv").string());
        FDisplayNet(nullptr, space_, 0);
        FCreateCvvFile(space_, file.c_str());
        EXPECT_EQ(FErrorCode, 0);
        std::ifstream in(folder_ / "picture.cvv", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Records() { return Decoder(Write()).Records(); }
    // The records of the picture's objects: from the first object header to the colour table.
    std::vector<std::string> Drawn() {
        std::vector<std::string> all = Records(), out;
        bool inside = false;
        for (const std::string& r : all) {
            if (r.rfind("2 ", 0) == 0) inside = true;
            // The colour table prints as "3" followed by its entries, or as a bare "3" when it is
            // empty. Looking at the second character keeps out any operation that merely begins
            // with that digit.
            if (r.rfind("3", 0) == 0 && r.size() > 1 && r[1] == ' ') inside = false;
            if (r == "3") inside = false;
            if (inside) out.push_back(r);
        }
        return out;
    }
    // Counts the records beginning with start. The callers end an operation number with a space,
    // since "10" alone would also match 102, 103 and 105.
    static int CountOf(const std::vector<std::string>& records, const std::string& start) {
        int n = 0;
        for (const std::string& r : records)
            n += r.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    int Background() const { return SlotOfSpace(static_cast<Record*>(space_))->background; }

    fs::path folder_;
    void* space_ = nullptr;
};

TEST_F(VectorFileTest, AnEmptySpaceIsItsFrameAndBackgroundColour) {
    // The expected file is built by hand, without the decoder, and compared whole, so one extra
    // byte anywhere fails.
    const std::string bytes = Write();
    double r = 0, g = 0, b = 0;
    GetColorComponents(Background(), &r, &g, &b);
    auto real = [](float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        return std::string{static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 8), static_cast<char>(bits)};
    };
    std::string expected = "\xFF\x02\x62\x01";
    // Added as a character: a string literal holding only a zero would add nothing.
    expected += '\0';                                     // no space name
    expected += static_cast<char>(Background());          // its background colour
    expected += real(0) + real(0) + real(100) + real(50); // xmin, ymin, xmax, ymax
    // Record 3 with a single colour, the background, which is the only one this picture uses.
    expected += '\x03';
    expected += '\x01';
    expected += static_cast<char>(Background());
    // Components run to 255: through unsigned char, as the file holds them.
    for (const double c : {r, g, b})
        expected += static_cast<char>(static_cast<unsigned char>(c));
    // Record 4 with no fonts, then record 0, which ends the file.
    expected += '\x04';
    expected += '\0';
    expected += '\0';
    EXPECT_EQ(bytes, expected);
}

TEST_F(VectorFileTest, LinesOfOneLookWriteTheirAttributesOnce) {
    void* a = Node(10, 10);
    void* b = Node(90, 10);
    void* c = Node(10, 40);
    void* d = Node(90, 40);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FCreateLink(FOriginNode, c, FExtremityNode, d, 0);
    const std::vector<std::string> drawn = Drawn();
    EXPECT_EQ(CountOf(drawn, "102 "), 2) << ::testing::PrintToString(drawn);
    // The second link finds the value of the first still in force and does not write it again.
    EXPECT_EQ(CountOf(drawn, "10 "), 1) << ::testing::PrintToString(drawn);
    EXPECT_LE(CountOf(drawn, "11 "), 1);
    EXPECT_LE(CountOf(drawn, "12 "), 1);
    EXPECT_EQ(CountOf(drawn, "2 "), 6) << "four nodes and two links, each announced";
    // The two numbers after the 2 are priority and kind; kind 1 is a node.
    EXPECT_EQ(CountOf(drawn, "2 " + std::to_string(RecGetInt(Common(a), A_OBJAPP_PRIOR)) + " 1 "),
              4);
}

TEST_F(VectorFileTest, TextsAndNamesAsLatin1OrUtf16) {
    void* d = FCreateDrawing(0.0, 0.0, 0);
    const std::u16string omega = u"\u03A9m";
    FAddDrawingItem(d, 0, FText, 10.0, 20.0, u"ABC", FText, 30.0, 20.0, omega.c_str(), FTextAngle,
                    -90.0, FText, 50.0, 20.0, u"down", 0);
    const std::u16string longName(200, u'n');
    FSetObjectAttribute(d, FObjectName, longName.c_str(), 0);
    const std::vector<std::string> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // The 200 units of the name are cut to 127, the most a seven-bit count can hold. Kind 3 is a
    // drawing, and one made without a group is in the default one.
    EXPECT_EQ(drawn.front(), "2 " + std::to_string(RecGetInt(Common(d), A_OBJAPP_PRIOR)) + " 3 " +
                                 std::string(127, 'n') + " FDefaultDrawingGroup");
    EXPECT_EQ(CountOf(drawn, "103 10,20 ABC"), 1) << ::testing::PrintToString(drawn);
    EXPECT_EQ(CountOf(drawn, "103 30,20 [wide]\u03A9m"), 1) << ::testing::PrintToString(drawn);
    // The angle is written with the sign it was given, not turned into its equivalent from 0 to
    // 360. It is given after the second text and precedes only the third.
    EXPECT_EQ(CountOf(drawn, "17 -90"), 1) << ::testing::PrintToString(drawn);
    EXPECT_EQ(CountOf(drawn, "17 270"), 0);
    // The texts' font appears in the font table, Arial standing for an empty slot.
    const std::vector<std::string> all = Records();
    // The last record is the end, so the font table is the one before it. A colon appears only if
    // it has an entry.
    EXPECT_NE(all[all.size() - 2].find(":"), std::string::npos) << all[all.size() - 2];
}

TEST_F(VectorFileTest, TheBytesOfAHeaderAndOfALatin1Text) {
    void* d = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(d, 0, FText, 10.0, 20.0, u"ABC", 0);
    const std::string bytes = Write();
    // Listed as characters, since a string made from a literal would stop at the first zero byte.
    // 41 20 00 00 is 10 and 41 A0 00 00 is 20.
    const std::string text{'\x67', '\x41', '\x20', '\0',   '\0',   '\x41', '\xA0',
                           '\0',   '\0',   '\x03', '\x41', '\x42', '\x43'};
    EXPECT_NE(bytes.find(text), std::string::npos) << "103, 10.0f, 20.0f, 3, 'A', 'B', 'C'";
}

TEST_F(VectorFileTest, ArcsCarryTheirBoxAndAngles) {
    void* d = FCreateDrawing(0.0, 0.0, 0);
    // Centre (50, 25), radius 10, from east to north: a quarter, as a pie.
    FAddDrawingItem(d, 0, FClosedCircleArc, 50.0, 25.0, 10.0, 0.0, 0.0, 10.0, 10.0, F_PIE, 0);
    const std::vector<std::string> drawn = Drawn();
    // The box starts at x = 50 - 10 = 40 and y = 25 + 10 = 35, its upper left corner, and is 20
    // wide and high. The angles are 0 and 90, and the pie is style 2.
    EXPECT_EQ(CountOf(drawn, "105 2 40 35 20 20 0 90"), 1) << ::testing::PrintToString(drawn);
}

TEST_F(VectorFileTest, LongPolylinesSplitAndLongPolygonsThinTo255Points) {
    // Steps of 0.25 are exact in single precision, so points can be compared as text. The last
    // one, for i = 299, is 299 * 0.25 = 74.75 with y = 12.
    std::vector<double> xy;
    for (int i = 0; i < 300; ++i) {
        xy.push_back(i * 0.25);
        xy.push_back(i % 2 == 0 ? 10.0 : 12.0);
    }
    void* d = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(d, 0, FPolyline, FPointsArray, 300, xy.data(), FPolygon, FPointsArray, 300,
                    xy.data(), 0);
    const std::string bytes = Write();
    const std::vector<std::string> drawn = Decoder(bytes).Records();
    std::vector<std::string> lines, polygons;
    for (const std::string& r : drawn) {
        if (r.rfind("102 ", 0) == 0) lines.push_back(r);
        if (r.rfind("101 ", 0) == 0) polygons.push_back(r);
    }
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(polygons.size(), 1u);
    // Each point is printed as "x,y", so the commas count the points.
    auto points = [](const std::string& r) { return std::count(r.begin(), r.end(), ','); };
    EXPECT_EQ(points(lines[0]), 255);
    // 255 + 46 is 301: the 300 points and the one written twice, which keeps the line unbroken
    // across the two records.
    EXPECT_EQ(points(lines[1]), 46) << "the second starts where the first ends";
    // The text after the last space is the last point of the first record; the text from position
    // 4, after "102 ", to the next space is the first point of the second.
    EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1),
              lines[1].substr(4, lines[1].find(' ', 4) - 4));
    // Two separate polygons would fill another area, so this one stays a single record and loses
    // 45 of its 300 points.
    EXPECT_EQ(points(polygons[0]), 255);
    EXPECT_EQ(polygons[0].substr(polygons[0].rfind(' ') + 1), "74.75,12") << "the last kept";
}

TEST_F(VectorFileTest, RefusalsWriteNothing) {
    const fs::path target = folder_ / "kept.cvv";
    // The temporary stream is closed at the end of the statement, so the old content is on disk
    // before the first refusal.
    std::ofstream(target) << "old";
    const std::u16string file = text::FromUtf8(target.string());
    FCreateCvvFile(net_, file.c_str());
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_SPACE);
    // A folder cannot be opened as a file, and below, a file cannot be made in a folder that does
    // not exist. Both give the same error.
    const std::u16string folder = text::FromUtf8(folder_.string());
    FCreateCvvFile(space_, folder.c_str());
    EXPECT_EQ(FErrorCode, FERR_IO);
    const std::u16string missing = text::FromUtf8((folder_ / "none" / "x.cvv").string());
    FCreateCvvFile(space_, missing.c_str());
    EXPECT_EQ(FErrorCode, FERR_IO);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(VectorFileTest, ASpaceWithoutAWindowIsDrawnAsItsNextDisplayWouldShowIt) {
    void* a = Node(10, 10);
    void* b = Node(90, 10);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* hidden = Node(50, 40);
    FSetObjectAttribute(hidden, FVisibility, 0);
    // No window number is given, so the space has no window; unlike Write, this test exports
    // without any display before it.
    void* bare = FCreateSpace(0.0, 100.0, 0.0, 50.0, 0);
    FAssociateNetWithSpace(net_, bare);
    std::vector<std::pair<Record*, int>> statuses;
    // The statuses are noted before the export, to be compared with those after it.
    ForEachMember(R_ESPACE_OBJGRAPH, R(bare),
                  [&](Record* g) { statuses.emplace_back(g, RecGetInt(g, A_OBJGRAPH_STATUT)); });
    ASSERT_FALSE(statuses.empty());

    const fs::path target = folder_ / "bare.cvv";
    const std::u16string file = text::FromUtf8(target.string());
    FCreateCvvFile(bare, file.c_str());
    EXPECT_EQ(FErrorCode, 0);
    std::ifstream in(target, std::ios::binary);
    const std::vector<std::string> records =
        Decoder({std::istreambuf_iterator<char>(in), {}}).Records();
    // The two linked nodes and their link make three; the hidden node is left out.
    EXPECT_EQ(CountOf(records, "2 "), 3) << "the net's visible nodes and links, each announced "
                                         << ::testing::PrintToString(records);
    EXPECT_EQ(CountOf(records, "102 10,10 90,10"), 1) << ::testing::PrintToString(records);
    // A picture is not a display: the space's next display still has everything to draw.
    for (const auto& [graphic, status] : statuses) {
        EXPECT_EQ(RecGetInt(graphic, A_OBJGRAPH_STATUT), status);
        EXPECT_EQ(RecGetInt(graphic, A_OBJGRAPH_NUM), 0);
    }
}

TEST_F(VectorFileTest, ANodeLabelIsWrittenBesideItsNode) {
    void* load = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"load",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, 0);
    void* node = Node(60, 40);
    FSetPropertyValue(load, node, u"12 kW");
    ASSERT_EQ(FErrorCode, 0);
    // Starting at -1, a label that is not found fails the checks below.
    double x = -1, y = -1;
    for (const std::string& r : Drawn())
        if (r.rfind("103 ", 0) == 0 && r.size() > 6 && r.substr(r.size() - 6) == " 12 kW")
            std::sscanf(r.c_str(), "103 %lf,%lf", &x, &y);
    // The label is placed beside the node, not on its centre, so a few units of distance are
    // allowed.
    EXPECT_NEAR(x, 60.0, 5.0);
    EXPECT_NEAR(y, 40.0, 5.0);
}
} // namespace
} // namespace vesk::testing
