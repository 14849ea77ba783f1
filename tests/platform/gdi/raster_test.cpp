// Pixel probes on memory and window DCs: our own coverage rules.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/framebuffer.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace vesk::gdi;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Provides a white memory bitmap of 100 by 80 pixels selected into a DC. The size is repeated as
// plain numbers in Snapshot and in many tests, so it cannot be changed here alone.
class Canvas : public ::testing::Test {
  protected:
    void SetUp() override {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, 100, 80);
        ASSERT_NE(SelectObject(dc, bitmap), 0u);
        FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
    }
    void TearDown() override {
        // The order matters: the bitmap and often a pen or brush are still selected, and
        // DeleteObject refuses selected objects until their DC is gone.
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_TRUE(DeleteObject(bitmap));
        for (HGDIOBJ o : owned)
            DeleteObject(o);
    }
    // Notes an object for deletion in TearDown and hands it back, so the call can be wrapped
    // around the one that creates it.
    HGDIOBJ Own(HGDIOBJ o) {
        owned.push_back(o);
        return o;
    }
    void UsePen(int style, int width, COLORREF c) {
        SelectObject(dc, Own(CreatePen(style, width, c)));
    }
    void UseBrush(HBRUSH b) { SelectObject(dc, b); }
    // Anything that is not white counts as drawn. That includes CLR_INVALID, which GetPixel gives
    // for a point outside the clip, so tests with a clip remove it before they probe.
    bool Drawn(int x, int y) { return GetPixel(dc, x, y) != kWhite; }
    // Goes row by row, so pixel (x, y) is at index y * 100 + x. It reads through GetPixel and
    // therefore wants no clip in place.
    std::vector<COLORREF> Snapshot() {
        std::vector<COLORREF> all;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                all.push_back(GetPixel(dc, x, y));
        return all;
    }

    HDC dc = 0;
    HBITMAP bitmap = 0;
    std::vector<HGDIOBJ> owned;
};

TEST(WindowDc, FillRectCoversEveryPixelOfTheFramebuffer) {
    vesk::win::Framebuffer fb;
    fb.width = 37;
    fb.height = 23;
    // Each row has room for 40 pixels of four bytes but shows 37, so a fill that took the stride
    // for the width would spill into the last three.
    fb.stride = 40 * 4;
    fb.pixels.assign(static_cast<std::size_t>(40) * 23, 0);
    const HDC dc = CreateWindowDC(fb);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(FillRect(dc, {0, 0, 37, 23}, brush));
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t want = x < 37 ? 0xFF010203u : 0u; // padding untouched
            ASSERT_EQ(fb.Row(y)[x], want) << x << "," << y;
        }
    }
    // The host resizes the framebuffer; the DC follows.
    fb.width = 50;
    // The new buffer has 1150 pixels where the old one had 920, so its storage may move. The DC
    // must look up pixels, width and stride at every call and keep none of them from its creation;
    // fb in turn has to outlive the DC.
    fb.stride = 50 * 4;
    fb.pixels.assign(static_cast<std::size_t>(50) * 23, 0);
    FillRect(dc, {0, 0, 50, 23}, brush);
    EXPECT_EQ(fb.Row(22)[49], 0xFF010203u);
    DeleteDC(dc);
    DeleteObject(brush);
}

TEST(WindowDc, DrawsIntoTheWindowsClientAreaWhileTheWindowLives) {
    vesk::win::WndClass cls;
    cls.name = u"GdiTest";
    cls.proc = vesk::win::DefWindowProc;
    vesk::win::RegisterClass(cls);
    const vesk::win::Hwnd hwnd = vesk::win::CreateWindowEx(0, u"GdiTest", u"", 0, 0, 0, 40, 30, 0);
    ASSERT_NE(hwnd, 0u);
    vesk::win::Framebuffer* fb = vesk::win::GetWindowFramebuffer(hwnd);
    ASSERT_NE(fb, nullptr);
    const HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, 0u);
    SetPixel(dc, 3, 2, RGB(1, 2, 3));
    EXPECT_EQ(fb->Row(2)[3], 0xFF010203u);
    // From here on fb is not touched again, since the framebuffer belongs to the window. The DC
    // handle itself stays valid and still has to be released: writing reports no error, reading
    // gives CLR_INVALID.
    EXPECT_TRUE(vesk::win::DestroyWindow(hwnd));
    EXPECT_TRUE(SetPixel(dc, 3, 2, RGB(9, 9, 9)) != CLR_INVALID); // goes nowhere
    EXPECT_EQ(GetPixel(dc, 3, 2), CLR_INVALID);
    EXPECT_TRUE(ReleaseDC(hwnd, dc));
    EXPECT_EQ(GetDC(hwnd), 0u);
    vesk::win::UnregisterClass(u"GdiTest");
}

