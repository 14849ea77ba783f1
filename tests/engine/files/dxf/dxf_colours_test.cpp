/*
 * Checks two pure functions against tables of literal cases: DxfColour, which turns a DXF colour
 * number into red, green and blue, and GetZoomBandMask, which turns an interval into a 32-bit mask
 * of the bands it touches. Neither test opens an engine. A mismatch does not end the loop, and the
 * number or interval streamed after it tells which row failed.
 */
#include <gtest/gtest.h>

#include "files/dxf/dxf_colours.h"
#include "files/dxf/zoom_band_mask.h"

namespace vesk {
namespace {

TEST(DxfColours, TheTableFoldsNumbersOntoFewColours) {
    struct Case {
        int number;
        int red, green, blue;
    };
    // Several numbers share a colour, as 1 and 240 do red. A number below 0 or above 255 gives
    // black instead of failing (-1, 256, 100000), but 7, 9 and 24 are black too, so black does not
    // mark a bad number.
    const Case cases[] = {
        {0, 255, 255, 255},   {1, 255, 0, 0},       {240, 255, 0, 0},     {2, 255, 255, 0},
        {50, 255, 255, 0},    {3, 0, 255, 0},       {100, 0, 255, 0},     {4, 0, 255, 255},
        {131, 0, 255, 255},   {5, 0, 0, 255},       {190, 0, 0, 255},     {6, 255, 0, 255},
        {223, 255, 0, 255},   {241, 255, 0, 255},   {7, 0, 0, 0},         {9, 0, 0, 0},
        {24, 0, 0, 0},        {11, 255, 128, 128},  {21, 255, 128, 128},  {12, 128, 0, 0},
        {19, 128, 0, 0},      {247, 128, 0, 0},     {13, 128, 64, 0},     {16, 128, 64, 0},
        {129, 128, 64, 0},    {229, 128, 64, 0},    {249, 128, 64, 0},    {30, 255, 128, 0},
        {40, 255, 192, 64},   {33, 150, 128, 0},    {127, 130, 100, 0},   {41, 255, 220, 64},
        {95, 150, 128, 50},   {71, 255, 255, 128},  {55, 164, 164, 64},   {94, 164, 164, 64},
        {101, 200, 255, 0},   {115, 0, 164, 64},    {120, 128, 255, 164}, {121, 64, 255, 228},
        {123, 0, 164, 128},   {125, 0, 128, 64},    {133, 64, 164, 158},  {135, 64, 128, 128},
        {181, 121, 188, 255}, {151, 5, 215, 252},   {142, 0, 155, 170},   {143, 100, 150, 170},
        {144, 0, 80, 110},    {145, 90, 130, 140},  {152, 100, 64, 164},  {236, 100, 64, 164},
        {163, 64, 128, 164},  {213, 180, 130, 230}, {250, 87, 87, 87},    {251, 120, 120, 120},
        {252, 155, 155, 155}, {253, 192, 192, 192}, {254, 221, 221, 221}, {255, 247, 247, 247},
        {256, 0, 0, 0},       {-1, 0, 0, 0},        {-255, 0, 0, 0},      {100000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DxfRgb rgb = DxfColour(c.number);
        EXPECT_EQ(rgb.red, c.red) << c.number;
        EXPECT_EQ(rgb.green, c.green) << c.number;
        EXPECT_EQ(rgb.blue, c.blue) << c.number;
    }
}

TEST(ZoomBandMask, TheBandsAnIntervalTouches) {
    struct Case {
        double low, high, rangeLow, rangeHigh;
        std::uint32_t mask;
    };
    // The range is cut into 32 equal bands and bit k stands for band k: over 0..32 a band is 1
    // wide, so 1.5..3.5 touches bands 1 to 3 and gives 0b1110. The upper end counts in band 31. In
    // the 1e308 rows the width of the range, 2e308, is past a double.
    const Case cases[] = {
        {0, 0, 0, 32, 1u},
        {0, 32, 0, 32, 0xFFFFFFFFu},
        {-100, 100, 0, 32, 0xFFFFFFFFu},
        {1.5, 3.5, 0, 32, 0b1110u},
        {31.5, 40, 0, 32, 1u << 31},
        {10, 20, 100, 132, 0u},    // below the range
        {200, 300, 100, 132, 0u},  // above it
        {5, 4, 0, 32, 0u},         // an empty interval
        {0, 1, 5, 5, 0xFFFFFFFFu}, // a range without width
        {-1e308, 1e308, -1e308, 1e308, 0xFFFFFFFFu},
        {1e308, 1e308, -1e308, 1e308, 1u << 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            static_cast<std::uint32_t>(GetZoomBandMask(c.low, c.high, c.rangeLow, c.rangeHigh)),
            c.mask)
            << c.low << ".." << c.high << " in " << c.rangeLow << ".." << c.rangeHigh;
}

} // namespace
} // namespace vesk
