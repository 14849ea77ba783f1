#include "layout/general_repulsion.h"

#include <algorithm>
#include <cstddef>

namespace vesk::layout {
namespace {

using i64 = std::int64_t;

// (d * 16384) / d2 truncated, in 32 bits while the numbers fit: the same quotient, faster.
inline i64 Push(i64 d, i64 d2) {
    constexpr i64 kSmall = i64{1} << 17;
    if (d2 <= INT32_MAX && d < kSmall && d > -kSmall)
        return static_cast<std::int32_t>(d * 16384) / static_cast<std::int32_t>(d2);
    return d * 16384 / d2;
}

// The quotients in floating point, truncated, are the integer ones: a quotient of 1 or more
// needs |dx| <= 16384 and dy² <= 16384 |dx|, where every operand is exact and the rounded
// quotient cannot cross a whole number; smaller ones stay below 1. No branch, so that the
// loop runs on vectors of pairs, which pays where a vector holds four.
__attribute__((target("avx2"))) void AddPushesInVectors(double x, double y,
                                                        std::span<const double> xs,
                                                        std::span<const double> ys, i64* ix,
                                                        i64* iy) {
    const std::size_t n = xs.size();
    const double* px = xs.data();
    const double* py = ys.data();
    i64 tx = 0;
    i64 ty = 0;
    // Each quotient is at most 16384 in size: sums of 2^16 of them fit 32 bits.
    constexpr std::size_t kChunk = 1 << 16;
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t end = n - start < kChunk ? n : start + kChunk;
        std::int32_t sx = 0;
        std::int32_t sy = 0;
        for (std::size_t j = start; j < end; ++j) {
            const double dx = x - px[j];
            const double dy = y - py[j];
            // Nothing from a node that shares an x or a y; d2 is then kept off zero.
            const double apart = static_cast<double>((dx != 0) & (dy != 0));
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            sx += static_cast<std::int32_t>(dx * 16384 * apart / d2);
            sy += static_cast<std::int32_t>(dy * 16384 * apart / d2);
        }
        tx += sx;
        ty += sy;
    }
    *ix += tx;
    *iy += ty;
}

bool HasVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace

void AddPushesInIntegers(i64 x, i64 y, std::span<const double> xs, std::span<const double> ys,
                         i64* ix, i64* iy) {
    for (std::size_t j = 0; j < xs.size(); ++j) {
        const i64 dx = x - static_cast<i64>(xs[j]);
        const i64 dy = y - static_cast<i64>(ys[j]);
        if (dx == 0 || dy == 0) continue;
        const i64 d2 = dx * dx + dy * dy;
        *ix += Push(dx, d2);
        *iy += Push(dy, d2);
    }
}

void AddPushes(i64 x, i64 y, std::span<const double> xs, std::span<const double> ys, i64* ix,
               i64* iy) {
    if (HasVectors())
        AddPushesInVectors(static_cast<double>(x), static_cast<double>(y), xs, ys, ix, iy);
    else
        AddPushesInIntegers(x, y, xs, ys, ix, iy);
}

} // namespace vesk::layout