TEST_F(Canvas, OnePixelLinesLeaveOutTheirEndPixel) {
    UsePen(PS_SOLID, 1, kRed);
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 20, 10);
    EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 19, 10), kRed);
    EXPECT_FALSE(Drawn(20, 10));
    // The position is the end point although its pixel was not drawn, so a following LineTo begins
    // with that pixel and none is missed or drawn twice.
    EXPECT_EQ(GetCurrentPosition(dc), (Point{20, 10}));
    // Diagonal and steep lines too.
    MoveToEx(dc, 30, 30, nullptr);
    LineTo(dc, 35, 35);
    EXPECT_TRUE(Drawn(34, 34));
    EXPECT_FALSE(Drawn(35, 35));
    // A steep line is stepped along y instead of x, so its two ends are checked separately.
    MoveToEx(dc, 50, 40, nullptr);
    LineTo(dc, 52, 30);
    EXPECT_TRUE(Drawn(50, 40));
    EXPECT_FALSE(Drawn(52, 30));
}

TEST_F(Canvas, PolylineDrawsSharedVerticesOnce) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // On black, XOR with 127 gives 127, and a second time gives 0 again, so a pixel touched twice
    // is told apart from one touched once.
    FillRect(dc, {0, 0, 100, 80}, GetStockObject(BLACK_BRUSH));
    UsePen(PS_SOLID, 1, RGB(127, 127, 127));
    SetROP2(dc, R2_XORPEN);
    // The first point is repeated to close the box. Every corner is the end of one side and the
    // start of the next, so it is drawn once if each side leaves out its end pixel.
    const Point box[] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}, {10, 10}};
    Polyline(dc, box);
    // A vertex XORed twice would come back black.
    for (const Point& p : box)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(127, 127, 127)) << p.x;
    EXPECT_EQ(GetPixel(dc, 25, 10), RGB(127, 127, 127));
    // Polyline draws the outline alone; the brush plays no part.
    EXPECT_EQ(GetPixel(dc, 25, 20), RGB(0, 0, 0));
}

// Also with smoothing on: feedback drawn in XOR must stay hard-edged to be undone.
TEST_F(Canvas, XorTwiceRestoresTheBufferByteForByte) {
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "hard");
        // The first pass leaves the DC in XOR mode, so the second has to begin by setting copy
        // mode again.
        SetROP2(dc, R2_COPYPEN);
        SetSmoothing(dc, smooth);
        // A picture underneath so that XOR meets many colours.
        for (int i = 0; i < 8; ++i) {
            const HBRUSH b = Own(CreateSolidBrush(RGB(i * 30, 255 - i * 20, i * 7)));
            FillRect(dc, {i * 12, 0, i * 12 + 12, 80}, b);
        }
        const std::vector<COLORREF> before = Snapshot();
        SetROP2(dc, R2_XORPEN);
        UseBrush(GetStockObject(NULL_BRUSH));
        const Point rubber[] = {{5, 5}, {90, 12}, {60, 70}, {5, 5}};
        auto draw = [&] {
            UsePen(PS_DOT, 1, RGB(127, 127, 127));
            Polyline(dc, rubber);
            Rectangle(dc, 20, 20, 60, 50);
            Ellipse(dc, 30, 10, 80, 60);
            UsePen(PS_SOLID, 4, RGB(127, 127, 127));
            Polyline(dc, rubber);
            UseBrush(GetStockObject(GRAY_BRUSH));
            const Point tri[] = {{0, 79}, {50, 0}, {99, 79}};
            Polygon(dc, tri);
            // The brush is put back so that both runs of draw start from the same state. Otherwise
            // the second run would fill the rectangle and the ellipse in grey, and the two would
            // not cancel.
            UseBrush(GetStockObject(NULL_BRUSH));
        };
        draw();
        // Makes sure that something was drawn, as two runs that do nothing would restore the
        // picture as well.
        EXPECT_NE(Snapshot(), before);
        draw();
        const std::vector<COLORREF> after = Snapshot();
        for (std::size_t i = 0; i < after.size(); ++i) {
            ASSERT_EQ(after[i], before[i]) << "pixel " << i % 100 << "," << i / 100;
        }
    }
}

