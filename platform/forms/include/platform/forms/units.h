// Twips (1/1440 inch) are the unit of every form and control measure; pixels appear only where
// a widget is placed. This is the one conversion between them.
#pragma once

#include <cstdint>

namespace vesk::forms {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDefaultDpi = 96;

// Rounded to the nearest, halves to even; results past 32 bits saturate.
std::int32_t TwipsToPixels(std::int32_t twips, int dpi = kDefaultDpi);
std::int32_t PixelsToTwips(std::int32_t pixels, int dpi = kDefaultDpi);

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace vesk::forms
