/*
 * Checks the text form of a link's points, a count followed by x and y numbers between semicolons:
 * reading drops or refuses what is not a whole pair, and text written under a comma-decimal locale
 * reads back as the same numbers.
 */
#include "documents/point_list.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <clocale>

namespace vesk::documents {
namespace {

TEST(LinkPoints, ReadsWholePairsOfNumbersOnly) {
    using Points = std::optional<std::vector<double>>;
    // The count is an upper limit: 3 before five numbers gives two pairs and drops the lone 10,
    // while 1 before four numbers gives only 5 and 6.
    struct Case {
        std::u16string_view text;
        Points expected;
    } cases[] = {
        {u"3;0;0;10;0;10", std::vector<double>{0, 0, 10, 0}},
        {u"1;1.5;-2.5;", std::vector<double>{1.5, -2.5}},
        {u"2;1,5;2;3;4", std::vector<double>{1.5, 2, 3, 4}},
        {u"1;5;6;7;8", std::vector<double>{5, 6}},
        {u"0", std::vector<double>{}},
        {u"88888888888888888888888888;1;2", std::vector<double>{1, 2}},
        {u"0;1;2", std::vector<double>{}},
        {u"x;1;2", std::nullopt},
        {u"-1;1;2", std::nullopt},
        {u"2;1;oops;3;4", std::nullopt},
        {u"1;nan;2", std::nullopt},
        {u"1;1e400;2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLinkPoints(c.text), c.expected) << text::ToUtf8(c.text);
}

TEST(LinkPoints, AreWrittenWithAFullStopWhateverTheLocale) {
    // Null means the locale is not installed and nothing changed.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::u16string text = FormatLinkPoints({1.5, -2, 10, 0.25});
    if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, u"2;1.500000;-2.000000;10.000000;0.250000");
    EXPECT_EQ(ParseLinkPoints(text), (std::vector<double>{1.5, -2, 10, 0.25}));
}

} // namespace
} // namespace vesk::documents
