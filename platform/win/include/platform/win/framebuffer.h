// The pixels of a window's client area, which the drawing layer draws into
// and a host presents.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/pixel_buffer.h"
#include "platform/win/types.h"

namespace vesk::win {

// 32-bit pixels in cairo's ARGB32 layout (native-endian 0xAARRGGBB), rows of
// `stride` bytes, top row first. Resized with the client area; contents are
// kept where old and new areas overlap.
struct Framebuffer {
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row, a multiple of 4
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
};

// The framebuffer of a window's client area, its pixels made, or nullptr for a
// stale id. The pointer stays valid until the window is destroyed; `pixels`
// moves on resize.
Framebuffer* GetWindowFramebuffer(Hwnd hwnd);

} // namespace vesk::win
