// Text on the window device, measured against the metrics of the font it was drawn with.
#include "display/font_table.h"
#include "display/text_extent.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Draws text items into a recording context and compares the recorded TextOut calls with metrics
// measured from the same font. The base fixture opens the engine and RecordDrawing begins a
// drawing of the space; only then are the text attributes set, and each test changes them as it
// needs. Expected positions come from the fixture's projection, with WithFont and Metrics
// supplying the font's real measurements, so few pixel values are fixed in advance. The last two
// tests draw nothing and check GetTextExtent, which measures text in world units.
class WindowTextTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        RecordDrawing();
        SetTextPrecision(2);
        SetTextSize(2.0); // 20 pixels at 10 pixels per unit
    }
    // Runs fn on a memory context holding the default face at a pixel height, as the device
    // makes it.
    template <class Fn> static auto WithFont(int height, Fn fn) {
        const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
        gdi::LogFont f;
        f.height = height;
        f.faceName = u"Arial";
        const gdi::HFONT font = gdi::CreateFontIndirect(f);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
        const auto result = fn(dc);
        // The font must be out of the context before it is deleted, as GDI does not allow deleting
        // an object that is still selected. The result is computed before this, while the font is
        // still in place.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(font);
        gdi::DeleteDC(dc);
        return result;
    }
    static gdi::TextMetric Metrics(int height) {
        return WithFont(height, [](gdi::HDC dc) {
            gdi::TextMetric m;
            gdi::GetTextMetrics(dc, &m);
            return m;
        });
    }
};

// The single line of a TextOut call: its reference point, alignment and font.
struct TextCall {
    int x = 0, y = 0;
    std::string rest;
};
TextCall Parse(const std::string& line) {
    TextCall t;
    // A line that is not a TextOut call leaves x and y at 0; the whole line is kept in rest for
    // substring checks.
    std::sscanf(line.c_str(), "TextOut (%d,%d)", &t.x, &t.y);
    t.rest = line;
    return t;
}

TEST_F(WindowTextTest, TwoLinesAtSpacingHalfStepOneAndAHalfHeights) {
    SetTextAlignment(1, 2); // top left
    SetTextSeparator(u'|');
    SetTextLineSpacing(0.5);
    DrawTextItem(Text(1, 1, u"ab|cd"), IdentityTransform()); // anchor pixel (30, 70)
    const gdi::TextMetric m = Metrics(20);
    ASSERT_EQ(Calls().size(), 2u);
    const TextCall first = Parse(Calls()[0]), second = Parse(Calls()[1]);
    EXPECT_EQ(first.x, 30);
    EXPECT_EQ(first.y, 70 + m.ascent) << "one ascent below the anchor";
    EXPECT_EQ(second.x, 30);
    // Text is placed by its baseline, so for top alignment the first baseline lies one ascent
    // below the anchor. The next is 1.5 heights further down, the spacing of 0.5 coming on top of
    // a full line.
    EXPECT_EQ(second.y, first.y + static_cast<int>(1.5 * m.height));
    EXPECT_THAT(first.rest, HasSubstr("\"ab\" font(Arial,20,esc=0,w=400) align=24"));
    EXPECT_THAT(second.rest, HasSubstr("\"cd\""));
    // The refresh rectangle holds the paragraph around its anchor, within the backing.
    EXPECT_EQ(Refresh().top, 70 - static_cast<int>(2 * 1.5 * m.height));
    // With a height of 20 the reach is 2 * 1.5 * 20 = 60 pixels each way: the top is 70 - 60 = 10,
    // while 70 + 60 = 130 is past the backing and is cut to 99.
    EXPECT_EQ(Refresh().bottom, kHeight - 1);
    EXPECT_EQ(Refresh().left, 0);
}

TEST_F(WindowTextTest, ASingleCentredGlyphIsCentredOnItsBlackBox) {
    SetTextAlignment(2, 3);
    DrawTextItem(Text(1, 1, u"W"), IdentityTransform());
    gdi::GlyphMetrics g;
    ASSERT_TRUE(WithFont(20, [&](gdi::HDC dc) { return gdi::GetGlyphMetrics(dc, u'W', &g); }));
    ASSERT_EQ(Calls().size(), 1u);
    const TextCall t = Parse(Calls()[0]);
    // The glyph's ink is centred, not its advance. For a box 18 x 14 with its origin at (1, 14), x
    // is 30 - (1 + 9) = 20 and y is 70 + 14 - 7 = 77.
    EXPECT_EQ(t.x, static_cast<int>(30 - (g.glyphOrigin.x + g.blackBoxX / 2.0)));
    EXPECT_EQ(t.y, static_cast<int>(70 + g.glyphOrigin.y - g.blackBoxY / 2.0));
    EXPECT_THAT(t.rest, HasSubstr("align=24"));
    // Two characters are laid out as a line, centred on the advance.
    ClearCalls();
    DrawTextItem(Text(1, 1, u"WW"), IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("align=30")));
}

