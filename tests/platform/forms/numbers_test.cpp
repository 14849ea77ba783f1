/*
 * Checks how text becomes a number, how doubles become integers and how twips become pixels. Val
 * reads as much of the text as forms a number and gives 0 when nothing does. Both rounding
 * functions send halves to the even neighbour, and a result that does not fit is a FormsError, not
 * a wrapped value.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/numbers.h"
#include "platform/forms/units.h"
#include "platform/text/utf.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace vesk::forms {
namespace {

TEST(Val, ReadsTheLeadingNumberOnly) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // Blanks between digits are skipped, and an exponent without digits is dropped, so 1e gives 1.
    // Hex is signed by size: FFFF is -1 as 16 bits, 10000 is 65536.
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12abc", 12},
        {u"  1 2 3", 123},
        {u"\t-4.5\n", -4.5},
        {u"1.5.6", 1.5},
        {u".25", 0.25},
        {u"+7", 7},
        {u"1e3", 1000},
        {u"2D2", 200},
        {u"1e", 1},
        {u"1e+", 1},
        {u"3,5", 3},
        {u"&HFF", 255},
        {u"&HFFFF", -1},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&O17", 15},
        {u"&hx", 0},
        {u"-", 0},
        {u"1e-999", 0},
        {u"16777215 red", 16777215},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << text::ToUtf8(c.text);
}

TEST(Val, IgnoresTheUserLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that old points to.
    const std::string saved = old != nullptr ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    // A parser that follows the locale would stop at the point and return 2.
    EXPECT_DOUBLE_EQ(Val(u"2.5"), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Val, AHugeNumberIsAnOverflowNotInfinity) {
    EXPECT_THROW(Val(u"1e999"), FormsError);
    EXPECT_THROW(Val(u"&H100000000"), FormsError);
}

TEST(Rounding, HalvesGoToEvenAndOverflowIsAnError) {
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},      {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {-2.5001, -3}, {7, 7}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundToInt32(value), rounded) << value;
        EXPECT_EQ(RoundToInt16(value), rounded) << value;
    }
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    // The tie goes to the even -32768, which fits; 32767.5 goes to 32768, which does not.
    EXPECT_EQ(RoundToInt16(-32768.5), -32768);
    EXPECT_THROW(RoundToInt16(32767.5), FormsError);
    EXPECT_THROW(RoundToInt32(2147483647.5), FormsError);
    EXPECT_THROW(RoundToInt32(std::nan("")), FormsError);
    try {
        RoundToInt16(40000);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.Code(), FormsErrorCode::Overflow);
    }
}

TEST(Twips, ConvertInOnePlaceRoundingHalvesToEven) {
    struct Case {
        int twips, dpi, pixels;
    };
    // Pixels are twips * dpi / 1440: 7 gives 0.47 and so 0, 8 gives 0.53 and so 1. A dpi of 0
    // counts as 96.
    const Case cases[] = {{1440, 96, 96},   {15, 96, 1},      {7, 96, 0},    {8, 96, 1},
                          {22, 96, 1},      {23, 96, 2},      {-15, 96, -1}, {289, 96, 19},
                          {1440, 120, 120}, {12700, 96, 847}, {1440, 0, 96}};
    for (const Case& c : cases)
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    EXPECT_EQ(PixelsToTwips(1), 15);
    EXPECT_EQ(PixelsToTwips(19, 96), 285);
    EXPECT_EQ(PixelsToTwips(1, 144), 10);
    // 32-bit inputs never overflow on the way.
    EXPECT_EQ(TwipsToPixels(2147483647, 96), 143165576);
    // Fifteen times the input exceeds 32 bits, so the result stops at the largest int.
    EXPECT_EQ(PixelsToTwips(2147483647, 96), 2147483647);
}

} // namespace
} // namespace vesk::forms
