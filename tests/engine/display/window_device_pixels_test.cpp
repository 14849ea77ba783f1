// The window device on real pixels: backing fills, handles, rubber lines, the copy of a
// backing to its window with the margins in the window's colour, and FDrawPolylineXor's
// refusals.
#include <cstdlib>

#include "window_device_support.h"

namespace vesk::testing {
namespace {

// Reads colours back from the backing and from the window's framebuffer, which are separate
// surfaces: drawing lands in the backing, and a flush, refresh or paint copies it to the window.
// Rubber lines are the exception, as they go straight onto the window.
class WindowPixelsTest : public WindowDeviceTest {
  protected:
    // Returns a copy, so a frame taken before a call can be compared with the one after it.
    std::vector<std::uint32_t> Frame() {
        const win::PixelArray& p = win::GetWindowFramebuffer(hwnd_)->pixels;
        return {p.begin(), p.end()};
    }
};

TEST_F(WindowPixelsTest, AFillCoversEveryPixelOfTheBacking) {
    BeginDeviceDrawing(space_);
    FillWindowBacking(numfen_, kRed);
    // The four corners catch a fill that stops one pixel short, as GDI rectangles leave out their
    // right and bottom edges.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                        std::pair{kWidth - 1, kHeight - 1}, std::pair{77, 33}})
        EXPECT_EQ(BackingPixel(x, y), kRgbRed) << x << "," << y;
    // The slot's colour, for the space's own backing.
    ClearSpaceBackground(space_);
    EXPECT_EQ(BackingPixel(kWidth - 1, kHeight - 1), kRgbWhite);
    EndDeviceDrawing(space_);
}

TEST_F(WindowPixelsTest, HandlesCoverSevenBySevenPixels) {
    BeginDeviceDrawing(space_);
    SetMarkColor(kRed);
    const Point at{2, 2}; // pixel (40, 60)
    DrawSelectionHandles(9998, 1, &at);
    // Walks the four sides of the square at once: x from 37 to 43 and y from 57 to 63, three
    // pixels either way of the centre. The pixels one step further out must stay white.
    for (int d = -3; d <= 3; ++d) {
        EXPECT_EQ(BackingPixel(40 + d, 60 - 3), kRgbRed) << d;
        EXPECT_EQ(BackingPixel(40 + d, 60 + 3), kRgbRed) << d;
        EXPECT_EQ(BackingPixel(40 - 3, 60 + d), kRgbRed) << d;
        EXPECT_EQ(BackingPixel(40 + 3, 60 + d), kRgbRed) << d;
    }
    for (auto [x, y] : {std::pair{36, 60}, std::pair{44, 60}, std::pair{40, 56}, std::pair{40, 64}})
        EXPECT_EQ(BackingPixel(x, y), kRgbWhite) << x << "," << y;
    EndDeviceDrawing(space_);
}

TEST_F(WindowPixelsTest, AHollowCircleIsAWholeRingAndAFilledOneHasNoOutline) {
    BeginDeviceDrawing(space_);
    SetLineColor(kRed);
    DrawCircle(Circle(5, 5, 2), IdentityTransform()); // centre pixel (70, 30), radius 20
    // The ring is drawn smooth: its pixels are mostly, not wholly, the pen's colour.
    auto nearly = [](std::uint32_t c, std::uint32_t want) {
        // Compares the three colour channels and leaves out the top byte. A white pixel is 255
        // away from red in green and blue, so a gap in the ring cannot pass.
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((c >> shift) & 0xFF) -
                         static_cast<int>((want >> shift) & 0xFF)) > 64)
                return false;
        return true;
    };
    // The leftmost, rightmost, top and bottom points of the ring, 20 pixels from the centre.
    for (auto [x, y] : {std::pair{50, 30}, std::pair{90, 30}, std::pair{70, 10}, std::pair{70, 50}})
        EXPECT_TRUE(nearly(BackingPixel(x, y), kRgbRed)) << x << "," << y;
    EXPECT_EQ(BackingPixel(70, 30), kRgbWhite);
    SetFillStyle(1);
    SetFillColor(kBlue);
    DrawCircle(Circle(15, 5, 2), IdentityTransform()); // centre pixel (170, 30)
    EXPECT_EQ(BackingPixel(170, 30), kRgbBlue);
    EXPECT_EQ(BackingPixel(160, 30), kRgbBlue);
    EndDeviceDrawing(space_);
}