TEST_F(WindowTextTest, TextBelowFourAndAHalfPixelsIsNotDrawnNorRefreshed) {
    struct Case {
        int precision;
        double size;
        bool drawn;
    };
    // Precision 2 at 10 pixels per unit; precision 0 at the space's point zoom of 1.
    const Case cases[] = {
        {2, 0.44, false}, {2, 0.45, true}, {0, 4.4, false}, {0, 4.5, true}, {1, 0.44, false}};
    const Record* text = Text(1, 1, u"small");
    for (const Case& c : cases) {
        // Empties the refresh rectangle left by the previous case, so that finding it non-empty
        // afterwards can only come from this draw.
        FlushRefreshRectangle(numfen_);
        ClearCalls();
        SetTextPrecision(c.precision);
        SetTextSize(c.size);
        DrawTextItem(text, IdentityTransform());
        // The limit is on pixels, not on the size asked: 0.45 * 10 and 4.5 * 1 both give exactly
        // 4.5 and are drawn, while 0.44 * 10 = 4.4 is not.
        EXPECT_EQ(Calls().size(), c.drawn ? 1u : 0u) << c.precision << " " << c.size;
        EXPECT_EQ(!Refresh().empty, c.drawn) << c.precision << " " << c.size;
    }
}

TEST_F(WindowTextTest, OnlyTheRotatingPrecisionsFollowTheOrientation) {
    // The direction (0, 1) points straight up, a quarter turn, which the font reports as an
    // escapement of 900 tenths of a degree.
    SetTextOrientation(0, 1, IdentityTransform());
    SetTextAlignment(1, 1);
    const Record* text = Text(1, 1, u"up");
    for (auto [precision, font] :
         {std::pair{0, "font(Arial,20,esc=900,w=400)"},
          std::pair{2, "font(Arial,20,esc=900,w=400)"}, std::pair{1, "font(Arial,20,esc=0,w=400)"},
          std::pair{5, "font(Arial,20,esc=0,w=400)"}}) {
        SetTextPrecision(precision);
        // Precision 0 is scaled by the point zoom of 1 and the others by 10 pixels per unit, so
        // both sizes come to 20 pixels and only the escapement differs.
        SetTextSize(precision == 0 ? 20.0 : 2.0);
        ClearCalls();
        DrawTextItem(text, IdentityTransform());
        EXPECT_THAT(Calls(), ElementsAre(HasSubstr(font))) << precision;
    }
    // Upright text at baseline-bottom-left alignment is drawn bottom-left at the anchor.
    SetTextAlignment(1, 4);
    SetTextPrecision(1);
    ClearCalls();
    DrawTextItem(text, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("TextOut (30,70) \"up\" font(Arial,20,esc=0,w=400) "
                                               "align=8")));
}

TEST_F(WindowTextTest, UprightFontsTakeTheirListedSizeOrTheHeightAsked) {
    const int sizes[] = {8, 10, 14};
    SetFontEntry(3, u"Arial", sizes);
    const int added = AddFont(u"Liberation Serif");
    SetTextPrecision(1);
    SetTextAlignment(1, 2);
    const Record* text = Text(1, 1, u"sized");
    struct Case {
        int font;
        double size;
        const char* drawn;
    };
    // A font with listed sizes takes the nearest: 12 pixels lies midway between 10 and 14 and goes
    // to 10, 13 goes to 14, and 60 stops at the largest, 14. A font without a list takes the
    // height asked, 12, but 60 is held to 39.
    const Case cases[] = {
        {3, 1.2, "font(Arial,10,"},
        {3, 1.3, "font(Arial,14,"},
        {3, 6.0, "font(Arial,14,"},
        {added, 1.2, "font(Liberation Serif,12,"},
        {added, 6.0, "font(Liberation Serif,39,"},
    };
    for (const Case& c : cases) {
        SetTextFont(c.font);
        SetTextSize(c.size);
        ClearCalls();
        DrawTextItem(text, IdentityTransform());
        EXPECT_THAT(Calls(), ElementsAre(HasSubstr(c.drawn))) << c.font << " " << c.size;
    }
}

TEST_F(WindowTextTest, MirroringSwapsTheAlignmentItMirrors) {
    const Record* text = Text(0, 0, u"mirror");
    PlacementTransform mirrorX;
    mirrorX.mode = 7;
    mirrorX.sx = -1;
    // Copied for its mode; the x scale is then set back to 1 so that only y is mirrored.
    PlacementTransform mirrorY = mirrorX;
    mirrorY.sx = 1;
    mirrorY.sy = -1;
    const gdi::TextMetric m = Metrics(20);
    struct Case {
        const PlacementTransform& t;
        int horizontal, vertical;
        unsigned align;
        int y;
    };
    // The anchor (0, 0) falls on pixel row 80. Top alignment puts the baseline an ascent below it
    // and bottom alignment a descent above it, so y shows which of the two was really used.
    const Case cases[] = {
        {IdentityTransform(), 1, 2, 24, 80 + m.ascent},
        {mirrorX, 1, 2, 24 | 2, 80 + m.ascent}, // left becomes right
        {mirrorX, 3, 2, 24, 80 + m.ascent},     // and right left
        {mirrorX, 2, 2, 24 | 6, 80 + m.ascent}, // centre stays
        {mirrorY, 1, 2, 24, 80 - m.descent},    // top becomes bottom
        {mirrorY, 1, 4, 24, 80 + m.ascent},     // and bottom top
    };
    SetTextSeparator(u'|'); // no single-line shortcut
    for (const Case& c : cases) {
        SetTextAlignment(c.horizontal, c.vertical);
        ClearCalls();
        DrawTextItem(text, c.t);
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_THAT(Calls()[0], HasSubstr("align=" + std::to_string(c.align)))
            << c.horizontal << c.vertical;
        EXPECT_EQ(Parse(Calls()[0]).y, c.y) << c.horizontal << c.vertical;
    }
}

