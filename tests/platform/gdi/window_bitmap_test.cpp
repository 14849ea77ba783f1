// Bitmaps kept in a window's own pixels: the window shows what is drawn in them, and whatever
// else writes there, resizes or destroys the window leaves both with the pictures they had.
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/framebuffer.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace window_bitmap_test {

using namespace vesk::gdi;
namespace win = vesk::win;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The window is created with style 0 at this size, and the tests take it as the client size too.
constexpr int kWidth = 40, kHeight = 30;

// A bitmap is lent while its pixels are the window's own. Tests draw through the memory DC, then
// compare Shown, which reads the window's framebuffer, with Kept, which reads the bitmap; after a
// loan ends the two may differ.
class WindowBitmap : public ::testing::Test {
  public:
    void SetUp() override {
        win::WndClass cls;
        cls.name = u"WindowBitmapTest";
        cls.proc = win::DefWindowProc;
        win::RegisterClass(cls);
        hwnd = win::CreateWindowEx(0, u"WindowBitmapTest", u"", 0, 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(hwnd, 0u);
        memory = CreateCompatibleDC(0);
    }
    // Deletes the DC before the bitmap selected in it, and the window before its class. The bitmap
    // handle keeps its old value, so a test that calls this and SetUp again must assign a new
    // bitmap before the next TearDown.
    void TearDown() override {
        DeleteDC(memory);
        if (bitmap != 0) DeleteObject(bitmap);
        // One test destroys the window itself.
        if (win::IsWindow(hwnd)) win::DestroyWindow(hwnd);
        win::UnregisterClass(u"WindowBitmapTest");
    }
    // The bitmap, made over the window's pixels and filled red through the memory DC.
    void MakeRed(int left, int top, int width, int height) {
        // Left and top are client coordinates and may leave margins; the fill below counts from
        // the bitmap's own corner.
        bitmap = CreateWindowBitmap(hwnd, left, top, width, height);
        ASSERT_NE(bitmap, 0u);
        ASSERT_NE(SelectObject(memory, bitmap), 0u);
        Fill(memory, {0, 0, width, height}, kRed);
    }
    void Fill(HDC dc, const Rect& r, COLORREF c) {
        const HBRUSH brush = CreateSolidBrush(c);
        FillRect(dc, r, brush);
        DeleteObject(brush);
    }
    // What the window shows, read without ending a loan.
    COLORREF Shown(int x, int y) {
        const win::Framebuffer* fb = win::PeekWindowFramebuffer(hwnd);
        // The stride is in bytes, four to a pixel. It has to be used instead of kWidth because a
        // lent bitmap can make the rows wider than the client. At a stride of 160, pixel (3, 2) is
        // at index 2 * 40 + 3 = 83.
        const std::uint32_t v = fb->pixels[static_cast<std::size_t>(y) * (fb->stride / 4) + x];
        // The framebuffer holds red in the high colour byte and COLORREF holds it in the low one,
        // so the channels are taken apart and the top byte is dropped.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Works only while the bitmap is selected in the memory DC.
    COLORREF Kept(int x, int y) { return GetPixel(memory, x, y); }
    // Writes as a program would, through a window DC. If the pixel lies in a lent picture, this
    // ends the loan.
    void WriteOnWindow(int x, int y, COLORREF c) {
        const HDC dc = GetDC(hwnd);
        SetPixel(dc, x, y, c);
        ReleaseDC(hwnd, dc);
    }

    // These are public because the test lambdas reach them through a WindowBitmap reference, which
    // a derived test class may not do with protected members.
    win::Hwnd hwnd = 0;
    HDC memory = 0;
    HBITMAP bitmap = 0;
};

TEST_F(WindowBitmap, TheWindowShowsItUntilTheWindowIsWrittenThenEachKeepsItsOwnPicture) {
    // One pixel wider and taller than the client area, as a space's projection makes it.
    MakeRed(0, 0, kWidth + 1, kHeight + 1);
    EXPECT_TRUE(BitmapLivesInWindow(bitmap, hwnd));
    EXPECT_EQ(Shown(0, 0), kRed);
    EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), kRed);
    EXPECT_EQ(Kept(kWidth, kHeight), kRed) << "the pixels past the client are the bitmap's";

    WriteOnWindow(3, 2, kBlue);
    EXPECT_FALSE(BitmapLivesInWindow(bitmap, hwnd));
    EXPECT_EQ(Shown(3, 2), kBlue);
    EXPECT_EQ(Kept(3, 2), kRed) << "feedback on the window stays off the kept picture";
    // After the split this reaches the bitmap alone, so the window keeps its red at (5, 5).
    Fill(memory, {0, 0, 10, 10}, kGreen);
    EXPECT_EQ(Shown(5, 5), kRed) << "the window no longer shows the bitmap unflushed";
    EXPECT_EQ(Kept(5, 5), kGreen);
    // This pixel was never visible in the window, so the bitmap's own copy must include more than
    // the client area.
    EXPECT_EQ(Kept(kWidth, kHeight), kRed);
    const win::Framebuffer* fb = win::PeekWindowFramebuffer(hwnd);
    EXPECT_EQ(fb->stride, kWidth * 4) << "the window's rows are its own width again";
}

// Everything that ends a loan leaves the window showing the picture and the bitmap holding it.
TEST_F(WindowBitmap, EveryWayALoanEndsKeepsBothPictures) {
    // Each case's function ends the loan in one way. windowStays is false where no window is left
    // for Shown to read.
    struct Case {
        std::string what;
        std::function<void(WindowBitmap&)> end;
        bool windowStays;
    };
    const Case cases[] = {
        {"a writer takes the framebuffer",
         [](WindowBitmap& t) { win::GetWindowFramebuffer(t.hwnd); }, true},
        {"the window is resized",
         [](WindowBitmap& t) { win::MoveWindow(t.hwnd, 0, 0, kWidth + 10, kHeight + 10, false); },
         true},
        {"a blit onto the window",
         [](WindowBitmap& t) {
             // The source bitmap lies in the pixels being written, so source and target are the
             // same memory until the loan ends. The copied corner is red on red, which leaves the
             // expected colours as they were.
             const HDC dc = GetDC(t.hwnd);
             BitBlt(dc, 0, 0, 4, 4, t.memory, 0, 0, SRCCOPY);
             ReleaseDC(t.hwnd, dc);
         },
         true},
        {"the window is destroyed", [](WindowBitmap& t) { win::DestroyWindow(t.hwnd); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a fresh window and a new loan, so the fixture is restarted by hand, the
        // first time right after its own SetUp.
        TearDown();
        SetUp();
        MakeRed(0, 0, kWidth, kHeight);
        // The blue square covers pixels 6 and 7 both ways. With the red far corner it shows
        // whether rows were copied at the right width.
        Fill(memory, {6, 6, 8, 8}, kBlue);
        c.end(*this);
        EXPECT_FALSE(BitmapLivesInWindow(bitmap, hwnd));
        EXPECT_EQ(Kept(7, 7), kBlue);
        EXPECT_EQ(Kept(kWidth - 1, kHeight - 1), kRed);
        if (c.windowStays) {
            EXPECT_EQ(Shown(7, 7), kBlue);
            // After the resize the rows are longer, yet the old corner must still be at the same
            // coordinates.
            EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), kRed);
        }
        // Painting the bitmap over shows whether any memory is still shared: the window must keep
        // its blue.
        Fill(memory, {0, 0, kWidth, kHeight}, kGreen);
        if (c.windowStays) {
            EXPECT_EQ(Shown(7, 7), kBlue) << "the two are apart now";
        }
        EXPECT_EQ(Kept(7, 7), kGreen);
    }
}

TEST_F(WindowBitmap, WritesBesideAPictureWithMarginsLeaveItLent) {
    // The window has shown something already: its margins keep it, the picture starts black.
    {
        const HDC dc = GetDC(hwnd);
        Fill(dc, {0, 0, kWidth, kHeight}, kBlue);
        ReleaseDC(hwnd, dc);
    }
    // Covers client columns 10 to 29 and rows 5 to 24. It is made without MakeRed so that its
    // first, black state can be seen.
    bitmap = CreateWindowBitmap(hwnd, 10, 5, 20, 20);
    ASSERT_NE(SelectObject(memory, bitmap), 0u);
    EXPECT_EQ(Shown(12, 7), RGB(0, 0, 0));
    EXPECT_EQ(Shown(5, 5), kBlue);
    Fill(memory, {0, 0, 20, 20}, kRed);
    EXPECT_EQ(Shown(10, 5), kRed) << "the bitmap's (0, 0) is the client's (10, 5)";
    EXPECT_EQ(Shown(29, 24), kRed);
    EXPECT_EQ(Shown(30, 24), kBlue);

    const HDC dc = GetDC(hwnd);
    // Rectangles exclude their right edge, so this fill stops at column 9 and the next starts at
    // column 30. Both touch the picture's sides without entering it.
    Fill(dc, {0, 0, 10, kHeight}, kWhite);
    Fill(dc, {30, 0, kWidth, kHeight}, kWhite);
    EXPECT_TRUE(BitmapLivesInWindow(bitmap, hwnd)) << "margins are not the picture";
    EXPECT_EQ(Shown(9, 5), kWhite);
    EXPECT_EQ(Shown(10, 5), kRed);
    // Overlaps the picture in columns 25 to 29 and rows 20 to 24.
    Fill(dc, {25, 20, 35, 28}, kGreen);
    ReleaseDC(hwnd, dc);
    EXPECT_FALSE(BitmapLivesInWindow(bitmap, hwnd)) << "a fill reaching into the picture";
    // Bitmap pixel (19, 19) was client pixel (29, 24): the bitmap keeps the red from before the
    // fill and the window shows the green.
    EXPECT_EQ(Kept(19, 19), kRed);
    EXPECT_EQ(Shown(29, 24), kGreen);
}

// Where the window cannot lend, the picture is a bitmap of its own, black as any.
TEST_F(WindowBitmap, WhereTheWindowCannotLendThePictureIsABitmapOfItsOwn) {
    // This picture stays lent throughout, so the last checks can show that the refused requests
    // did not disturb it.
    MakeRed(0, 0, kWidth, kHeight);
    struct Case {
        const char* what;
        win::Hwnd window;
        int left, top;
    } const cases[] = {
        {"lent already", hwnd, 0, 0},
        {"left of the client", hwnd, -1, 0},
        {"above the client", hwnd, 0, -1},
        {"a stale window", 0xBADu, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HBITMAP other = CreateWindowBitmap(c.window, c.left, c.top, 10, 10);
        // A refusal is not a failure: the caller still gets a usable bitmap, only not one in the
        // window.
        ASSERT_NE(other, 0u);
        EXPECT_FALSE(BitmapLivesInWindow(other, c.window));
        const HDC dc = CreateCompatibleDC(0);
        SelectObject(dc, other);
        EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0));
        // Frees the bitmap from the DC so that deleting it can succeed.
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(other));
    }
    EXPECT_TRUE(BitmapLivesInWindow(bitmap, hwnd));
    EXPECT_EQ(Shown(0, 0), kRed);
}

