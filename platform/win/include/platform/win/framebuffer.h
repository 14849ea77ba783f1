// The pixels of a window's client area, which the drawing layer draws into
// and a host presents.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/pixel_buffer.h"
#include "platform/win/types.h"

namespace vesk::win {

// A picture kept for a window and shown in it whole (a drawing layer's bitmap) may live in the
// window's own pixels instead of a second buffer of the same size: a first picture then costs
// one buffer, not two. The loan ends before anything else writes where it lies; `end` then
// takes the shared pixels away as the picture's own, and the window gets a copy.
struct PixelLoan {
    int left = 0, top = 0, width = 0, height = 0; // client coordinates
    std::function<void(PixelArray&&)> end;

    PixelLoan() = default;
    // A copied framebuffer lends nothing.
    PixelLoan(const PixelLoan&) {}
    PixelLoan& operator=(const PixelLoan&) { return *this; }
    explicit operator bool() const { return static_cast<bool>(end); }
};

// 32-bit pixels in cairo's ARGB32 layout (native-endian 0xAARRGGBB), rows of
// `stride` bytes, top row first. Resized with the client area; contents are
// kept where old and new areas overlap.
struct Framebuffer {
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row, a multiple of 4; wider than the client while lent
    PixelArray pixels;

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * (stride / 4); }

    // New size, keeping the overlap; new pixels are white. Negative sizes
    // count as 0. While pixels are deferred only the size is kept.
    // The largest backing, each way, whatever size the window is given.
    static constexpr int kMaxSide = 8192;
    void Resize(int newWidth, int newHeight);

    // A window's pixels wait until first needed (MakePixels, all white), so
    // that a window nobody draws in or shows costs none.
    bool deferred = false;
    void MakePixels();

    // Lends a width x height picture at (left, top) of the client area, which must lie at
    // or right of and below its top left corner: the pixels are made again, rows wide enough
    // for both, the client's content kept and the picture's part black. Returns the picture's
    // first pixel (rows `stride` bytes apart), or nullptr when already lent.
    PixelLoan loan;
    std::uint32_t* Lend(int left, int top, int width, int height,
                        std::function<void(PixelArray&&)> end);
    // Ends the loan: the picture keeps the pixels, the window gets a copy in rows of its own
    // width (none when it is going away).
    void EndLoan(bool keepCopy = true);
    // Before a write into `box` (client coordinates; nullptr: anywhere): ends the loan when
    // the write may reach the lent picture.
    void BeforeWrite(const Rect* box);
    // Forgets the loan (the picture is gone); the pixels stay.
    void DropLoan() { loan = PixelLoan(); }
    // Rows of the window's own width again, once nothing is lent.
    void Tighten();
    // The pixels in rows of the window's own width.
    PixelArray TightCopy();
};

// The framebuffer of a window's client area, its pixels made and its own (any loan ended,
// rows of the client's width), or nullptr for a stale id: for whoever may write the pixels.
// The pointer stays valid until the window is destroyed; `pixels` moves on resize.
Framebuffer* GetWindowFramebuffer(Hwnd hwnd);
// The same without ending a loan: rows may be wider than the client (read through `stride`).
// For readers, and for the drawing layer, which ends loans before it writes.
Framebuffer* PeekWindowFramebuffer(Hwnd hwnd);
// Framebuffer::Lend on a window's framebuffer, its pixels not made first if they wait (they
// are made for the loan); nullptr for a stale id or a refused loan. `stridePixels` receives
// the distance between rows.
std::uint32_t* LendWindowPixels(Hwnd hwnd, int left, int top, int width, int height,
                                std::function<void(PixelArray&&)> end, int* stridePixels);

} // namespace vesk::win