TEST_F(WindowPixelsTest, AFlushedBackingFillsItsPartOfTheWindowAndTheMarginsTakeTheColour) {
    // A backing of 50 x 40 at (10, 20), so the rest of the client area is margin; world
    // (0, 0) on backing pixel (5, 35).
    CreateWindowBacking(numfen_, 10, 20, 50, 40, kWhite);
    // World (x, y) is now backing pixel (5 + 10x, 35 - 10y). The square covers x 5 to 25 and y 15
    // to 35 there, and the backing's offset puts it at x 15 to 35 and y 35 to 55 in the window,
    // around (25, 45).
    SetProjection(10, 5, -10, 35);
    BeginDeviceDrawing(space_);
    SetFillStyle(1);
    SetFillColor(kRed);
    DrawPolygon(Shape(kItemPolygon, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}), IdentityTransform());
    EndDeviceDrawing(space_);
    // The flush painted the refresh rectangle only: the margins are still the host's white.
    EXPECT_EQ(WindowPixel(25, 45), kRgbRed);
    EXPECT_EQ(WindowPixel(150, 5), kRgbWhite);

    RefreshEngineWindow(kWindow, 0);
    EXPECT_EQ(WindowPixel(25, 45), kRgbRed) << "the square, through the backing";
    EXPECT_EQ(WindowPixel(55, 25), kRgbWhite) << "the backing's own colour";
    EXPECT_EQ(WindowPixel(59, 59), kRgbWhite) << "the backing's last pixel";
    // The backing holds window columns 10 to 59 and rows 20 to 59, so columns 9 and 60 and row 60
    // are the first margin pixels beside it.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{150, 50}, std::pair{30, 60},
                        std::pair{kWidth - 1, kHeight - 1}, std::pair{9, 30}, std::pair{60, 30}})
        EXPECT_EQ(WindowPixel(x, y), kRgbBlue) << x << "," << y;

    // A paint message alone does the same.
    win::GetWindowFramebuffer(hwnd_)->pixels.assign(Frame().size(), 0xFF000000u);
    // The framebuffer was just blacked out, so both colours can only come from this paint.
    // UpdateWindow has it done at once, without pumping messages.
    win::InvalidateRect(hwnd_, nullptr, false);
    win::UpdateWindow(hwnd_);
    EXPECT_EQ(WindowPixel(25, 45), kRgbRed);
    EXPECT_EQ(WindowPixel(150, 50), kRgbBlue);
}

TEST_F(WindowPixelsTest, ARubberLineDrawnTwiceLeavesTheWindowAsItWas) {
    BeginDeviceDrawing(space_);
    EndDeviceDrawing(space_);
    // Brings the window in line with its backing before the snapshot is taken.
    RefreshEngineWindow(kWindow, 0);
    const std::vector<std::uint32_t> before = Frame();
    const double points[] = {0, 0, 10, 5, 15, 0, 15, 7};
    for (int style : {1, 2, 5}) {
        FDrawPolylineXor(space_, style, 4, points);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_NE(Frame(), before) << style;
        // White XOR 7F gives 80 in each channel, and 80 XOR 7F gives FF again. The line is erased
        // only if the second call hits the same pixels, hence the same style and points.
        EXPECT_EQ(WindowPixel(20, 80), (kRgbWhite ^ 0x7F7F7Fu)) << style;
        FDrawPolylineXor(space_, style, 4, points);
        EXPECT_EQ(Frame(), before) << style;
    }
    // The backing is not touched.
    EXPECT_EQ(BackingPixel(0, 0), kRgbWhite);
}

TEST_F(WindowPixelsTest, RubberLinesAreRefusedWithoutASpaceWindowOrBacking) {
    const double points[] = {0, 0, 10, 5};
    const std::vector<std::uint32_t> before = Frame();
    struct Case {
        void* space;
        int error;
    };
    // A space that no window record belongs to.
    Record* unbound = RecCreateESPACE();
    const Case cases[] = {
        {nullptr, 901},
        {numfen_, 901},
        {unbound, 1701},
        {space_, 1701}, // bound but never drawn: no backing yet
    };
    for (const Case& c : cases) {
        FDrawPolylineXor(c.space, 1, 2, points);
        EXPECT_EQ(FErrorCode, c.error);
    }
    FSetVeskDefault(1073, 0, 0);
    // Repeats the refusals with default 1073 at 0 and checks only that nothing was drawn; the
    // value goes back to 1 afterwards.
    for (const Case& c : cases)
        FDrawPolylineXor(c.space, 1, 2, points);
    FSetVeskDefault(1073, 1, 0);
    EXPECT_EQ(Frame(), before);
    // A refused call must not create the missing backing as a side effect.
    EXPECT_EQ(CountBackingsInUse(), 0);
    FCloseVesk();
    FDrawPolylineXor(space_, 1, 2, points);
    // The same space gave 1701 while the engine was open; once it is closed, that error takes
    // precedence.
    EXPECT_EQ(FErrorCode, 10);
}