TEST_F(Canvas, RectanglesAndEllipsesLeaveOutRightAndBottom) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    UseBrush(Own(CreateSolidBrush(kRed)));
    // Covers columns 10 to 19 and rows 10 to 14. With the null pen the brush fills the box right
    // up to those limits.
    Rectangle(dc, 10, 10, 20, 15);
    EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 19, 14), kRed);
    EXPECT_FALSE(Drawn(20, 14));
    EXPECT_FALSE(Drawn(19, 15));
    // Corners given the other way round are normalised.
    Rectangle(dc, 40, 25, 30, 20);
    EXPECT_TRUE(Drawn(30, 20));
    EXPECT_FALSE(Drawn(40, 24));
    // A circle of radius 20 at (50, 40) uses the box (30, 20)-(71, 61).
    FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
    UsePen(PS_SOLID, 1, kRed);
    // 71 - 30 = 41 columns, 30 to 70, so column 50 is the exact middle and the outermost pixels
    // lie 20 to either side. The rows go the same way from 20 to 60.
    Ellipse(dc, 30, 20, 71, 61);
    EXPECT_TRUE(Drawn(30, 40));
    EXPECT_TRUE(Drawn(70, 40));
    EXPECT_TRUE(Drawn(50, 20));
    EXPECT_TRUE(Drawn(50, 60));
    EXPECT_FALSE(Drawn(29, 40));
    EXPECT_FALSE(Drawn(71, 40));
    EXPECT_FALSE(Drawn(50, 61));
}

