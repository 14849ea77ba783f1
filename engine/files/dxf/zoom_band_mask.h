// Band masks: a range cut into 32 equal bands, and the bands an interval touches.
#pragma once

#include <cstdint>

namespace vesk {

// The mask of the bands of rangeLow..rangeHigh that low..high covers, the interval clipped to the
// range: bit k for band k. 0 when the interval misses the range; every band (-1) when the range
// has no width to cut or a bound is not finite.
std::int32_t GetZoomBandMask(double low, double high, double rangeLow, double rangeHigh);

} // namespace vesk
