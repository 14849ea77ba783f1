// Small filled shapes kept as the pixel runs cairo fills for them. Cairo fills the same pixels,
// with the same coverage when smooth, for a path moved by whole pixels, so a shape made once for
// a box size serves every box of that size.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace vesk::gdi::detail {

// A run of filled pixels, relative to the top left of the shape's box.
struct PixelRun {
    std::int16_t y, x0, x1; // x1 excluded
};

// Boxes up to this many pixels across are kept.
inline constexpr int kMaxKeptShapeSide = 64;

// Whether small shapes are kept at all (SetKeptShapes).
bool KeptShapesOn();

// Draws the path of a shape whose box is (left, top, right, bottom).
using BoxPathFn = void (*)(cairo_t* cr, int left, int top, int right, int bottom);

// The runs cairo fills for the shape's path in a box of that size (1 to kMaxKeptShapeSide
// each way), made by `path` the first time; `kind` tells shapes of different paths apart.
const std::vector<PixelRun>& KeptShapeRuns(int kind, int width, int height, bool winding,
                                           BoxPathFn path);

// A run of pixels of one coverage (1 to 255), relative to the top left of the shape's box.
struct CoverageRun {
    std::int16_t y, x0, x1; // x1 excluded
    std::uint8_t coverage;
};

// The coverage cairo's grey antialiasing gives the shape's path in a box of that size, made by
// `path` the first time; null when the shape is not kept: too large, or blending by hand
// (BlendCoverage) did not give the pixels cairo gives for it.
const std::vector<CoverageRun>* KeptShapeCoverage(int kind, int width, int height, bool winding,
                                                  BoxPathFn path);

// An opaque colour laid over a pixel with a coverage as cairo's image surfaces blend it, channel
// by channel and rounding alike, so that kept shapes and cairo's own fills give the same pixels.
inline std::uint32_t BlendCoverage(std::uint32_t colour, std::uint8_t coverage,
                                   std::uint32_t pixel) {
    constexpr std::uint32_t kPairMask = 0x00FF00FF;
    const auto scale = [](std::uint32_t pair, std::uint32_t by) {
        const std::uint32_t t = (pair & kPairMask) * by + 0x007F007F;
        return ((t + ((t >> 8) & kPairMask)) >> 8) & kPairMask;
    };
    const auto add = [](std::uint32_t a, std::uint32_t b) {
        std::uint32_t t = a + b;
        t |= 0x01000100 - ((t >> 8) & kPairMask);
        return t & kPairMask;
    };
    const std::uint32_t rest = 255u - coverage;
    return add(scale(colour, coverage), scale(pixel, rest)) |
           add(scale(colour >> 8, coverage), scale(pixel >> 8, rest)) << 8;
}

} // namespace vesk::gdi::detail