TEST_F(Canvas, SmallFilledEllipsesAreTheSamePixelsWhereverTheyAreDrawn) {
    // Without a clip, or inside a clip of one rectangle, a small ellipse is written from what is
    // kept for its size; under a clip of several rectangles it is filled through cairo. Both
    // must agree pixel for pixel, at every size and at odd and even places, hard-edged and
    // smooth; smooth ones over stripes of colour, so that their blended edges are compared too.
    UsePen(PS_NULL, 0, 0);
    UseBrush(Own(CreateSolidBrush(kRed)));
    const HRGN holed = Own(CreateRectRgn(0, 0, 100, 80));
    // Taking away the pixel at (99, 79) leaves a region of several rectangles, which selects the
    // other way of filling. The ellipses end before column 73 and row 77, so the missing corner
    // never cuts one.
    CombineRgn(holed, holed, Own(CreateRectRgn(99, 79, 100, 80)), RGN_DIFF);
    const HRGN one = Own(CreateRectRgn(0, 0, 100, 80));
    const HBRUSH stripes[] = {static_cast<HBRUSH>(Own(CreateSolidBrush(RGB(20, 200, 90)))),
                              static_cast<HBRUSH>(Own(CreateSolidBrush(RGB(250, 250, 10)))),
                              static_cast<HBRUSH>(Own(CreateSolidBrush(RGB(0, 0, 0))))};
    // Renews the ground under the ellipse and one pixel around it. The places start at 1 or more,
    // so x - 1 is never negative and i % 3 is a valid index.
    const auto paint = [&](int x, int y, int w, int h, bool striped) {
        if (!striped) {
            FillRect(dc, {x - 1, y - 1, x + w + 1, y + h + 1}, GetStockObject(WHITE_BRUSH));
            return;
        }
        for (int i = x - 1; i <= x + w; ++i)
            FillRect(dc, {i, y - 1, i + 1, y + h + 1}, stripes[i % 3]);
    };
    // The whole canvas: nothing beside the ellipse may differ either.
    const auto around = [&](int, int, int, int) {
        Dib dib;
        EXPECT_TRUE(GetDIBits(dc, bitmap, 24, &dib));
        return dib.bits;
    };
    for (const bool smooth : {false, true}) {
        SetSmoothing(dc, smooth);
        // Smooth drawing is tried at ten widths, hard-edged at all 36. The empty list is never
        // consulted, since the test below asks for smooth first.
        const std::vector<int> sides =
            smooth ? std::vector<int>{1, 2, 3, 4, 5, 7, 8, 12, 17, 36} : std::vector<int>{};
        for (int mode : {ALTERNATE, WINDING})
            for (int w = 1; w <= 36; ++w) {
                if (smooth && std::find(sides.begin(), sides.end(), w) == sides.end()) continue;
                // Circles and near circles, the thinnest shapes, and two fixed heights, up to 37
                // pixels high.
                for (int h : {w, w + 1, 1, 2, 17, 36})
                    for (const auto& [x, y] :
                         {std::pair{1, 1}, std::pair{12, 7}, std::pair{37, 40}}) {
                        SCOPED_TRACE(smooth ? "smooth" : "hard");
                        SetPolyFillMode(dc, mode);
                        std::vector<std::uint8_t> kept;
                        // The order counts: the run without a clip fills kept, and the run with
                        // the one-rectangle clip is compared against it. Hard-edged drawing skips
                        // the second run.
                        for (const HRGN clip : {HRGN{0}, one}) {
                            if (clip != 0 && !smooth) continue;
                            paint(x, y, w, h, smooth);
                            SelectClipRgn(dc, clip);
                            Ellipse(dc, x, y, x + w, y + h);
                            SelectClipRgn(dc, 0);
                            if (clip == 0) kept = around(x, y, w, h);
                            ASSERT_EQ(kept, around(x, y, w, h)) << w << "x" << h;
                        }
                        paint(x, y, w, h, smooth);
                        SelectClipRgn(dc, holed);
                        Ellipse(dc, x, y, x + w, y + h);
                        SelectClipRgn(dc, 0);
                        // The same ellipse through the region of several rectangles has to match
                        // what was kept.
                        ASSERT_EQ(kept, around(x, y, w, h))
                            << w << "x" << h << " at " << x << "," << y;
                    }
            }
    }
}

TEST_F(Canvas, ArcsSweepCounterClockwiseOnScreen) {
    UsePen(PS_SOLID, 1, kRed);
    // From 0 degrees (right) to 90 degrees (up): the upper-right quarter.
    Arc(dc, 20, 10, 80, 70, 90, 40, 50, 0);
    const int d = 21; // 30 / sqrt(2)
    // The middle of the quarter is at (71, 19). Three neighbouring pixels are accepted because
    // 21.2 may be rounded either way.
    EXPECT_TRUE(Drawn(50 + d, 40 - d) || Drawn(49 + d, 40 - d) || Drawn(50 + d, 41 - d));
    EXPECT_FALSE(Drawn(50 + d, 40 + d));
    EXPECT_FALSE(Drawn(50 - d, 40 - d));
    // A pie from 90 to 180 fills the upper-left quarter only.
    FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    UseBrush(Own(CreateSolidBrush(kRed)));
    Pie(dc, 20, 10, 80, 70, 50, 0, 0, 40);
    EXPECT_TRUE(Drawn(40, 30));
    EXPECT_FALSE(Drawn(60, 30));
    EXPECT_FALSE(Drawn(40, 50));
    // A chord cuts along the line between its ends.
    FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
    Chord(dc, 20, 10, 80, 70, 50, 0, 0, 40);
    // The chord joins (50, 10) and (20, 40), the line x + y = 60. The point (28, 20) has the sum
    // 48 and lies between line and curve; (40, 30) has 70, on the side of the centre, so the pie
    // contains it and the chord does not.
    EXPECT_TRUE(Drawn(28, 20));
    EXPECT_FALSE(Drawn(40, 30));
}

