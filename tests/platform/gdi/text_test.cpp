// Fonts and text with the installed Liberation faces.
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/recording.h"
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk::gdi;

// fontconfig and cairo keep caches for the life of the process; dropping
// them at the end keeps the leak checker's report about our own memory.
class FontEnvironment : public ::testing::Environment {
  public:
    // Google Test calls this once, after the last test has finished, so no test can still need a
    // cached face.
    void TearDown() override { ReleaseFontResources(); }
};
// The constant exists so that this call runs during static initialisation, before the tests start.
// Google Test takes ownership of the environment, so nothing here deletes it.
const auto* const kFontEnvironment = ::testing::AddGlobalTestEnvironment(new FontEnvironment);

// A positive height asks for a cell that tall, a negative one for an em. Escapement is in tenths
// of a degree, so 900 is a quarter turn; orientation gets the same value so the glyphs turn with
// their baseline. The caller owns the returned font.
HFONT MakeFont(const char16_t* face, int height, int escapement = 0) {
    LogFont lf;
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    lf.faceName = std::u16string(face);
    return CreateFontIndirect(lf);
}

class TextCanvas : public ::testing::Test {
  protected:
    // Each test starts on a white 200 by 200 canvas. The background mode is transparent so that
    // Ink sees glyph pixels and not a filled cell.
    void SetUp() override {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, 200, 200);
        SelectObject(dc, bitmap);
        FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override {
        // The DC goes first, so the bitmap and the font are no longer selected anywhere when they
        // are deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
        if (font) DeleteObject(font);
    }
    // Takes ownership of the font. The new one is selected before the old one is deleted, because
    // the old one is still in the DC until then.
    void Use(HFONT f) {
        SelectObject(dc, f);
        if (font) DeleteObject(font);
        font = f;
    }
    // Inked pixels inside [l, r) x [t, b).
    int Ink(int l, int t, int r, int b) {
        // Whatever is not pure white counts, grey edges included, so a test that draws twice has
        // to repaint the canvas white in between.
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += GetPixel(dc, x, y) != RGB(255, 255, 255);
        return n;
    }
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HFONT font = 0;
};

TEST(Fonts, WindowsFaceNamesMapToLiberation) {
    EXPECT_EQ(ResolvedFamily(u"Arial"), "Liberation Sans");
    // Face names are matched without regard to case, and an empty name below falls back to the
    // sans face.
    EXPECT_EQ(ResolvedFamily(u"arial"), "Liberation Sans");
    EXPECT_EQ(ResolvedFamily(u""), "Liberation Sans");
    EXPECT_EQ(ResolvedFamily(u"Times New Roman"), "Liberation Serif");
    EXPECT_EQ(ResolvedFamily(u"Courier New"), "Liberation Mono");
    EXPECT_EQ(ResolvedFamily(u"Liberation Serif"), "Liberation Serif");
}

TEST_F(TextCanvas, MetricsOfALiberationFaceAreStable) {
    Use(MakeFont(u"Arial", 20));
    TextMetric tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // Cell height 20 of Liberation Sans: em 17.9 px.
    EXPECT_EQ(tm.height, 20);
    // Ascent and descent add up to the cell, 16 + 4 = 20. The internal leading is what the cell
    // has beyond the em: 20 less 17.9, rounded to 2.
    EXPECT_EQ(tm.ascent, 16);
    EXPECT_EQ(tm.descent, 4);
    EXPECT_EQ(tm.internalLeading, 2);
    // 904 / 2048 of a 17.9 pixel em is 7.9, which rounds to 8.
    EXPECT_EQ(tm.aveCharWidth, 8); // 904 units, as the face it stands in for
    EXPECT_EQ(tm.maxCharWidth, 24);
    Size size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, u"Hello", &size));
    EXPECT_EQ(size, (Size{41, 20}));
    // The extra space follows every character, the last one too: five letters add 15 to the 41
    // pixels.
    SetTextCharacterExtra(dc, 3);
    ASSERT_TRUE(GetTextExtentPoint32(dc, u"Hello", &size));
    EXPECT_EQ(size.cx, 41 + 5 * 3);
    // A negative height is the em: a taller cell.
    Use(MakeFont(u"Arial", -20));
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // Here the em is 20 and the leading comes on top of it, giving 22.
    EXPECT_EQ(tm.height, 22);
    EXPECT_EQ(tm.internalLeading, 2);
}

