/*
 * Works out which pixels a one-pixel line covers and writes them straight into the pixel buffer.
 * PixelClip reduces the surface and an optional region to a box plus, for complex regions, a test
 * per pixel. DrawCosmeticLine skips to the steps within that box, follows the line with integer
 * arithmetic, and asks DashOn whether each pixel is dash or gap.
 */
#include "raster.h"

#include <algorithm>
#include <cstdlib>

namespace vesk::gdi::detail {

PixelClip::PixelClip(const Pixels& px, const Region* clip) : clip_(clip) {
    box_ = {0, 0, px.data ? px.width : 0, px.data ? px.height : 0};
    if (clip) {
        const Rect c = clip->Box();
        // A region wholly off the surface leaves left >= right or top >= bottom, which counts as
        // empty.
        box_ = {std::max(box_.left, c.left), std::max(box_.top, c.top),
                std::min(box_.right, c.right), std::min(box_.bottom, c.bottom)};
        simple_ = clip->IsSingleRect() || clip->Kind() == NULLREGION;
        if (clip->Kind() == NULLREGION) box_ = {};
    }
}

// Lengths alternate on and off, starting with on. An empty result means an unbroken line.
std::span<const int> CosmeticDashes(int style) {
    static constexpr int kDash[] = {18, 6};
    static constexpr int kDot[] = {3, 3};
    static constexpr int kDashDot[] = {9, 6, 3, 6};
    static constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    default:
        return {};
    }
}

namespace {

// Is pixel number `n` of a dashed line on (true) or in a gap (false)?
bool DashOn(std::span<const int> dashes, int period, long long n) {
    // `period` must not be 0. For PS_DASHDOT (period 24), pixel 16 passes 9 on and 6 off, leaving
    // 1 inside the 3-pixel dot: on.
    long long pos = n % period;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (pos < dashes[i]) return i % 2 == 0;
        pos -= dashes[i];
    }
    return true;
}

} // namespace

void DrawCosmeticLine(const Pixels& px, const PixelClip& clip, Point a, Point b, const Attrs& attrs,
                      int& phase) {
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const long long steps = xMajor ? adx : ady; // pixels drawn: the end one is left out
    if (steps == 0) return;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const std::span<const int> dashes = CosmeticDashes(attrs.pen.style);
    int period = 0;
    for (int d : dashes)
        period += d;
    const Rect& box = clip.Box();
    const long long startPhase = phase;
    // Advanced before any clipping return, so hidden segments still count in the chain. PS_DASH
    // from phase 20 over 10 steps gives 30 % 24 = 6.
    phase = static_cast<int>(period ? (startPhase + steps) % period : 0);
    if (box.left >= box.right || box.top >= box.bottom) return;

    // Only the steps whose major coordinate lies inside the clip box can
    // touch it; skipping the rest keeps huge off-screen lines cheap.
    long long k0 = 0, k1 = steps - 1;
    {
        const long long m0 = xMajor ? a.x : a.y;
        const int s = xMajor ? sx : sy;
        const long long lo = xMajor ? box.left : box.top;
        const long long hi = (xMajor ? box.right : box.bottom) - 1;
        // Going left from x = 100 into a box spanning 0 to 50, the first step is 100 - 49 = 51.
        long long first = s > 0 ? lo - m0 : m0 - hi;
        long long last = s > 0 ? hi - m0 : m0 - lo;
        k0 = std::max(k0, first);
        k1 = std::min(k1, last);
        if (k0 > k1) return;
    }
    const long long major = steps, minor = xMajor ? ady : adx;
    // Minor offset at step k is floor((2*k*minor + major) / (2*major)).
    long long num = 2 * k0 * minor + major;
    // For dx 4, dy 2 the offsets are 0, 1, 1, 2; starting at k0 = 2 gives 12 / 8 = 1, remainder 4,
    // just as if walked from 0.
    long long off = num / (2 * major);
    long long err = num % (2 * major);
    const long long inc = 2 * minor, wrap = 2 * major;
    const std::uint32_t pen = attrs.pen.rgb;
    const bool opaqueGaps = attrs.bkMode == OPAQUE;
    for (long long k = k0; k <= k1; ++k) {
        const long long x = xMajor ? a.x + sx * k : a.x + sx * off;
        const long long y = xMajor ? a.y + sy * off : a.y + sy * k;
        bool on = true;
        // Counted from the line's true start, not from k0, so clipping does not shift the dashes.
        if (period) on = DashOn(dashes, period, startPhase + k);
        // Only the major axis was limited above, so this test must come before the buffer is
        // indexed.
        if ((on || opaqueGaps) && clip.Inside(static_cast<int>(x), static_cast<int>(y))) {
            std::uint32_t& p = px.data[y * px.stride + x];
            p = ApplyRop2(attrs.rop2, on ? pen : attrs.bkRgb, p);
        }
        err += inc;
        // As minor never exceeds major, this runs at most once per step.
        while (err >= wrap) {
            err -= wrap;
            ++off;
        }
    }
}

} // namespace vesk::gdi::detail