TEST_F(Canvas, HatchLinesComeEveryEightPixelsAndGapsStayUntouched) {
    // Pairs a hatch style with the rule for the pixels it colours. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Case {
        int hatch;
        bool (*on)(int x, int y);
    };
    const Case cases[] = {
        {HS_HORIZONTAL, [](int, int y) { return y % 8 == 0; }},
        {HS_VERTICAL, [](int x, int) { return x % 8 == 0; }},
        {HS_FDIAGONAL, [](int x, int y) { return x % 8 == y % 8; }},
        {HS_BDIAGONAL, [](int x, int y) { return (x + y) % 8 == 7; }},
    };
    SetBkMode(dc, TRANSPARENT);
    for (const Case& c : cases) {
        FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
        const HBRUSH hatch = Own(CreateHatchBrush(c.hatch, kRed));
        // The corner (3, 5) is deliberately no multiple of 8: the rules use plain canvas
        // coordinates, so the pattern has to be anchored to the canvas and not to the shape.
        FillRect(dc, {3, 5, 40, 37}, hatch);
        for (int y = 5; y < 37; ++y) {
            for (int x = 3; x < 40; ++x) {
                ASSERT_EQ(GetPixel(dc, x, y), c.on(x, y) ? kRed : kWhite)
                    << "hatch " << c.hatch << " at " << x << "," << y;
            }
        }
    }
    // Opaque mode paints the gaps with the background colour.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    UseBrush(Own(CreateHatchBrush(HS_HORIZONTAL, kRed)));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 50, 50, 70, 70);
    // Row 56 is 7 * 8 and so carries a line; row 57 is a gap, which opaque mode fills with blue.
    EXPECT_EQ(GetPixel(dc, 55, 56), kRed);
    EXPECT_EQ(GetPixel(dc, 55, 57), RGB(0, 0, 255));
}

TEST_F(Canvas, ClipRegionsCutDrawing) {
    const HRGN a = Own(CreateRectRgn(10, 10, 30, 30));
    const HRGN b = Own(CreateRectRgn(50, 10, 70, 30));
    const HRGN both = Own(CreateRectRgn(0, 0, 0, 0));
    // The two squares are 20 columns apart and cannot be merged into one rectangle, hence the
    // complex result. The rectangle given to both at its creation is replaced.
    EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(dc, both), COMPLEXREGION);
    UsePen(PS_SOLID, 1, kRed);
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, 100, 20);
    UseBrush(Own(CreateSolidBrush(kRed)));
    // Reaches from row 25 to 39 while the clip ends at row 29, so (60, 27) is filled and (60, 30)
    // is not.
    Rectangle(dc, 0, 25, 100, 40);
    SelectClipRgn(dc, 0); // GetPixel, too, sees only the clip
    EXPECT_TRUE(Drawn(10, 20));
    EXPECT_TRUE(Drawn(29, 20));
    EXPECT_FALSE(Drawn(30, 20));
    EXPECT_FALSE(Drawn(40, 20));
    EXPECT_TRUE(Drawn(60, 20));
    EXPECT_TRUE(Drawn(60, 27));
    EXPECT_FALSE(Drawn(40, 27));
    EXPECT_FALSE(Drawn(60, 30));
    EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
    SelectClipRgn(dc, a);
    // The point lies on the bitmap but to the right of the clip, and is refused instead of read.
    EXPECT_EQ(GetPixel(dc, 40, 10), CLR_INVALID);
    // Removing the clip lets drawing through again.
    EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
    SetPixel(dc, 40, 50, kRed);
    EXPECT_TRUE(Drawn(40, 50));
    // An empty region is not the same as no region: handle 0 removes the clip, while a region
    // without area shuts out all drawing.
    const HRGN empty = Own(CreateRectRgn(5, 5, 5, 5));
    EXPECT_EQ(SelectClipRgn(dc, empty), NULLREGION);
    SetPixel(dc, 41, 50, kRed);
    SelectClipRgn(dc, 0);
    EXPECT_FALSE(Drawn(41, 50));
}

