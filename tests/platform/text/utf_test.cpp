/*
 * Checks conversion between UTF-8, UTF-16 and Windows-1252, chiefly on malformed input, which
 * yields replacement characters instead of an error.
 */
#include "platform/text/utf.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vesk::text;

TEST(Utf, RoundTripThroughUtf8) {
    const std::u16string text = u"abc \u00e9\u20ac \u4e2d \U0001F600 \U0010FFFF";
    EXPECT_EQ(ToUtf8(text), "abc \u00e9\u20ac \u4e2d \U0001F600 \U0010FFFF");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8(""), u"");
}

TEST(Utf, InvalidUtf8BecomesReplacementPerBadPiece) {
    // A sequence cut short counts as one bad piece: E2 82 before x gives a single U+FFFD and x
    // survives. A byte that can neither start nor continue a valid form counts alone, so ED A0 80
    // gives three. The literals are split because a hex escape would swallow a following b.
    struct {
        std::string in;
        std::u16string want;
    } cases[] = {
        {"a\x80"
         "b",
         u"a\uFFFDb"},       // stray continuation
        {"\xC3", u"\uFFFD"}, // truncated at the end
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},                                      // truncated three-byte form
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"\xF0\x9F\x98", u"\uFFFD"}, // three of four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.in), c.want) << c.in.size();
        EXPECT_FALSE(IsValidUtf8(c.in));
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacement) {
    // Built from numeric units because a universal character name cannot denote a surrogate. The
    // final D83D is a high half with nothing after it.
    const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xD83D)};
    EXPECT_EQ(ToUtf8(lone), "a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(ReplaceLoneSurrogates(lone), u"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(ReplaceLoneSurrogates(u"\U0001F600"), u"\U0001F600");
}

TEST(Utf, Windows1252FullHighHalf) {
    std::string all;
    for (int b = 0x80; b <= 0xFF; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string got = FromWindows1252(all);
    ASSERT_EQ(got.size(), 128u);
    // These are bytes 0x80 to 0x9F, the range where the code page departs from Latin-1. Its five
    // unassigned bytes, such as 0x81, map to the control character of the same value.
    const std::u16string high =
        u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
        u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
        u"\u0153\u009D\u017E\u0178";
    EXPECT_EQ(got.substr(0, 32), high);
    for (int b = 0xA0; b <= 0xFF; ++b)
        EXPECT_EQ(got[b - 0x80], char16_t(b));
}

// The choice is made for the whole text: C3 A9 alone would be one letter, but the trailing E9 is
// an unfinished sequence, so all three bytes become separate letters.
TEST(Utf, EightBitIsUtf8WhenValidElse1252) {
    EXPECT_EQ(FromEightBit("caf\xC3\xA9"), u"caf\u00e9");
    EXPECT_EQ(FromEightBit("caf\xE9 \x80"), u"caf\u00e9 \u20AC");
    // One bad byte makes the whole text 1252, valid-looking pairs included.
    EXPECT_EQ(FromEightBit("\xC3\xA9\xE9"), u"\u00C3\u00A9\u00E9");
    EXPECT_EQ(FromEightBit("plain"), u"plain");
}

} // namespace