TEST_F(WindowTextTest, BackgroundsAndLabelZoom) {
    SetTextAlignment(1, 2);
    SetCurrentTextColor(kRed);
    const Record* text = Text(1, 1, u"x y");
    SetTextBackgroundColor(-1);
    DrawTextItem(text, IdentityTransform());
    // White is the space's slot colour; the window's own background is blue, so -1 does not take
    // it from there.
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("color=#ff0000 bk=#ffffff")));
    SetTextBackgroundColor(kBlue);
    ClearCalls();
    DrawTextItem(text, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("bk=#0000ff")));
    SetTextBackgroundColor(-2);
    ClearCalls();
    DrawTextItem(text, IdentityTransform());
    // With -2 no background is recorded at all.
    EXPECT_THAT(Calls()[0], ::testing::Not(HasSubstr("bk=")));

    // Labels follow the space's label zoom.
    RecSetDouble(space_, A_ESPACE_ZOOML, 2.0);
    // The label hangs from a chain of records whose graphic object is bound to the space; that is
    // how the draw can find the label zoom set above.
    Record* label =
        RecCreateTEXTEGRAPH(RecCreateOBJGRAPH(RecCreateOBJAPP(RecCreateRESEAU()), space_));
    RecSetString(label, A_TEXTEGRAPH_VALTEXTE, u"label");
    ClearCalls();
    DrawLabelText(label, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("\"label\" font(Arial,40,")));
}

TEST_F(WindowTextTest, ExtentsWithoutASpaceAreMeasuredAtFourteenPixelsAndScaled) {
    TextAttributes a;
    a.size = 7.0;
    a.precision = 2;
    a.horizontal = 1;
    a.vertical = 4;
    auto width = [](int height) {
        return WithFont(height, [](gdi::HDC dc) {
            gdi::Size size;
            gdi::GetTextExtentPoint32(dc, u"Extent", &size);
            return size.cx;
        });
    };
    const auto plain = GetTextExtent(u"Extent", a);
    // Size 7 measured at 14 pixels gives a scale of 7 / 14 = 0.5, applied after one pixel is added
    // to the width: 40 pixels would give 41 * 0.5 = 20.5 units.
    EXPECT_DOUBLE_EQ(plain[1].x - plain[0].x, (width(14) + 1) * 0.5);
    EXPECT_EQ(GetTextExtent(u"Extent", a, nullptr)[1].x, plain[1].x);
    // In the fixture's space a pixel is 0.1 units and the text is measured at its 70 pixels.
    const auto spaced = GetTextExtent(u"Extent", a, space_);
    EXPECT_DOUBLE_EQ(spaced[1].x - spaced[0].x, (width(70) + 1) * 0.1);
}

TEST_F(WindowTextTest, ExtentsOfABlockTurnWithThePlacedOrientation) {
    GraphicAttributes block;
    block.textSize = 2.0;
    block.textPrecision = 2;
    block.horizontal = 1;
    block.vertical = 4;
    TextAttributes a;
    a.size = 2.0;
    a.precision = 2;
    const auto flat = GetTextExtent(u"turn", a, space_);
    EXPECT_EQ(GetTextExtent(u"turn", space_, IdentityTransform(), block)[2].x, flat[2].x);
    // Turned a quarter by the placement: x becomes y.
    PlacementTransform quarter;
    quarter.mode = 3;
    // This matrix sends (x, y) to (-y, x), which is why the turned corner is compared with the
    // flat one's x and negated y.
    quarter.m11 = quarter.m22 = 0;
    quarter.m12 = -1;
    quarter.m21 = 1;
    const auto turned = GetTextExtent(u"turn", space_, quarter, block);
    EXPECT_NEAR(turned[1].y, flat[1].x, 1e-9);
    EXPECT_NEAR(turned[1].x, -flat[1].y, 1e-9);
    // Upright precisions do not turn.
    block.textPrecision = 1;
    a.precision = 1;
    EXPECT_EQ(GetTextExtent(u"turn", space_, quarter, block)[1].x,
              GetTextExtent(u"turn", a, space_)[1].x);
    // The current attributes stay as they were.
    EXPECT_EQ(CurrentGraphicAttributes().textPrecision, 2);
}

} // namespace
} // namespace vesk::testing
