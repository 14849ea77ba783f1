/*
 * Manages a window's pixels: makes them on demand, resizes them and shares them with one picture
 * at a time. Lend widens the buffer to hold both client and picture, so stride can exceed the
 * client's width and rows must be found through it. EndLoan hands that buffer to the picture and
 * gives the window a tight copy. Resize ends a loan on its own when it rebuilds the pixels, while
 * other writers call BeforeWrite first.
 */
#include "platform/win/framebuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    // Must come before the size changes: EndLoan copies the window's rows by the old width and
    // height, and the loop below then reads that copy.
    EndLoan();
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
    // Resize keeps stride in step with the width while pixels are deferred, so this is exactly the
    // client's area.
    const std::size_t n = static_cast<std::size_t>(stride / 4) * height;
    ReservePixels(pixels, n);
    pixels.assign(n, 0xFFFFFFFFu);
    deferred = false;
}

std::uint32_t* Framebuffer::Lend(int left, int top, int pictureWidth, int pictureHeight,
                                 std::function<void(PixelArray&&)> end) {
    if (loan || left < 0 || top < 0 || pictureWidth <= 0 || pictureHeight <= 0) return nullptr;
    // A 100 x 50 client with an 80 x 80 picture at (40, 0) gives 80 rows of 120 pixels.
    const int rowPixels = std::max(width, left + pictureWidth);
    const int rows = std::max(height, top + pictureHeight);
    const std::size_t n = static_cast<std::size_t>(rowPixels) * rows;
    // Such a picture hides the whole client, so a new buffer can start black with no old rows
    // copied.
    const bool whole = left == 0 && top == 0 && pictureWidth >= width && pictureHeight >= height;
    bool black = whole;
    if (!deferred && pixels.capacity() >= n) {
        // Room enough where the pixels are (a large buffer's mapping is whole huge pages): the
        // rows move in place, and no second buffer is made.
        const std::size_t oldRow = static_cast<std::size_t>(stride / 4);
        const auto newRow = static_cast<std::size_t>(rowPixels);
        pixels.resize(std::max(pixels.size(), n));
        auto move = [&](std::size_t y) {
            std::memmove(pixels.data() + y * newRow, pixels.data() + y * oldRow,
                         static_cast<std::size_t>(width) * 4);
        };
        // Old and new rows overlap, so the order matters. Going from 100 to 120 pixels, row 1
        // lands on 120 to 219, over the start of row 2 at 200, so the last row must move first;
        // narrowing needs the first rows first. Row 0 stays where it is.
        if (newRow > oldRow)
            for (std::size_t y = static_cast<std::size_t>(height); y-- > 1;)
                move(y);
        else if (newRow < oldRow)
            for (std::size_t y = 1; y < static_cast<std::size_t>(height); ++y)
                move(y);
        pixels.resize(n);
        for (int y = 0; y < rows; ++y) {
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * rowPixels;
            // The space right of and below the client can hold remains of moved rows, so it turns
            // white before the picture's part turns black.
            std::fill(row + (y < height ? width : 0), row + rowPixels, 0xFFFFFFFFu);
        }
        black = false;
    } else {
        PixelArray next;
        ReservePixels(next, n);
        // The client keeps what it showed (white if nothing yet).
        next.assign(n, whole ? 0xFF000000u : 0xFFFFFFFFu);
        for (int y = 0; y < height && !deferred && !whole; ++y) {
            const std::uint32_t* src = Row(y);
            std::copy(src, src + width, next.begin() + static_cast<std::ptrdiff_t>(y) * rowPixels);
        }
        pixels = std::move(next);
    }
    // The picture starts black.
    for (int y = top; y < top + pictureHeight && !black; ++y) {
        std::uint32_t* at = pixels.data() + static_cast<std::size_t>(y) * rowPixels + left;
        std::fill(at, at + pictureWidth, 0xFF000000u);
    }
    // Changed only now, because moving or copying the old rows needed the old stride.
    stride = rowPixels * 4;
    deferred = false;
    loan.left = left;
    loan.top = top;
    loan.width = pictureWidth;
    loan.height = pictureHeight;
    loan.end = std::move(end);
    return pixels.data() + static_cast<std::size_t>(top) * rowPixels + left;
}

void Framebuffer::EndLoan(bool keepCopy) {
    if (!loan) return;
    const auto end = std::move(loan.end);
    loan = PixelLoan();
    if (!keepCopy) {
        end(std::exchange(pixels, PixelArray()));
        return;
    }
    // The window's copy first: the picture takes the shared rows as they are.
    PixelArray lent = std::exchange(pixels, TightCopy());
    // TightCopy has read the rows by the old stride by now. The new one is set before end runs, so
    // that end finds pixels and stride in agreement.
    stride = width * 4;
    end(std::move(lent));
}

PixelArray Framebuffer::TightCopy() {
    PixelArray own;
    ReservePixels(own, static_cast<std::size_t>(width) * height);
    own.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = Row(y);
        std::copy(src, src + width, own.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return own;
}

// Edges are half-open: with a loan 20 wide from x = 10, a box starting at 30 leaves it alone. Once
// the loan ends, a row pointer taken earlier points into the picture's memory, so rows must be
// fetched after this call.
void Framebuffer::BeforeWrite(const Rect* box) {
    if (!loan) return;
    if (box != nullptr && (box->right <= loan.left || box->left >= loan.left + loan.width ||
                           box->bottom <= loan.top || box->top >= loan.top + loan.height))
        return;
    EndLoan();
}

void Framebuffer::Tighten() {
    // While lent, the picture still steps through the shared rows by the stride set in Lend, so
    // they must stay put.
    if (loan || deferred || stride == width * 4) return;
    pixels = TightCopy();
    stride = width * 4;
}

} // namespace vesk::win