TEST_F(TextCanvas, GlyphBoxesComeFromTheOutline) {
    Use(MakeFont(u"Arial", 20));
    GlyphMetrics gm;
    // The origin's y is the height of the box's top above the baseline. A cap height of 12.3
    // reaches into a thirteenth row, hence 13 below.
    ASSERT_TRUE(GetGlyphMetrics(dc, u'H', &gm));
    // Cap height of Liberation Sans is 1409/2048 em: 12.3 px.
    EXPECT_EQ(gm.glyphOrigin.y, 13);
    EXPECT_GE(gm.blackBoxY, 12);
    EXPECT_LE(gm.blackBoxY, 13);
    EXPECT_GT(gm.blackBoxX, 8);
    EXPECT_EQ(gm.cellIncX, 13);
    ASSERT_TRUE(GetGlyphMetrics(dc, u'g', &gm));
    // A box taller than its top's height above the baseline must extend below that baseline.
    EXPECT_LT(gm.glyphOrigin.y, gm.blackBoxY); // a descender
}

TEST_F(TextCanvas, AlignmentPlacesTheTextAroundItsPoint) {
    Use(MakeFont(u"Arial", 20));
    // With the baseline at y = 50 the capitals stand in the rows above it. The empty areas start a
    // little way off, at column 98 and row 55, to leave room for rounding.
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOut(dc, 100, 50, u"MMMM");
    EXPECT_GT(Ink(100, 30, 200, 50), 50);
    EXPECT_EQ(Ink(0, 0, 99, 200), 0);
    EXPECT_EQ(Ink(0, 55, 200, 200), 0);

    FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
    // Now the point is the top right corner of the text, so the 20 pixel cell covers rows 50 to 69
    // and ends at column 100.
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    TextOut(dc, 100, 50, u"MMMM");
    EXPECT_GT(Ink(0, 50, 100, 70), 50);
    EXPECT_EQ(Ink(101, 0, 200, 200), 0);
    EXPECT_EQ(Ink(0, 0, 200, 50), 0);

    FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
    // The point is the middle of the bottom edge. The halves may differ by a fifth: 100 pixels on
    // the left allow 80 to 120 on the right.
    SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
    TextOut(dc, 100, 50, u"MMMM");
    const int left = Ink(0, 0, 100, 50), right = Ink(100, 0, 200, 50);
    EXPECT_GT(left, 30);
    EXPECT_NEAR(left, right, left / 5);
    EXPECT_EQ(Ink(0, 50, 200, 200), 0);
}

// Smooth text has grey edge pixels, and measures as hard text does: layout must not move.
TEST_F(TextCanvas, SmoothTextBlendsItsEdgesAndKeepsItsExtent) {
    Use(MakeFont(u"Arial", 20));
    SetTextColor(dc, RGB(0, 0, 0));
    // Counts pixels that are neither black nor white, which finds blended edges only because the
    // text is black on white. The scanned area surrounds the text drawn at (50, 50).
    auto greys = [&] {
        int n = 0;
        for (int y = 40; y < 80; ++y)
            for (int x = 40; x < 160; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                n += c != RGB(0, 0, 0) && c != RGB(255, 255, 255);
            }
        return n;
    };
    Size hard{}, smooth{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, u"Valve 12", &hard));
    TextOut(dc, 50, 50, u"Valve 12");
    EXPECT_EQ(greys(), 0);
    // Without this the smooth text would be drawn over the hard text and its edges would blend
    // with black.
    FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
    SetSmoothing(dc, true);
    ASSERT_TRUE(GetTextExtentPoint32(dc, u"Valve 12", &smooth));
    TextOut(dc, 50, 50, u"Valve 12");
    EXPECT_GT(greys(), 20);
    EXPECT_EQ(smooth.cx, hard.cx);
    EXPECT_EQ(smooth.cy, hard.cy);
}

