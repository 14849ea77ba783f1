#include "layout/general_repulsion.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
#define VESK_AVX2 __attribute__((target("avx2")))

// Four pairs at once, into four 32-bit sums a coordinate; a node on the same x or y and a lane
// off lanes push nothing.
VESK_AVX2 inline void PushFour(__m256d nodeX, __m256d nodeY, __m256d otherX, __m256d otherY,
                               __m256d lanes, __m128i* sumX, __m128i* sumY) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d dx = _mm256_sub_pd(nodeX, otherX);
    const __m256d dy = _mm256_sub_pd(nodeY, otherY);
    const __m256d apart = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(dx, zero, _CMP_NEQ_OQ), _mm256_cmp_pd(dy, zero, _CMP_NEQ_OQ)),
        lanes);
    const __m256d d2 = _mm256_max_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)),
                                     _mm256_set1_pd(1));
    const __m256d push = _mm256_and_pd(_mm256_div_pd(_mm256_set1_pd(16384), d2), apart);
    *sumX = _mm_add_epi32(*sumX, _mm256_cvttpd_epi32(_mm256_mul_pd(dx, push)));
    *sumY = _mm_add_epi32(*sumY, _mm256_cvttpd_epi32(_mm256_mul_pd(dy, push)));
}

VESK_AVX2 inline i64 SumOfLanes(__m128i sum) {
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
    return i64{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

// The quotients in floating point, truncated, are the integer ones. A quotient of 1 or more
// needs |dx| <= 16384 and dy² <= 16384 |dx|, where dx * 16384 and d2 are exact, and the two
// roundings of dx * (16384 / d2) move it by less than its distance 1 / d2 to a whole number,
// unless it is one: then dx = ±dy is a power of two and nothing is rounded. Smaller quotients
// stay below 1 in the same way.
VESK_AVX2 void AddPushesInVectors(double x, double y, std::span<const double> xs,
                                  std::span<const double> ys, i64* ix, i64* iy) {
    const __m256d nodeX = _mm256_set1_pd(x);
    const __m256d nodeY = _mm256_set1_pd(y);
    const std::size_t n = xs.size();
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    // Each quotient is at most 16384 in size: a lane holds the sum of 2^16 of them.
    constexpr std::size_t kRun = std::size_t{1} << 18;
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t end = n - start < kRun ? n : start + kRun;
        __m128i sumX = _mm_setzero_si128();
        __m128i sumY = _mm_setzero_si128();
        std::size_t j = start;
        for (; j + 4 <= end; j += 4)
            PushFour(nodeX, nodeY, _mm256_loadu_pd(xs.data() + j), _mm256_loadu_pd(ys.data() + j),
                     all, &sumX, &sumY);
        if (j < end) {
            // The last lanes are neither read nor counted.
            const __m256i lanes = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<i64>(end - j)),
                                                     _mm256_setr_epi64x(0, 1, 2, 3));
            PushFour(nodeX, nodeY, _mm256_maskload_pd(xs.data() + j, lanes),
                     _mm256_maskload_pd(ys.data() + j, lanes), _mm256_castsi256_pd(lanes), &sumX,
                     &sumY);
        }
        *ix += SumOfLanes(sumX);
        *iy += SumOfLanes(sumY);
    }
}

#undef VESK_AVX2

bool HasVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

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
#if defined(__x86_64__)
    if (HasVectors()) {
        AddPushesInVectors(static_cast<double>(x), static_cast<double>(y), xs, ys, ix, iy);
        return;
    }
#endif
    AddPushesInIntegers(x, y, xs, ys, ix, iy);
}

} // namespace vesk::layout
