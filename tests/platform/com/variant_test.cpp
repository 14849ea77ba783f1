/*
 * Checks the conversion of variants between types. Most cases are rows of a table that one test
 * walks through, comparing the result code and then the output. Two further tests cover what
 * single rows cannot show: that text conversion ignores the process locale, and that a real number
 * survives the way to text and back within a small relative error.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

using vesk::com::ChangeType;
using vesk::com::DISP_E_OVERFLOW;
using vesk::com::DISP_E_TYPEMISMATCH;
using vesk::com::HResult;
using vesk::com::S_OK;
using vesk::com::Variant;
using vesk::com::VarType;

// One row of the conversion table. Rows that expect a failure leave the last field empty, since
// there is no value to compare.
struct Case {
    const char* what;
    Variant from;
    VarType to;
    // Range is checked after rounding to the nearest integer, with halves going to the even one:
    // 32767.4 becomes 32767 and fits I2, while 32767.5 becomes 32768 and overflows. Text that is
    // no number is a type mismatch, but "1e999" is a number too large and so an overflow.
    HResult hr;
    // Booleans convert as -1 and 0, so true expects "-1" as text.
    Variant expected; // compared only on success
};

// The conversion table: rounding, booleans, text in the C locale, failures.
const Case kCases[] = {
    {"2.5 rounds to even", Variant(2.5), VarType::I4, S_OK, Variant(2)},
    {"3.5 rounds to even", Variant(3.5), VarType::I4, S_OK, Variant(4)},
    {"-2.5 rounds to even", Variant(-2.5), VarType::I4, S_OK, Variant(-2)},
    {"2.6 rounds up", Variant(2.6), VarType::I4, S_OK, Variant(3)},
    {"text half rounds to even", Variant(u" 4.5 "), VarType::I4, S_OK, Variant(4)},
    {"single half rounds", Variant::Single(0.5f), VarType::I2, S_OK,
     Variant::Integer(VarType::I2, 0)},
    {"3.5 to Int", Variant(3.5), VarType::Int, S_OK, Variant::Integer(VarType::Int, 4)},
    {"I4 overflow", Variant(3e9), VarType::I4, DISP_E_OVERFLOW, {}},
    {"UI1 negative", Variant(-1), VarType::UI1, DISP_E_OVERFLOW, {}},
    {"I2 upper limit", Variant(32767.4), VarType::I2, S_OK, Variant::Integer(VarType::I2, 32767)},
    {"I2 past limit", Variant(32767.5), VarType::I2, DISP_E_OVERFLOW, {}},
    {"NaN to integer", Variant(std::nan("")), VarType::I4, DISP_E_OVERFLOW, {}},
    {"R8 to R4 overflow", Variant(1e300), VarType::R4, DISP_E_OVERFLOW, {}},
    {"true to I4", Variant::Boolean(true), VarType::I4, S_OK, Variant(-1)},
    {"true to text", Variant::Boolean(true), VarType::Bstr, S_OK, Variant(u"-1")},
    {"false to text", Variant::Boolean(false), VarType::Bstr, S_OK, Variant(u"0")},
    {"1 to bool", Variant(1), VarType::Bool, S_OK, Variant::Boolean(true)},
    {"0.0 to bool", Variant(0.0), VarType::Bool, S_OK, Variant::Boolean(false)},
    {"text -1 to bool", Variant(u"-1"), VarType::Bool, S_OK, Variant::Boolean(true)},
    {"text True to bool", Variant(u"true"), VarType::Bool, S_OK, Variant::Boolean(true)},
    {"text False to bool", Variant(u"False"), VarType::Bool, S_OK, Variant::Boolean(false)},
    {"text 0.1 to R8", Variant(u"0.1"), VarType::R8, S_OK, Variant(0.1)},
    {"signed exponent", Variant(u"-1.5e+2"), VarType::R8, S_OK, Variant(-150.0)},
    {"comma is no decimal point", Variant(u"0,5"), VarType::R8, DISP_E_TYPEMISMATCH, {}},
    {"letters", Variant(u"abc"), VarType::I4, DISP_E_TYPEMISMATCH, {}},
    {"empty text", Variant(u""), VarType::R8, DISP_E_TYPEMISMATCH, {}},
    {"lone point", Variant(u"."), VarType::R8, DISP_E_TYPEMISMATCH, {}},
    {"inf text", Variant(u"inf"), VarType::R8, DISP_E_TYPEMISMATCH, {}},
    {"hex text", Variant(u"0x10"), VarType::I4, DISP_E_TYPEMISMATCH, {}},
    {"huge text", Variant(u"1e999"), VarType::I4, DISP_E_OVERFLOW, {}},
    {"3 to R8", Variant(3), VarType::R8, S_OK, Variant(3.0)},
    {"0.1 to text", Variant(0.1), VarType::Bstr, S_OK, Variant(u"0.1")},
    {"third to text", Variant(1.0 / 3), VarType::Bstr, S_OK, Variant(u"0.333333333333333")},
    {"large to text", Variant(1e20), VarType::Bstr, S_OK, Variant(u"1E+20")},
    {"negative integer to text", Variant(-42), VarType::Bstr, S_OK, Variant(u"-42")},
    {"single to text", Variant::Single(0.1f), VarType::Bstr, S_OK, Variant(u"0.1")},
    {"empty to I4", Variant(), VarType::I4, S_OK, Variant(0)},
    {"empty to text", Variant(), VarType::Bstr, S_OK, Variant(u"")},
    {"empty to bool", Variant(), VarType::Bool, S_OK, Variant::Boolean(false)},
    {"null to I4", Variant::Null(), VarType::I4, DISP_E_TYPEMISMATCH, {}},
    {"null to text", Variant::Null(), VarType::Bstr, DISP_E_TYPEMISMATCH, {}},
    {"object to text", Variant::Dispatch(nullptr), VarType::Bstr, DISP_E_TYPEMISMATCH, {}},
    {"object to I4", Variant::Dispatch(nullptr), VarType::I4, DISP_E_TYPEMISMATCH, {}},
    {"error to I4", Variant::Error(5), VarType::I4, DISP_E_TYPEMISMATCH, {}},
    {"date to text", Variant::Date(1.5), VarType::Bstr, DISP_E_TYPEMISMATCH, {}},
    {"text to date", Variant(u"1"), VarType::Date, DISP_E_TYPEMISMATCH, {}},
    {"date to R8", Variant::Date(1.5), VarType::R8, S_OK, Variant(1.5)},
    {"UI4 max", Variant(4294967295.0), VarType::UI4, S_OK,
     Variant::Integer(VarType::UI4, 4294967295LL)},
};

TEST(ChangeType, FollowsTheConversionTable) {
    for (const Case& c : kCases) {
        // Adds the row's description to a failure message, as the rows share the same checks.
        SCOPED_TRACE(c.what);
        // A text no row expects as its result, so it reveals whether a conversion wrote to the
        // output.
        Variant out(u"untouched");
        EXPECT_EQ(ChangeType(c.from, c.to, out), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_EQ(out, Variant(u"untouched")) << "a failed conversion changed its output";
        }
    }
}

TEST(ChangeType, IgnoresTheProcessLocale) {
    // German and French both write a decimal comma, so code that followed the locale would produce
    // "2,25" or stop reading at the point. setlocale answers null when a locale is not installed,
    // which is why a second one is tried.
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (set == nullptr) set = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    Variant out;
    // EXPECT rather than ASSERT, so that a failure does not return before the locale is put back.
    EXPECT_EQ(ChangeType(Variant(2.25), VarType::Bstr, out), S_OK);
    EXPECT_EQ(out.Text(), u"2.25");
    EXPECT_EQ(ChangeType(Variant(u"2.25"), VarType::R8, out), S_OK);
    EXPECT_EQ(out.RealValue(), 2.25);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, "C");
}

TEST(ChangeType, RealsRoundTripThroughText) {
    // The values cover negative, very small and very large magnitudes, and a fraction without a
    // finite decimal form.
    for (const double d : {0.1, 123456.789, -1e-7, 1.0 / 7, 6.02214076e23}) {
        Variant text;
        Variant back;
        // A failure ends the test here, since the way back needs this text.
        ASSERT_EQ(ChangeType(Variant(d), VarType::Bstr, text), S_OK);
        ASSERT_EQ(ChangeType(text, VarType::R8, back), S_OK);
        // Text keeps 15 significant digits, so exact equality cannot be expected: 1/7 comes back
        // as 0.142857142857143, off by about 1e-15 of its value. The tolerance scales with the
        // number, because a fixed one would be too loose for -1e-7 and too tight for 6e23; the
        // absolute value keeps it positive.
        EXPECT_NEAR(back.RealValue(), d, std::abs(d) * 1e-14)
            << std::string(text.Text().begin(), text.Text().end());
    }
}

} // namespace