TEST_F(Canvas, CosmeticDashesAndWideFlatPens) {
    UsePen(PS_DASH, 1, kRed);
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 60, 5);
    std::string seen;
    for (int x = 0; x < 26; ++x)
        seen += Drawn(x, 5) ? '#' : '.';
    // The dash is 18 pixels on and 6 off, so the pattern begins again at column 24, and 26 columns
    // show one full period and two pixels of the next.
    EXPECT_EQ(seen, "##################......##");

    LogBrush lb{BS_SOLID, kRed, 0};
    SelectObject(
        dc, Own(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, lb)));
    MoveToEx(dc, 20, 40, nullptr);
    LineTo(dc, 60, 40);
    // A width of 5 centred on row 40 covers rows 38 to 42.
    EXPECT_TRUE(Drawn(30, 38));
    EXPECT_TRUE(Drawn(30, 42));
    EXPECT_FALSE(Drawn(30, 44));
    // Caps that project by half the width would begin at about 17.5 and cover column 18.
    EXPECT_FALSE(Drawn(18, 40)); // flat ends do not stick out
    EXPECT_FALSE(Drawn(62, 40));
}

TEST_F(Canvas, PolygonsFillEvenOdd) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    UseBrush(Own(CreateSolidBrush(kRed)));
    // The points are joined in an order that makes the sides cross, so the inner area is enclosed
    // twice. Even-odd counting leaves it empty, while the winding count of two fills it. The tip
    // at (50, 15) is enclosed once and filled either way.
    const Point star[] = {{50, 5}, {70, 70}, {15, 28}, {85, 28}, {30, 70}};
    Polygon(dc, star);
    EXPECT_FALSE(Drawn(50, 40)); // the centre is crossed twice
    EXPECT_TRUE(Drawn(50, 15));
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star);
    EXPECT_TRUE(Drawn(50, 40));
}

TEST_F(Canvas, PaletteRelativeColoursResolveWhenDrawn) {
    std::vector<PaletteEntry> entries(256);
    entries[3] = {10, 20, 30, 0};
    const HPALETTE pal = Own(CreatePalette(entries));
    SelectPalette(dc, pal, false);
    EXPECT_EQ(RealizePalette(dc), 256);
    // The index is looked up in the selected palette at the moment of drawing and the resulting
    // colour goes into the bitmap. That is why the later change of entry 3 leaves this pixel alone
    // and shows in the next one.
    SetPixel(dc, 5, 5, PALETTEINDEX(3));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 20, 30));
    // Changing the entry does not recolour what was drawn.
    const PaletteEntry changed{200, 0, 0, 0};
    EXPECT_EQ(SetPaletteEntries(pal, 3, {&changed, 1}), 1);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 20, 30));
    SetPixel(dc, 6, 5, PALETTEINDEX(3));
    EXPECT_EQ(GetPixel(dc, 6, 5), RGB(200, 0, 0));
    // Entry 255 is the last, so a start of 256 sets nothing and the returned count is 0.
    EXPECT_EQ(SetPaletteEntries(pal, 256, {&changed, 1}), 0);
    SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), false);
}

TEST_F(Canvas, BitBltCopiesExactlyAndInvertsBack) {
    const HDC other = CreateCompatibleDC(dc);
    const HBITMAP bmp = CreateCompatibleBitmap(dc, 20, 10);
    SelectObject(other, bmp);
    // Sets one pixel in each column, in row x % 10, each in a colour of its own, so a copy shifted
    // by one pixel would be noticed.
    for (int x = 0; x < 20; ++x)
        SetPixel(other, x, x % 10, RGB(x * 10, 3, 250 - x));
    ASSERT_TRUE(BitBlt(dc, 30, 30, 20, 10, other, 0, 0, SRCCOPY));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(GetPixel(dc, 30 + x, 30 + x % 10), GetPixel(other, x, x % 10));
    const std::vector<COLORREF> before = Snapshot();
    // XOR with the same source twice cancels out. The target is moved by (-5, -2) against the
    // earlier copy, so it covers copied pixels and white ground alike.
    BitBlt(dc, 25, 28, 20, 10, other, 0, 0, SRCINVERT);
    BitBlt(dc, 25, 28, 20, 10, other, 0, 0, SRCINVERT);
    EXPECT_EQ(Snapshot(), before);
    // Onto itself, overlapping.
    BitBlt(dc, 31, 30, 20, 10, dc, 30, 30, SRCCOPY);
    // Index 30 * 100 + 30 is the pixel at (30, 30) before the move, which must now stand one
    // column further right.
    EXPECT_EQ(GetPixel(dc, 31, 30), before[30 * 100 + 30]);
    DeleteDC(other);
    DeleteObject(bmp);
}

