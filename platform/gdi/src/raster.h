// Pixel work done by hand: raster operations and one-pixel lines.
#pragma once

#include "region.h"
#include "target.h"

#include <cstdint>

namespace vesk::gdi::detail {

// Result of a binary raster operation on 24-bit RGB; alpha is kept opaque.
inline std::uint32_t ApplyRop2(int rop, std::uint32_t pen, std::uint32_t dst) {
    const unsigned t = static_cast<unsigned>(rop - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 1) r |= ~pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 8) r |= pen & dst;
    return (r & 0xFFFFFF) | 0xFF000000u;
}

// Ternary raster operation (pattern, source, destination) from its code.
inline std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s,
                               std::uint32_t d) {
    const unsigned code = (rop >> 16) & 0xFF;
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return (r & 0xFFFFFF) | 0xFF000000u;
}

// The pixels a drawing call may touch: the surface within the clip.
class PixelClip {
  public:
    PixelClip(const Pixels& px, const Region* clip);
    bool Inside(int x, int y) const {
        if (x < box_.left || y < box_.top || x >= box_.right || y >= box_.bottom) return false;
        return simple_ || clip_->Contains(x, y);
    }
    const Rect& Box() const { return box_; }
    // Whether every pixel of the box is inside.
    bool Simple() const { return simple_; }

  private:
    Rect box_;
    const Region* clip_ = nullptr;
    bool simple_ = true;
};

// The on/off lengths of the system dash styles, in pixels.
std::span<const int> CosmeticDashes(int style);

// A one-pixel line from `a` to `b`, `b` left out. `phase` carries the dash
// position along a chain; in opaque mode the gaps take the background.
void DrawCosmeticLine(const Pixels& px, const PixelClip& clip, Point a, Point b, const Attrs& attrs,
                      int& phase);

} // namespace vesk::gdi::detail
