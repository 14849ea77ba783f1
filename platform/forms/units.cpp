/*
 * Converts lengths between twips and pixels at a given dpi, multiplying in 64 bits before one
 * rounded, saturating division and taking the default dpi when the given one is zero or negative.
 */
#include "platform/forms/units.h"

#include <limits>

namespace vesk::forms {
namespace {

// n / d rounded to the nearest, halves to even, for d > 0, saturated to 32 bits.
std::int32_t DivideRounded(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    // Turns truncation into floor, so that r lies in 0..d-1: -3 / 2 becomes q = -2, r = 1, a tie
    // that stays at the even -2.
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    if (q > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (q < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(q);
}

int Dpi(int dpi) {
    return dpi > 0 ? dpi : kDefaultDpi;
}

} // namespace

std::int32_t TwipsToPixels(std::int32_t twips, int dpi) {
    return DivideRounded(std::int64_t{twips} * Dpi(dpi), kTwipsPerInch);
}

std::int32_t PixelsToTwips(std::int32_t pixels, int dpi) {
    return DivideRounded(std::int64_t{pixels} * kTwipsPerInch, Dpi(dpi));
}

} // namespace vesk::forms