TEST_F(Canvas, BitBltPartlyOffEitherBitmapCopiesWhatOverlapsAndBlackBeyondTheSource) {
    const HDC other = CreateCompatibleDC(dc);
    const HBITMAP bmp = CreateCompatibleBitmap(dc, 30, 20);
    SelectObject(other, bmp);
    // All values stay within a byte, at most 29 * 8 = 232 and 19 * 12 = 228. Blue never falls
    // below 171, so no source pixel can be mistaken for the black expected beyond the source.
    const auto colour = [](int x, int y) { return RGB(x * 8, y * 12, 200 - x); };
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            SetPixel(other, x, y, colour(x, y));
    struct Case {
        // The target corner, the size, and the source corner, which may be negative.
        int x, y, w, h, sx, sy;
        int clip; // 0 none, 1 a rectangle, 2 two rectangles
    };
    const Case cases[] = {
        {10, 10, 30, 20, 0, 0, 0},
        {-5, -3, 30, 20, 0, 0, 0},
        {80, 70, 30, 20, 0, 0, 0},
        {10, 10, 40, 30, -6, -4, 0},
        {10, 10, 40, 30, 12, 9, 0},
        {10, 10, 30, 20, 0, 0, 1},
        {10, 10, 30, 20, 0, 0, 2},
        {-8, 60, 50, 30, -3, 5, 1},
        // Inside the source, away from its corner: read in place, rows a bitmap's width apart.
        {10, 10, 11, 7, 12, 9, 0},
        {40, 30, 11, 7, 12, 9, 1},
    };
    const HRGN rect = Own(CreateRectRgn(15, 12, 33, 70));
    const HRGN two = Own(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(two, rect, Own(CreateRectRgn(36, 14, 60, 22)), RGN_OR);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << "," << c.y << " from " << c.sx << "," << c.sy << " clip " << c.clip);
        FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
        std::vector<COLORREF> expected = Snapshot();
        const HRGN clip = c.clip == 1 ? rect : c.clip == 2 ? two : 0;
        // Works out the result pixel by pixel, independently of BitBlt. Targets off the canvas or
        // outside the clip keep their white; the others take the source pixel, or 0 where the
        // source has none. With a source corner of (-6, -4) and a target of (10, 10), black
        // reaches up to column 15 and row 13, and (16, 14) shows source pixel (0, 0).
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                const int x = c.x + i, y = c.y + j, sx = c.sx + i, sy = c.sy + j;
                if (x < 0 || y < 0 || x >= 100 || y >= 80) continue;
                if (clip != 0 && !PtInRegion(clip, x, y)) continue;
                const bool on = sx >= 0 && sy >= 0 && sx < 30 && sy < 20;
                expected[static_cast<std::size_t>(y * 100 + x)] = on ? colour(sx, sy) : 0;
            }
        SelectClipRgn(dc, clip);
        ASSERT_TRUE(BitBlt(dc, c.x, c.y, c.w, c.h, other, c.sx, c.sy, SRCCOPY));
        // Removed before the snapshot, which would otherwise hold CLR_INVALID for everything
        // outside the clip.
        SelectClipRgn(dc, 0);
        EXPECT_EQ(Snapshot(), expected);
    }
    DeleteDC(other);
    DeleteObject(bmp);
}

TEST_F(Canvas, HugeCoordinatesAreCutNotWalked) {
    UsePen(PS_SOLID, 1, kRed);
    // The line is 4,000,000,000 pixels long, more than a signed 32-bit number holds, so even the
    // difference of its ends needs a wider type. Stepping through it pixel by pixel would take far
    // too long.
    MoveToEx(dc, -2000000000, 20, nullptr);
    LineTo(dc, 2000000000, 20);
    EXPECT_TRUE(Drawn(0, 20));
    EXPECT_TRUE(Drawn(99, 20));
    // Origin and coordinate add up to 4,000,000,000, past the 32-bit limit of 2,147,483,647. The
    // call must still succeed, though nothing of it is visible.
    SetViewportOrgEx(dc, 2000000000, 0, nullptr);
    EXPECT_TRUE(LineTo(dc, 2000000000, 30)); // no overflow on the way to the device
}

