/*
 * Turns an interval into a 32-bit mask of the bands it touches, clipping it to the range and then
 * setting every bit from its first band to its last.
 */
#include "files/dxf/zoom_band_mask.h"

#include <cmath>

namespace vesk {
namespace {

constexpr int kBands = 32;

// The band of a value already clipped to the range, held to 0..31 whatever rounding gives.
int BandOf(double value, double rangeLow, double bandWidth) {
    const double band = (value - rangeLow) / bandWidth;
    if (!(band > 0)) return 0;
    if (band >= kBands - 1) return kBands - 1;
    return static_cast<int>(band);
}

} // namespace

std::int32_t GetZoomBandMask(double low, double high, double rangeLow, double rangeHigh) {
    if (!std::isfinite(rangeLow) || !std::isfinite(rangeHigh) || !std::isfinite(low) ||
        !std::isfinite(high))
        return -1;
    // Each bound is divided before subtracting, so a range of huge opposite bounds does not
    // overflow to infinity.
    const double bandWidth = rangeHigh / kBands - rangeLow / kBands;
    if (!(bandWidth > 0)) return -1;
    if (high < rangeLow || low > rangeHigh || high < low) return 0;
    const int first = BandOf(std::fmax(low, rangeLow), rangeLow, bandWidth);
    const int last = BandOf(std::fmin(high, rangeHigh), rangeLow, bandWidth);
    // For the range 0 to 320 a band is 10 wide, so 25 to 47 covers bands 2 to 4 and gives 4 + 8 +
    // 16 = 28.
    std::uint32_t mask = 0;
    for (int k = first; k <= last; ++k)
        mask |= 1u << k;
    return static_cast<std::int32_t>(mask);
}

} // namespace vesk