TEST_F(WindowPixelsTest, TimersStartReArmAndStop) {
    const auto ticks = [&] { return FindWindowEntry(kWindow)->timerTicks; };
    // A period of 100 ms and two ticks. The entry counts down from 2 to 1 to 0, and reaching 0
    // stops the timer.
    SetWindowTimer(space_, 100, 2);
    EXPECT_EQ(win::NextTimerDueMs(), std::optional<std::uint64_t>(100));
    host_->Advance(100);
    win::Pump();
    EXPECT_EQ(ticks(), 1u);
    host_->Advance(100);
    win::Pump();
    EXPECT_EQ(ticks(), 0u);
    EXPECT_EQ(win::NextTimerDueMs(), std::nullopt) << "stopped by its last tick";

    SetWindowTimer(space_, 50, 5);
    host_->Advance(30);
    SetWindowTimer(space_, 200, 3); // re-armed: the first tick one new period later
    // The clock stands at 100 + 100 + 30 = 230. The old timer would have fired at 250; re-arming
    // drops that and takes the new count of 3.
    EXPECT_EQ(win::NextTimerDueMs(), std::optional<std::uint64_t>(230 + 200));
    EXPECT_EQ(ticks(), 3u);
    SetWindowTimer(space_, 200, 0);
    EXPECT_EQ(win::NextTimerDueMs(), std::nullopt);
    EXPECT_EQ(ticks(), 0u);

    // The engine-wide timer does not count its ticks: it runs past its count until stopped.
    SetWindowTimer(nullptr, 10, 3);
    for (int i = 0; i < 5; ++i) {
        host_->Advance(10);
        win::Pump();
    }
    // Five ticks have passed and the count is still 3. Entry 0 holds the timer set with a null
    // space.
    EXPECT_EQ(FindWindowEntry(0)->timerTicks, 3u);
    EXPECT_NE(win::NextTimerDueMs(), std::nullopt);
    SetWindowTimer(nullptr, 10, kTimerForEver);
    for (int i = 0; i < 5; ++i) {
        host_->Advance(10);
        win::Pump();
    }
    EXPECT_NE(win::NextTimerDueMs(), std::nullopt);
    SetWindowTimer(nullptr, 10, 0);
    EXPECT_EQ(win::NextTimerDueMs(), std::nullopt);

    // A space without a window has no timer.
    SetWindowTimer(RecCreateESPACE(), 10, 3);
    EXPECT_EQ(win::NextTimerDueMs(), std::nullopt);
}

TEST_F(WindowPixelsTest, ActivationAndMovesAreRecorded) {
    EXPECT_EQ(GetActiveEngineWindow(), -1);
    win::SendMessage(hwnd_, win::WM_NCACTIVATE, 1, 0);
    EXPECT_EQ(GetActiveEngineWindow(), kWindow);
    win::SendMessage(GetHiddenEngineWindow(), win::WM_NCACTIVATE, 1, 0);
    EXPECT_EQ(GetActiveEngineWindow(), -1);
    win::MoveWindow(hwnd_, 30, 40, kWidth, kHeight, false);
    // The message carries position 0, yet the entry must hold (30, 40), so the origin comes from
    // the window itself.
    win::SendMessage(hwnd_, win::WM_MOVE, 0, 0);
    EXPECT_EQ(FindWindowEntry(kWindow)->clientOrigin, (win::Point{30, 40}));
}

TEST_F(WindowPixelsTest, APixelFindsTheSpaceWhoseBackingHoldsIt) {
    CreateWindowBacking(numfen_, 10, 20, 50, 40, kWhite);
    int number = 0;
    struct Case {
        int x, y;
        bool inside;
    };
    // The far edges count as inside: 10 + 50 = 60 and 20 + 40 = 60 still match, although the last
    // painted pixel is 59. The pair (-1, -1) matches whatever the bounds.
    const Case cases[] = {{10, 20, true},  {60, 60, true},  {35, 40, true}, {9, 20, false},
                          {61, 40, false}, {35, 61, false}, {-1, -1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(FindSpaceAtWindowPoint(hwnd_, c.x, c.y, &number), c.inside ? space_ : nullptr)
            << c.x << "," << c.y;
    EXPECT_EQ(number, kWindow);
    EXPECT_EQ(FindSpaceAtWindowPoint(GetHiddenEngineWindow(), 10, 20, &number), nullptr);
    // A miss resets the number to -1 and does not leave the previous one.
    EXPECT_EQ(number, -1);
    int w = 0, h = 0;
    GetDeviceScreenSize(&w, &h);
    EXPECT_EQ(w, gdi::GetDeviceCaps(gdi::GetScreenDC(), gdi::HORZRES));
    EXPECT_EQ(GetWindowBackgroundColor(kWindow), kBlue);
}

} // namespace
} // namespace vesk::testing
