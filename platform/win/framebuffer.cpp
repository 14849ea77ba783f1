#include "platform/win/framebuffer.h"

#include <algorithm>

#include "platform/win/pixel_buffer.h"

namespace vesk::win {

void Framebuffer::Resize(int newWidth, int newHeight) {
    // A window may be asked for any size (a file can name one); its backing stops at
    // kMaxSide pixels each way, past any screen, and drawing beyond it is clipped.
    newWidth = std::clamp(newWidth, 0, kMaxSide);
    newHeight = std::clamp(newHeight, 0, kMaxSide);
    if (newWidth == width && newHeight == height) return;
    if (deferred) {
        width = newWidth;
        height = newHeight;
        stride = newWidth * 4;
        return;
    }
    PixelArray next;
    ReservePixels(next, static_cast<std::size_t>(newWidth) * newHeight);
    next.assign(static_cast<std::size_t>(newWidth) * newHeight, 0xFFFFFFFFu);
    const int keepW = std::min(width, newWidth);
    const int keepH = std::min(height, newHeight);
    for (int y = 0; y < keepH; ++y) {
        const std::uint32_t* src = Row(y);
        std::copy(src, src + keepW, next.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
    }
    pixels = std::move(next);
    width = newWidth;
    height = newHeight;
    stride = newWidth * 4;
}

void Framebuffer::MakePixels() {
    if (!deferred) return;
    const std::size_t n = static_cast<std::size_t>(stride / 4) * height;
    ReservePixels(pixels, n);
    pixels.assign(n, 0xFFFFFFFFu);
    deferred = false;
}

} // namespace vesk::win
