#include "platform/win/framebuffer.h"

#include <algorithm>

namespace vesk::win {

void Framebuffer::Resize(int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth == width && newHeight == height) return;
    std::vector<std::uint32_t> next(static_cast<std::size_t>(newWidth) * newHeight, 0xFFFFFFFFu);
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

} // namespace vesk::win
