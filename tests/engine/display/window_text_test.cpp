// Text on the window device, measured against the metrics of the font it was drawn with.
#include "display/text_extent.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class WindowTextTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        Record_();
        BeginDeviceDrawing(space_);
        ClearCalls();
        SetTextPrecision(2);
        SetTextSize(2.0); // 20 pixels at 10 pixels per unit
    }
    // The metrics of the face at a pixel height, as the device reads them.
    static gdi::TextMetric Metrics(int height) {
        const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
        gdi::LogFont f;
        f.height = height;
        f.faceName = u"Arial";
        const gdi::HFONT font = gdi::CreateFontIndirect(f);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
        gdi::TextMetric m;
        gdi::GetTextMetrics(dc, &m);
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(font);
        gdi::DeleteDC(dc);
        return m;
    }
    BackingEntry& Refresh() { return *FindBackingEntry(RecGetInt(numfen_, A_NUMFEN_SSWIN)); }
};

// The single line of a TextOut call: its reference point, alignment and font.
struct TextCall {
    int x = 0, y = 0;
    std::string rest;
};
TextCall Parse(const std::string& line) {
    TextCall t;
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
    EXPECT_EQ(second.y, first.y + static_cast<int>(1.5 * m.height));
    EXPECT_THAT(first.rest, HasSubstr("\"ab\" font(Arial,20,esc=0,w=400) align=24"));
    EXPECT_THAT(second.rest, HasSubstr("\"cd\""));
    // The refresh rectangle holds the paragraph around its anchor, within the backing.
    EXPECT_EQ(Refresh().top, 70 - static_cast<int>(2 * 1.5 * m.height));
    EXPECT_EQ(Refresh().bottom, kHeight - 1);
    EXPECT_EQ(Refresh().left, 0);
}

TEST_F(WindowTextTest, ASingleCentredGlyphIsCentredOnItsBlackBox) {
    SetTextAlignment(2, 3);
    DrawTextItem(Text(1, 1, u"W"), IdentityTransform());
    const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
    gdi::LogFont f;
    f.height = 20;
    f.faceName = u"Arial";
    const gdi::HFONT font = gdi::CreateFontIndirect(f);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::GlyphMetrics g;
    ASSERT_TRUE(gdi::GetGlyphMetrics(dc, u'W', &g));
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
    gdi::DeleteDC(dc);
    ASSERT_EQ(Calls().size(), 1u);
    const TextCall t = Parse(Calls()[0]);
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
        FlushRefreshRectangle(numfen_);
        ClearCalls();
        SetTextPrecision(c.precision);
        SetTextSize(c.size);
        DrawTextItem(text, IdentityTransform());
        EXPECT_EQ(Calls().size(), c.drawn ? 1u : 0u) << c.precision << " " << c.size;
        EXPECT_EQ(!Refresh().empty, c.drawn) << c.precision << " " << c.size;
    }
}

TEST_F(WindowTextTest, OnlyTheRotatingPrecisionsFollowTheOrientation) {
    SetTextOrientation(0, 1, IdentityTransform());
    SetTextAlignment(1, 1);
    const Record* text = Text(1, 1, u"up");
    for (auto [precision, font] :
         {std::pair{0, "font(Arial,20,esc=900,w=400)"},
          std::pair{2, "font(Arial,20,esc=900,w=400)"}, std::pair{1, "font(Arial,20,esc=0,w=400)"},
          std::pair{5, "font(Arial,20,esc=0,w=400)"}}) {
        SetTextPrecision(precision);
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

TEST_F(WindowTextTest, MirroringSwapsTheAlignmentItMirrors) {
    const Record* text = Text(0, 0, u"mirror");
    PlacementTransform mirrorX;
    mirrorX.mode = 7;
    mirrorX.sx = -1;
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
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("color=#ff0000 bk=#ffffff")));
    SetTextBackgroundColor(kBlue);
    ClearCalls();
    DrawTextItem(text, IdentityTransform());
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("bk=#0000ff")));
    SetTextBackgroundColor(-2);
    ClearCalls();
    DrawTextItem(text, IdentityTransform());
    EXPECT_THAT(Calls()[0], ::testing::Not(HasSubstr("bk=")));

    // Labels follow the space's label zoom.
    RecSetDouble(space_, A_ESPACE_ZOOML, 2.0);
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
    const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
    auto width = [&](int height) {
        gdi::LogFont f;
        f.height = height;
        f.faceName = u"Arial";
        const gdi::HFONT font = gdi::CreateFontIndirect(f);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
        gdi::Size size;
        gdi::GetTextExtentPoint32(dc, u"Extent", &size);
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(font);
        return size.cx;
    };
    const auto plain = GetTextExtent(u"Extent", a);
    EXPECT_DOUBLE_EQ(plain[1].x - plain[0].x, (width(14) + 1) * 0.5);
    EXPECT_EQ(GetTextExtent(u"Extent", a, nullptr)[1].x, plain[1].x);
    // In the fixture's space a pixel is 0.1 units and the text is measured at its 70 pixels.
    const auto spaced = GetTextExtent(u"Extent", a, space_);
    EXPECT_DOUBLE_EQ(spaced[1].x - spaced[0].x, (width(70) + 1) * 0.1);
    gdi::DeleteDC(dc);
}

} // namespace
} // namespace vesk::testing
