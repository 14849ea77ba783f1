// Symbol files of map markers: the number texts, names made safe, the files byte for byte
// against golden files (tests/spatial/docgen/golden; VESK_UPDATE_GOLDEN=1 rewrites them), the
// colour table, label ports inserted once, and bad names and files refused without a stray
// or partial file.
#include "symbols/cgm_symbol_file.h"
#include "symbols/labels.h"
#include "symbols/line_effects.h"
#include "symbols/number_text.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "temp_dir.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vesk::spatial::docgen::symbols {
namespace {

using gis::Symbol;
using gis::SymbolKind;

// Callers get the text alone, not whether the read worked, so a test that needs the file to exist
// must check that by itself.
std::string Bytes(const std::filesystem::path& path) {
    std::string bytes;
    file::ReadRegularFile(path, bytes);
    return bytes;
}

// Without VESK_SOURCE_DIR the path is relative to the working directory, so the tests must then be
// started from the root of the source tree.
std::filesystem::path GoldenDir() {
    const char* source = std::getenv("VESK_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "tests/spatial/docgen/golden";
}

// Presence of VESK_UPDATE_GOLDEN is what counts, not its value. The golden file is saved before it
// is read back, so in an update run the comparison is against the bytes just written.
void ExpectGolden(const std::string& bytes, const std::string& name) {
    const std::filesystem::path golden = GoldenDir() / name;
    if (std::getenv("VESK_UPDATE_GOLDEN") != nullptr) file::SaveFile(golden, bytes);
    EXPECT_EQ(bytes, Bytes(golden)) << golden;
}

// The base marker that other tests copy and vary by a field or two. Code 108 is the letter l,
// drawn as FINAL 'l'. Colours keep red in the low byte, so 255 is pure red, 255,0,0 in the colour
// table.
Symbol Pump() {
    Symbol s;
    s.kind = SymbolKind::CharacterMarker;
    s.font = "Pumps";
    s.code = 108;
    s.size = 12;
    s.color = 255;
    return s;
}

class SymbolFiles : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Must stay declared before writer_: members are initialised in order of declaration, and the
    // writer's folder is built from this path.
    std::filesystem::path dir_ = vesk::testing::MakeTempDir("symbol_files");
    SymbolFileWriter writer_{dir_ / "CGM"};
};

TEST(SymbolNumberTexts, DecimalAndCoordinateTexts) {
    // Decimal texts give whole numbers two places and others up to 15 significant digits.
    // Coordinate texts keep a place for the sign, a space or a minus, give whole numbers five
    // places, drop the zero before the point and cut instead of rounding: -12.3456789 becomes
    // -12.34567, and a value just short of -1 becomes -.99999. Negative zero reads as zero. A tiny
    // value that is not zero gives " .00000", unlike the " 0.00000" of a true zero.
    const struct {
        double value;
        std::u16string decimal, coordinate;
    } cases[] = {
        {12, u"12.00", u" 12.00000"},
        {7.5, u"7.5", u" 7.5"},
        {-3, u"-3.00", u"-3.00000"},
        {0, u"0.00", u" 0.00000"},
        {-0.0, u"0.00", u" 0.00000"},
        {1.0 / 3, u"0.333333333333333", u" .33333"},
        {-12.3456789, u"-12.3456789", u"-12.34567"},
        {std::cos(3.14159), u"-0.999999999996479", u"-.99999"},
        {std::sin(3.14159), u"2.65358979335273E-06", u" .00000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalText(c.value), c.decimal) << c.value;
        EXPECT_EQ(CoordinateText(c.value), c.coordinate) << c.value;
    }
    EXPECT_EQ(NormalizeDecimal(u"7,5"), u"7.5");
}

TEST(SymbolNames, LabelsAreSafeFileAndTypeNames) {
    // Forbidden characters each turn into their own digit, so A/B: C gives 2 for the slash and 3
    // for the colon; control characters give 0. With underscores on, spaces become underscores,
    // even a leading one; with them off, spaces at the ends are trimmed and inner ones stay. The
    // name ".." passes through here unchanged and is refused later, when the file is written.
    const struct {
        std::u16string text;
        bool underscores;
        std::u16string label;
    } cases[] = {
        {u"A/B: C", true, u"A2B3_C"},
        {u"big valve", false, u"big valve"},
        {u"  edge  ", false, u"edge"},
        {u" edge", true, u"_edge"},
        {u"\"*<>?\\|", false, u"6478519"},
        {u"a\tb\r", false, u"a0b0"},
        {u"\u013A", false, u"3"}, // its low byte is ":"
        {u"\u00E9t\u00E9", false, u"\u00E9t\u00E9"},
        {u"..", false, u".."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReconstructLabel(c.text, c.underscores), c.label);
    // The hyphen, the space and the number sign are replaced one for one, which is why two
    // underscores stand in a row.
    EXPECT_EQ(TypeLabel(u"Main-1 #2"), u"Main_1__2");
    // Outer spaces go first, then a single trailing underscore: "Main__" keeps one of its two.
    EXPECT_EQ(NormalizeValue(u"  Main_"), u"Main");
    EXPECT_EQ(NormalizeValue(u"Main__"), u"Main_");
}

TEST(SymbolLineEffects, RangesStylesAndPalette) {
    // A hyphen at the start of a bound is its sign, not the separator, so "-10 - -5" splits at the
    // middle one. The parts keep their spaces. A semicolon or an inner space separates too, but
    // spaces around a lone number do not make a range.
    const struct {
        std::u16string label;
        bool split;
        std::u16string lower, upper;
    } ranges[] = {
        {u"10 - 20", true, u"10 ", u" 20"},   {u"0.5-1.5", true, u"0.5", u"1.5"},
        {u"-10 - -5", true, u"-10 ", u" -5"}, {u"1;2", true, u"1", u"2"},
        {u"low high", true, u"low", u"high"}, {u"single", false, u"", u""},
        {u" 12 ", false, u"", u""},
    };
    for (const auto& r : ranges) {
        const auto range = SplitRange(r.label);
        ASSERT_EQ(range.has_value(), r.split) << std::string(r.label.begin(), r.label.end());
        // A label that does not split has no bounds to compare, and reading them from the empty
        // optional would be undefined.
        if (!range) continue;
        EXPECT_EQ(range->lower, r.lower);
        EXPECT_EQ(range->upper, r.upper);
    }
    // Spaces around the number and a decimal comma are both accepted, so the untrimmed parts from
    // SplitRange can be passed as they are.
    EXPECT_EQ(BoundValue(u" 0,5 "), 0.5);
    EXPECT_EQ(BoundValue(u"-5"), -5);
    EXPECT_FALSE(BoundValue(u"low"));
    // The very first character decides, so a leading space already makes the answer false, as does
    // an empty text.
    EXPECT_TRUE(StartsWithDigit(u"1 - 2"));
    EXPECT_FALSE(StartsWithDigit(u" 1"));
    EXPECT_FALSE(StartsWithDigit(u""));

    // Host styles 0 to 4 move up by one; anything outside that range, here 5 and -1, falls back to
    // style 1.
    const std::pair<int, int> styles[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {-1, 1}};
    for (const auto& [host, model] : styles)
        EXPECT_EQ(ConvertLineStyle(host), model);

    // Entries not set below stay black. That is why the near-black 1,1,1 gives 0: the black
    // entries are equally far and the lowest index wins.
    Palette palette{};
    palette[3] = {255, 0, 0};
    palette[7] = {250, 0, 0};
    palette[9] = {0, 0, 250};
    palette[10] = {0, 0, 250};
    EXPECT_EQ(PaletteIndex(palette, {255, 0, 0}), 3);
    // Entry 7 is off by 2 in red and 2 in green, entry 3 by 7 and 2, so 7 is nearer.
    EXPECT_EQ(PaletteIndex(palette, {248, 2, 0}), 7);
    EXPECT_EQ(PaletteIndex(palette, {0, 0, 255}), 9); // equal distance: the lower index
    EXPECT_EQ(PaletteIndex(palette, {1, 1, 1}), 0);
}

TEST_F(SymbolFiles, ThePumpOfTheWorkedExampleByteForByte) {
    ASSERT_EQ(writer_.Write(Pump(), u"Pump", true), SymbolFileWriter::Outcome::Written);
    // The ports are part of the golden file, so they have to go in before the first comparison.
    ASSERT_TRUE(writer_.InsertBeforeEndPic(u"Pump", LabelPortLines({-6, 6, 6, -6})));
    ExpectGolden(Bytes(dir_ / "CGM" / "Pump.CGM"), "Pump.CGM");
    // Ports go in once: the second insertion finds them.
    ASSERT_TRUE(writer_.InsertBeforeEndPic(u"Pump", LabelPortLines({-6, 6, 6, -6})));
    ExpectGolden(Bytes(dir_ / "CGM" / "Pump.CGM"), "Pump.CGM");
    // The same marker again leaves the file and its ports alone; without its ports it is
    // written again, so that they go in.
    EXPECT_EQ(writer_.Write(Pump(), u"Pump", true), SymbolFileWriter::Outcome::Unchanged);
    ExpectGolden(Bytes(dir_ / "CGM" / "Pump.CGM"), "Pump.CGM");
    // Kept when not to be replaced, replaced otherwise.
    Symbol bigger = Pump();
    bigger.size = 20;
    EXPECT_EQ(writer_.Write(bigger, u"Pump", false), SymbolFileWriter::Outcome::Kept);
    ExpectGolden(Bytes(dir_ / "CGM" / "Pump.CGM"), "Pump.CGM");
    // Replacing writes the whole file anew and so drops the ports. The same call repeated below
    // therefore gives Written again, where the file with ports gave Unchanged.
    EXPECT_EQ(writer_.Write(bigger, u"Pump", true), SymbolFileWriter::Outcome::Written);
    EXPECT_NE(Bytes(dir_ / "CGM" / "Pump.CGM").find("CHARHEIGHT     20.00;"), std::string::npos);
    EXPECT_EQ(writer_.Write(bigger, u"Pump", true), SymbolFileWriter::Outcome::Written)
        << "no ports yet";
}

TEST_F(SymbolFiles, LayeredRotatedAndTriangleMarkers) {
    Symbol rotated = Pump();
    rotated.angle = 90;
    rotated.x_offset = 2;
    rotated.y_offset = 1;
    // Render returns the text of the file, so it can be compared without going through the folder.
    ExpectGolden(writer_.Render(rotated, u"Rotated"), "Rotated.CGM");

    Symbol triangle;
    triangle.kind = SymbolKind::TriangleMarker;
    triangle.length = 10;
    triangle.width = 6;
    triangle.x_offset = 2;
    triangle.angle = 45; // never turns the corners
    // The third byte is blue, so this is 0,0,255 in the colour table.
    triangle.color = 0xFF0000;
    const std::string t = writer_.Render(triangle, u"Triangle");
    // The triangle is centred on its offset: x runs from -10/2 + 2 = -3 to 10/2 + 2 = 7, and the
    // base reaches 6/2 = 3 to each side. Its tip lies on the axis at (7, 0) despite the angle of
    // 45.
    EXPECT_NE(t.find("FILLCOLR    0;\r\nPOLYGON    (-3.00,-3.00)  (7.00,0.00) (-3.00,3.00);\r\n"),
              std::string::npos);
    ExpectGolden(t, "Triangle.CGM");

    // Colours in layer order, listed once; groups from the last layer to the first.
    Symbol layered;
    layered.kind = SymbolKind::LayeredMarker;
    Symbol style;
    style.kind = SymbolKind::StyleMarker;
    style.style = 1;
    style.size = 8;
    style.color = 255;
    Symbol quote = Pump();
    // Code 39 is the apostrophe, which cannot stand between apostrophes; its text is put in double
    // quotes instead. Style 1 below is the opposite case, a double quote between apostrophes.
    quote.code = 39;
    quote.color = 0x00FF00;
    Symbol other;
    other.kind = SymbolKind::OtherMarker;
    other.color = 255;
    // Five layers but three table entries: the style marker and the other marker share the red of
    // the first layer.
    layered.layers = {Pump(), quote, triangle, style, other};
    const std::string l = writer_.Render(layered, u"Layered");
    EXPECT_NE(l.find("COLRTABLE   0\r\n    255,0,0\r\n    0,255,0\r\n    0,0,255;\r\n"),
              std::string::npos);
    EXPECT_NE(l.find("FINAL \"'\";"), std::string::npos);
    EXPECT_NE(l.find("FINAL '\"';"), std::string::npos);
    // The style marker is the fourth layer and the pump the first, so in the file the style marker
    // comes earlier.
    EXPECT_LT(l.find("FINAL '\"';"), l.find("FINAL 'l';"));
    ExpectGolden(l, "Layered.CGM");
}

TEST_F(SymbolFiles, TwentyOneColoursTakeTheNearestEntry) {
    Symbol layered;
    layered.kind = SymbolKind::LayeredMarker;
    // Twenty layers take the reds 0 to 190 as entries 0 to 19, which fills the table.
    for (int i = 0; i < 21; ++i) {
        Symbol s;
        s.kind = SymbolKind::StyleMarker;
        s.size = 4;
        s.color = static_cast<std::uint32_t>(i * 10); // red 0, 10, ... 200
        layered.layers.push_back(s);
    }
    layered.layers.back().color = 191; // the 21st: nearest to red 190, entry 19
    const std::string bytes = writer_.Render(layered, u"Colours");
    // The semicolon closes the table, so 190,0,0 is its last entry.
    EXPECT_NE(bytes.find("    190,0,0;\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("191,0,0"), std::string::npos);
    // An index of -1 would mean a colour that was not matched to any entry.
    EXPECT_EQ(bytes.find("TEXTCOLR     -1;"), std::string::npos);
    EXPECT_NE(bytes.find("TEXTCOLR     19;"), std::string::npos);
    ExpectGolden(bytes, "Colours.CGM");
}

TEST_F(SymbolFiles, WhatEachStyleCodeAndKindDraws) {
    // One expected text for each style code from 0 to 5; the null for code 5 means that nothing is
    // drawn.
    const char* expected[] = {"FINAL '!';", "FINAL '\"';", "FINAL 'E';",
                              "FINAL 'D';", "FINAL 'Y';",  nullptr};
    for (int code = 0; code <= 5; ++code) {
        Symbol s;
        s.kind = SymbolKind::StyleMarker;
        s.style = code;
        const std::string bytes = writer_.Render(s, u"S");
        // When nothing is drawn, the end of the picture follows the text alignment directly. The
        // check below works both ways: codes that draw must not end like this.
        const bool ends =
            bytes.find("TEXTALIGN CTR HALF 0.00000  0.00000;\r\nENDPIC;") != std::string::npos;
        if (expected[code] != nullptr) {
            EXPECT_NE(bytes.find(expected[code]), std::string::npos) << code;
        }
        EXPECT_EQ(ends, expected[code] == nullptr) << code;
    }
    Symbol other;
    other.kind = SymbolKind::OtherMarker;
    const std::string o = writer_.Render(other, u"O");
    EXPECT_NE(o.find("TEXTALIGN CTR HALF 0.00000  0.00000;\r\nENDPIC;\r\nENDMF;\r\n"),
              std::string::npos);
    // An empty table still ends its element; not a marker: no file.
    Symbol empty;
    empty.kind = SymbolKind::LayeredMarker;
    EXPECT_NE(writer_.Render(empty, u"E").find("COLRTABLE   0;\r\n"), std::string::npos);
    Symbol line;
    line.kind = SymbolKind::SimpleLine;
    EXPECT_EQ(writer_.Write(line, u"Line", true), SymbolFileWriter::Outcome::NotWritten);
}

TEST_F(SymbolFiles, BadNamesAndMarkersLeaveNoFile) {
    Symbol noChar = Pump();
    // A code for which the writer has no character to put in the text.
    noChar.code = 0x81;
    Symbol noColour = Pump();
    noColour.has_color = false;
    Symbol layeredOther;
    layeredOther.kind = SymbolKind::LayeredMarker;
    Symbol other;
    other.kind = SymbolKind::OtherMarker;
    other.has_color = false;
    // The pump alone could be drawn, yet a colourless layer of another kind makes the whole marker
    // NotWritten, which is not counted as a failure.
    layeredOther.layers = {Pump(), other};
    // The first three names would lead out of the folder or into another one, and 300 characters
    // are more than common file systems take for one name.
    const struct {
        Symbol symbol;
        std::u16string name;
        SymbolFileWriter::Outcome outcome;
    } cases[] = {
        {Pump(), u"..", SymbolFileWriter::Outcome::Failed},
        {Pump(), u"a/b", SymbolFileWriter::Outcome::Failed},
        {Pump(), u"..\\up", SymbolFileWriter::Outcome::Failed},
        {Pump(), std::u16string(300, u'x'), SymbolFileWriter::Outcome::Failed},
        {noChar, u"NoChar", SymbolFileWriter::Outcome::Failed},
        {noColour, u"NoColour", SymbolFileWriter::Outcome::Failed},
        {layeredOther, u"LayeredOther", SymbolFileWriter::Outcome::NotWritten},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writer_.Write(c.symbol, c.name, true), c.outcome);
        if (c.outcome == SymbolFileWriter::Outcome::Failed) {
            EXPECT_FALSE(writer_.Error().empty());
        }
    }
    // Nothing in the folder (which the writer made), nothing beside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "CGM"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SymbolFiles, PortsMeetATruncatedFile) {
    std::filesystem::create_directories(dir_ / "CGM");
    // The last line stops one letter short of ENDPIC, so there is no place to insert before.
    const std::string truncated = "BEGMF     'Cut.CGM';\r\nBEGPIC 'Figurine';\r\nENDPI";
    file::SaveFile(dir_ / "CGM" / "Cut.CGM", truncated);
    EXPECT_FALSE(writer_.InsertBeforeEndPic(u"Cut", LabelPortLines({-1, 1, 1, -1})));
    EXPECT_NE(writer_.Error().find("no end of picture"), std::string::npos);
    // The refused insertion must leave the old bytes as they were.
    EXPECT_EQ(Bytes(dir_ / "CGM" / "Cut.CGM"), truncated);
    EXPECT_FALSE(writer_.InsertBeforeEndPic(u"Missing", LabelPortLines({-1, 1, 1, -1})));
    // Two end lines both receive the ports; a lone CR ends a line too.
    file::SaveFile(dir_ / "CGM" / "Two.CGM", "A\rENDPIC;\r\nENDPIC; again\r\nENDMF;\r\n");
    ASSERT_TRUE(writer_.InsertBeforeEndPic(u"Two", {"P"}));
    // A line counts as an end when it begins with ENDPIC; whatever follows, so the second one gets
    // the port too. The lone CR after A comes out as CR LF.
    EXPECT_EQ(Bytes(dir_ / "CGM" / "Two.CGM"),
              "A\r\nP\r\nENDPIC;\r\nP\r\nENDPIC; again\r\nENDMF;\r\n");
}

} // namespace
} // namespace vesk::spatial::docgen::symbols
