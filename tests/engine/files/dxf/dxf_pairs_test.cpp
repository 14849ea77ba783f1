/*
 * Checks which texts DxfInteger and DxfReal accept, each row giving both answers for one text,
 * with nullopt for a refusal.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/dxf/dxf_pairs.h"

namespace vesk {
namespace {

TEST(DxfNumbers, WhatReadsAsANumber) {
    struct Case {
        std::u16string text;
        std::optional<int> integer;
        std::optional<double> real;
    };
    // Blanks and a carriage return around the number are dropped, but the rest must be a number to
    // its last character. The lowest int is written as a subtraction because the literal
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {u"0", 0, 0.0},
        {u"  62", 62, 62.0},
        {u"-3 \r", -3, -3.0},
        {u"+7", 7, 7.0},
        {u"\t1.5 ", std::nullopt, 1.5},
        {u"-2147483648", -2147483647 - 1, -2147483648.0},
        {u"2147483648", std::nullopt, 2147483648.0},
        {u"99999999999999999999", std::nullopt, 1e20},
        {u"1e308", std::nullopt, 1e308},
        {u"1e309", std::nullopt, std::nullopt},
        {u"inf", std::nullopt, std::nullopt},
        {u"nan", std::nullopt, std::nullopt},
        {u"0x10", std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"  ", std::nullopt, std::nullopt},
        {u"-", std::nullopt, std::nullopt},
        {u"+-1", std::nullopt, std::nullopt},
        {u"1 2", std::nullopt, std::nullopt},
        {u"12a", std::nullopt, std::nullopt},
        {u"\u0661", std::nullopt, std::nullopt}, // a digit, but not an ASCII one
        {std::u16string(500, u'1'), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Narrowing each UTF-16 unit to a char garbles U+0661, which matters only for the failure
        // message.
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(DxfInteger(c.text), c.integer) << shown;
        EXPECT_EQ(DxfReal(c.text), c.real) << shown;
    }
}

} // namespace
} // namespace vesk