TEST_F(TextCanvas, RotatedTextGoesCounterClockwise) {
    // 90 degrees: the baseline runs up the screen, tops of glyphs to the left.
    Use(MakeFont(u"Arial", 20, 900));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOut(dc, 100, 150, u"MMMM");
    // The text starts at (100, 150) and climbs, so its ink lies above row 150 and within 20
    // columns left of the baseline.
    EXPECT_GT(Ink(80, 90, 101, 150), 50);
    EXPECT_EQ(Ink(0, 151, 200, 200), 0);
    EXPECT_EQ(Ink(103, 0, 200, 200), 0);
    // 180 degrees: upside down, running left.
    FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
    // The alignment set above still holds, so (100, 100) is again the start of the baseline.
    // Turned by 180 degrees, the glyphs hang below it.
    Use(MakeFont(u"Arial", 20, 1800));
    TextOut(dc, 100, 100, u"MMMM");
    EXPECT_GT(Ink(40, 100, 101, 120), 50);
    EXPECT_EQ(Ink(0, 0, 200, 98), 0);
}

TEST_F(TextCanvas, OpaqueBackgroundFillsTheCell) {
    Use(MakeFont(u"Arial", 20));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // Spaces have no ink, so whatever colour appears comes from the background fill.
    TextOut(dc, 10, 10, u"  ");
    Size size;
    GetTextExtentPoint32(dc, u"  ", &size);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 255));
    // The fill is half-open: the last blue pixel is at extent - 1. The white probes stand one
    // pixel beyond the edge.
    EXPECT_EQ(GetPixel(dc, 10 + size.cx - 1, 10 + size.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 10 + size.cx + 1, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 10, 10 + size.cy + 1), RGB(255, 255, 255));
}

// The map platform's marker font, which no font package provides, is drawn from its shapes'
// outlines: each character fills its shape in the text colour, one em across, and measures as
// any glyph does; a character it lacks advances and draws nothing.
TEST_F(TextCanvas, TheMarkerFaceDrawsItsShapes) {
    // The lookup ignores case here too and returns the name in its proper spelling.
    EXPECT_EQ(ResolvedFamily(u"quib default marker"), "QUIB Default Marker");
    Use(MakeFont(u"QUIB Default Marker", -40)); // an em of 40 pixels
    SetTextColor(dc, RGB(255, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    GlyphMetrics gm;
    ASSERT_TRUE(GetGlyphMetrics(dc, u'!', &gm));
    EXPECT_NEAR(gm.blackBoxX, 40, 1);
    EXPECT_NEAR(gm.blackBoxY, 40, 1);
    // A top 32 above the baseline and a height of 40 leave 8 below it, which puts the centre 32 -
    // 20 = 12 above the baseline.
    EXPECT_NEAR(gm.glyphOrigin.y, 32, 1); // from the descent to the ascent
    EXPECT_EQ(gm.cellIncX, 40);
    // Probes from the shape's centre, 20 pixels right of the pen and 12 above the baseline.
    struct Case {
        char16_t ch;
        std::vector<std::pair<int, int>> inked, blank;
    };
    // Offsets grow right and down. Each shape has a half width of 20: (17, 17) is 24 from the
    // centre and so outside the circle, while (18, 18) is still inside the square.
    const Case cases[] = {
        {u'!', {{0, 0}, {17, 0}, {0, -17}}, {{17, 17}, {-17, -17}}}, // circle
        {u'"', {{0, 0}, {18, 18}, {-18, -18}}, {}},                  // square
        {u'E', {{0, 0}, {17, 0}, {0, 17}}, {{10, 10}, {-10, -10}}},  // cross
        {u'D', {{0, 0}, {10, 10}, {-10, 10}}, {{15, 0}, {0, -15}}},  // X
        {u'Y', {{0, 0}, {15, 0}, {0, -15}}, {{14, 14}, {-14, 14}}},  // diamond
    };
    for (const Case& c : cases) {
        FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
        TextOut(dc, 50, 100, std::u16string(1, c.ch));
        // The pen is at (50, 100), so the centre is at (50 + 20, 100 - 12) = (70, 88).
        for (const auto& [x, y] : c.inked)
            EXPECT_EQ(GetPixel(dc, 70 + x, 88 + y), RGB(255, 0, 0))
                << char(c.ch) << " at " << x << "," << y;
        for (const auto& [x, y] : c.blank)
            EXPECT_EQ(GetPixel(dc, 70 + x, 88 + y), RGB(255, 255, 255))
                << char(c.ch) << " at " << x << "," << y;
        // The shape should fill rows 68 to 107 and columns 50 to 89. These two checks allow one
        // pixel more on each side.
        EXPECT_EQ(Ink(0, 0, 200, 67) + Ink(0, 109, 200, 200), 0) << char(c.ch);
        EXPECT_EQ(Ink(0, 0, 49, 200) + Ink(91, 0, 200, 200), 0) << char(c.ch);
    }
    FillRect(dc, {0, 0, 200, 200}, GetStockObject(WHITE_BRUSH));
    TextOut(dc, 50, 100, u"A");
    EXPECT_EQ(Ink(0, 0, 200, 200), 0);
    Size size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, u"!A", &size));
    EXPECT_EQ(size, (Size{80, 40}));
}