TEST(Handles, IdsAreCheckedAndNeverReused) {
    const HDC dc = CreateCompatibleDC(0);
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // SelectObject returns the object selected before, and 0 means refusal. That is how the stale
    // handle is recognised further down.
    EXPECT_NE(SelectObject(dc, pen), 0u);
    EXPECT_FALSE(DeleteObject(pen)); // still selected
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(IsGdiObject(pen));
    EXPECT_EQ(SelectObject(dc, pen), 0u);
    // Deleting a stock object reports success and changes nothing, so code may delete whatever it
    // holds without asking where it came from.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_TRUE(IsGdiObject(GetStockObject(BLACK_PEN)));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(IsDC(dc));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    // Handles grow, so a new DC has a higher number than the deleted one and an old handle can
    // never come to mean a new object.
    EXPECT_GT(CreateCompatibleDC(0), dc);
    // A bitmap lives in one memory DC at a time.
    const HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
    EXPECT_NE(SelectObject(a, bmp), 0u);
    EXPECT_EQ(SelectObject(b, bmp), 0u);
    // Ten billion pixels are refused with 0.
    EXPECT_EQ(CreateCompatibleBitmap(a, 100000, 100000), 0u);
    // Deleting the DC releases the bitmap selected in it, which lets the deletion at the end
    // succeed.
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bmp));
}

// Counts pixels that are neither of the two colours drawn with.
int Blended(const std::vector<COLORREF>& pixels) {
    int n = 0;
    for (COLORREF c : pixels)
        n += c != kWhite && c != kRed ? 1 : 0;
    return n;
}

TEST_F(Canvas, SmoothingBlendsSlantedEdgesAndKeepsStraightOnesCrisp) {
    EXPECT_FALSE(GetSmoothing(dc));
    SelectObject(dc, Own(CreateSolidBrush(kRed)));
    // Starts by painting the canvas white, so the second run shows the smooth picture alone and
    // not one drawn over the hard-edged one.
    auto draw = [&] {
        FillRect(dc, {0, 0, 100, 80}, GetStockObject(WHITE_BRUSH));
        UsePen(PS_SOLID, 1, kRed);
        Ellipse(dc, 10, 10, 50, 40);
        const Point slant[] = {{55, 5}, {95, 35}};
        Polyline(dc, slant);
        const Point flat[] = {{10, 60}, {90, 60}};
        Polyline(dc, flat);
        UsePen(PS_SOLID, 3, kRed);
        const Point wide[] = {{55, 45}, {95, 75}};
        Polyline(dc, wide);
    };
    draw();
    EXPECT_EQ(Blended(Snapshot()), 0);

    // SetSmoothing returns the setting it replaces, here still off.
    EXPECT_FALSE(SetSmoothing(dc, true));
    EXPECT_TRUE(GetSmoothing(dc));
    draw();
    EXPECT_GT(Blended(Snapshot()), 40);
    // Inside shapes and on a straight one-pixel line the colour is exact; beside them, none.
    for (const auto& [x, y, colour] : {std::tuple{30, 25, kRed},
                                       {50, 60, kRed},
                                       {75, 60, kRed},
                                       {50, 59, kWhite},
                                       {50, 61, kWhite},
                                       {5, 5, kWhite}})
        EXPECT_EQ(GetPixel(dc, x, y), colour) << x << "," << y;
    // Edge pixels of the ellipse lie between both colours.
    int ellipseEdge = 0;
    // Two pixels more on each side than the ellipse's box, and still left of column 55, where the
    // slanted line begins, so only the ellipse is counted.
    for (int y = 8; y < 42; ++y)
        for (int x = 8; x < 52; ++x)
            ellipseEdge += GetPixel(dc, x, y) != kWhite && GetPixel(dc, x, y) != kRed;
    EXPECT_GT(ellipseEdge, 20);

    // The setting is part of the DC's state.
    const int saved = SaveDC(dc);
    SetSmoothing(dc, false);
    RestoreDC(dc, saved);
    EXPECT_TRUE(GetSmoothing(dc));
}

} // namespace