// A large window already shown widens its rows where they are (its mapping has room): no second
// buffer, and what it showed stays outside the picture.
TEST_F(WindowBitmap, AShownLargeWindowLendsItsOwnBuffer) {
    // 800 * 700 pixels of 4 bytes are 2,240,000 bytes, more than the 2,097,152 of a 2 MiB page.
    constexpr int kW = 800, kH = 700; // past a huge page of pixels
    struct Case {
        const char* what;
        int left, top, width, height;
    } const cases[] = {
        {"the whole client and a pixel more", 0, 0, kW + 1, kH + 1},
        {"with margins", 10, 5, 700, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(win::MoveWindow(hwnd, 0, 0, kW, kH, false));
        const HDC dc = GetDC(hwnd);
        Fill(dc, {0, 0, kW, kH}, kBlue);
        // A single marked pixel at the end of the last row would turn up elsewhere if the rows
        // were moved wrongly.
        Fill(dc, {kW - 1, kH - 1, kW, kH}, kGreen);
        ReleaseDC(hwnd, dc);
        // Remembered so that the same address after lending proves no other buffer was made.
        const std::uint32_t* before = win::PeekWindowFramebuffer(hwnd)->pixels.data();
        bitmap = CreateWindowBitmap(hwnd, c.left, c.top, c.width, c.height);
        ASSERT_TRUE(BitmapLivesInWindow(bitmap, hwnd));
        EXPECT_EQ(win::PeekWindowFramebuffer(hwnd)->pixels.data(), before);
        ASSERT_NE(SelectObject(memory, bitmap), 0u);
        EXPECT_EQ(Kept(c.width - 1, c.height - 1), RGB(0, 0, 0));
        Fill(memory, {0, 0, c.width, c.height}, kRed);
        EXPECT_EQ(Shown(c.left, c.top), kRed);
        // Clamps to the client: the first case probes (799, 699) although the bitmap is one
        // larger, the second (709, 604).
        EXPECT_EQ(Shown(std::min(kW, c.left + c.width) - 1, std::min(kH, c.top + c.height) - 1),
                  kRed);
        // Only the second case has margins; in the first the picture covers the whole client.
        if (c.left > 0) {
            EXPECT_EQ(Shown(c.left - 1, c.top), kBlue);
            EXPECT_EQ(Shown(kW - 1, kH - 1), kGreen) << "the last row moved with the others";
            EXPECT_EQ(Shown(kW - 2, kH - 1), kBlue);
        }
    }
}

TEST_F(WindowBitmap, ABitmapDeletedWhileLentLeavesItsPictureToTheWindow) {
    MakeRed(0, 0, kWidth + 1, kHeight + 1);
    // Selecting another bitmap takes the lent one out of the DC, so that it can be deleted.
    SelectObject(memory, CreateCompatibleBitmap(0, 1, 1));
    ASSERT_TRUE(DeleteObject(bitmap));
    // Keeps TearDown from deleting the same handle again.
    bitmap = 0;
    EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), kRed);
    win::Framebuffer* fb = win::GetWindowFramebuffer(hwnd);
    // The lent bitmap was 41 pixels wide; taking the framebuffer must give rows of 40 pixels, 160
    // bytes, again.
    EXPECT_EQ(fb->stride, kWidth * 4);
    // The raw pixel is compared without its top byte. Red is 0xFF0000 here, not 0x0000FF as in a
    // COLORREF.
    EXPECT_EQ(fb->Row(kHeight - 1)[kWidth - 1] & 0xFFFFFFu, 0xFF0000u);
    WriteOnWindow(1, 1, kBlue);
    EXPECT_EQ(Shown(1, 1), kBlue);
    // A later picture may live there again.
    MakeRed(0, 0, kWidth, kHeight);
    EXPECT_TRUE(BitmapLivesInWindow(bitmap, hwnd));
}

} // namespace window_bitmap_test