TEST(Fonts, EnumerationListsTheStylesOfTheMappedFamily) {
    const HDC dc = CreateCompatibleDC(0);
    std::vector<std::pair<int, bool>> seen;
    double ratio = 0;
    // A non-zero return asks for the next style, and the enumeration hands back the callback's
    // last value.
    const int last = EnumFontFamilies(dc, u"Arial", [&](const LogFont& lf, const TextMetric& tm) {
        seen.emplace_back(lf.weight, lf.italic);
        // The callback is given the name that was asked for, not the family it maps to.
        EXPECT_EQ(lf.faceName, u"Arial");
        // Takes the first upright style of normal weight; the test for zero keeps later ones from
        // replacing it.
        if (!lf.italic && lf.weight <= 500 && ratio == 0) {
            ratio = static_cast<double>(tm.aveCharWidth) / tm.height;
        }
        return 1;
    });
    EXPECT_EQ(last, 1);
    EXPECT_GE(seen.size(), 4u);
    // 904 / 2048 em times 17.9 / 20 em per cell is 0.395.
    EXPECT_NEAR(ratio, 0.395, 0.005);
    int calls = 0;
    EXPECT_EQ(EnumFontFamilies(dc, u"Arial",
                               [&](const LogFont&, const TextMetric&) {
                                   ++calls;
                                   return 0;
                               }),
              0);
    // Returning 0 stops the enumeration after the first style, although at least four are
    // available.
    EXPECT_EQ(calls, 1);
    DeleteDC(dc);
}

TEST(Recording, TextIsLoggedInDeviceUnits) {
    const HDC dc = CreateRecordingDC({2000, 3000, 200, 300}); // 10 pixels per mm
    // A unit is a tenth of a millimetre, here exactly one pixel, and y grows upwards. So -500 is
    // logged as 500 and the font height stays 50.
    SetMapMode(dc, MM_LOMETRIC);
    const HFONT f = MakeFont(u"Arial", 50);
    SelectObject(dc, f);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 1000, 0, u"Title");
    TextOut(dc, 1000, -500, u"\u00e9t\u00e9");
    const auto calls = RecordedCalls(dc);
    ASSERT_EQ(calls.size(), 2u);
    // In the logged text, align=6 is TA_CENTER, to which TA_TOP adds nothing.
    EXPECT_EQ(calls[0],
              "TextOut (1000,0) \"Title\" font(Arial,50,esc=0,w=400) align=6 color=#000000");
    // A reverse search from position 0 that returns 0 means the line starts with this text. The
    // accented letters are logged as UTF-8.
    EXPECT_EQ(calls[1].rfind("TextOut (1000,500) \"\xc3\xa9t\xc3\xa9\" font(", 0), 0u);
    DeleteDC(dc);
    DeleteObject(f);
}

} // namespace
