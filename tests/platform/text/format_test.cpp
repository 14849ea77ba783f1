/*
 * Checks the UTF-16 formatter against a table of expected texts, under the current locale and
 * again under one whose decimal mark is a comma. The table is rebuilt for each run, because the
 * formatting happens while it is being built. A last test holds the two direct appenders to the
 * formatter's own output, so the table indirectly covers them as well.
 */
#include "platform/text/format.h"
#include "platform/text/utf.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using vesk::text::Format;
using vesk::text::ToUtf8;

// The text in got is already formatted when a row exists; want is UTF-8, and got is converted
// before the two are compared.
struct Case {
    std::u16string got;
    const char* want;
};

// Every case is evaluated when the table is built, so the table can be built
// again under another locale.
std::vector<Case> Cases() {
    const std::u16string name = u"N\u00e9ud";
    // A typed pointer, so the null arrives as a string argument and prints as (null).
    const char16_t* nullName = nullptr;
    // Some rows turn on finer rules. A negative star width means left-justified, so -3 with 3
    // gives "3  ". A precision switches off zero padding for integers, so %06.3d of 7 gives "
    // 007". The tie -1.25 goes to the even digit, -1.2. Arguments follow their own type where it
    // differs from the specifier: 2.9 under %d gives 2, and text under %d stays text. A specifier
    // without an argument is copied as written.
    return {
        // integers
        {Format(u"%d", 42), "42"},
        {Format(u"%i|%d", -7, INT_MIN), "-7|-2147483648"},
        {Format(u"%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {Format(u"%+d|% d|%+d", 5, 5, -5), "+5| 5|-5"},
        {Format(u"%.4d|%6.3d|%06.3d", 7, -7, 7), "0007|  -007|   007"},
        {Format(u"%.0d|", 0), "|"},
        {Format(u"%u|%lu|%ld|%lld", 3u, 4ul, -5l, -6ll), "3|4|-5|-6"},
        {Format(u"%u", -1), "4294967295"},
        {Format(u"%x|%X|%#x|%08X", 255, 255, 255, 0xBEEFu), "ff|FF|0xff|0000BEEF"},
        {Format(u"0x%lX", 0x1234abcdul), "0x1234ABCD"},
        {Format(u"%llx", -1ll), "ffffffffffffffff"},
        {Format(u"%o", 8), "10"},
        {Format(u"%I64d", 1234567890123ll), "1234567890123"},
        {Format(u"%*d|%-*d|%*d", 4, 1, 3, 2, -3, 3), "   1|2  |3  "},
        {Format(u"%.*f", 2, 3.14159), "3.14"},
        // floating
        {Format(u"%f", 1.5), "1.500000"},
        {Format(u"%f", -0.000001), "-0.000001"},
        {Format(u"%.2f|%.3f|%.1f|%.5f", 2.345678, 0.5, -1.25, 1.0 / 3), "2.35|0.500|-1.2|0.33333"},
        {Format(u"%.0f.|%.f.", 12.7, 3.2), "13.|3."},
        {Format(u"%10.2f|%-10.2f|%010.2f", 3.14159, 3.14159, -3.14159),
         "      3.14|3.14      |-000003.14"},
        {Format(u"%+.1f", 2.0), "+2.0"},
        {Format(u"%e|%.2E", 12345.678, 0.000123), "1.234568e+04|1.23E-04"},
        {Format(u"%g|%g|%g|%G", 0.1, 100000.0, 1e20, 1e-5), "0.1|100000|1e+20|1E-05"},
        {Format(u"%f", 1e300).size() > 300 ? Format(u"ok") : Format(u"short"), "ok"},
        {Format(u"%f|%f", std::numeric_limits<double>::infinity(), -std::nan("")), "inf|-nan"},
        {Format(u"%05f", std::numeric_limits<double>::infinity()), "  inf"},
        {Format(u"%f", 3), "3.000000"},
        {Format(u"%d", 2.9), "2"},
        // characters and strings
        {Format(u"'%c'", u'\u00e9'), "'\u00e9'"},
        {Format(u"%c%c", 'A', 66), "AB"},
        {Format(u"%s", name), "N\u00e9ud"},
        {Format(u"[%8s][%-8s][%.2s]", u"abc", std::u16string_view(u"abc"), name),
         "[     abc][abc     ][N\u00e9]"},
        {Format(u"%s|%ls|%S", u"a", u"b", u"c"), "a|b|c"},
        {Format(u"%s", nullName), "(null)"},
        {Format(u"%s\t%d\t", u"FOpenVesk", 10), "FOpenVesk\t10\t"},
        // the escapes and the faults that must never read memory
        {Format(u"100%%"), "100%"},
        {Format(u"%d %d", 1), "1 %d"},
        {Format(u"%n%q", 1), "%n%q"},
        {Format(u"end %"), "end %"},
        {Format(u"%d", u"text"), "text"},
        {Format(u"%s", 12), "12"},
        {Format(u"%s%s", u"\U0001F600", u""), "\U0001F600"},
    };
}

void CheckTable() {
    const std::vector<Case> cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The zero-based row index identifies a failing case, since the format string itself is
        // not kept.
        EXPECT_EQ(ToUtf8(cases[i].got), cases[i].want) << "case " << i;
    }
}

TEST(Format, TableOfCases) {
    CheckTable();
}

TEST(Format, CommaDecimalLocaleStillWritesPoint) {
    // Copied into a string because later setlocale calls may overwrite the buffer the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
    CheckTable();
    EXPECT_EQ(ToUtf8(Format(u"%.2f;%g;%e", 1234.5, 0.25, 2.5)), "1234.50;0.25;2.500000e+00");
    std::setlocale(LC_ALL, saved.c_str());
}

// The quick appenders write what the format does, ties, signed zeros and extremes included.
TEST(Format, QuickAppendersMatchTheFormat) {
    for (long long v : {0LL, 7LL, -1LL, 1234567LL, static_cast<long long>(INT_MIN), LLONG_MAX}) {
        // The leading x shows that the appender adds to the text and does not replace it.
        std::u16string out = u"x";
        vesk::text::AppendDecimal(out, v);
        EXPECT_EQ(out, std::u16string(u"x").append(Format(u"%lld", v))) << v;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // The values aim at rounding and sign: 0.125 at two digits and 2.5 at none are exact ties, and
    // -0.004 at two digits rounds to zero but keeps its minus sign.
    for (double v :
         {0.0, -0.0, 12.0, -3.0, 0x1p53, 0.125, 2.5, -0.004, 1234.565, 1e300, -inf, std::nan("")})
        for (int precision : {0, 2, 6}) {
            std::u16string out;
            vesk::text::AppendFixed(out, v, precision);
            EXPECT_EQ(out, Format(u"%.*f", precision, v)) << v << " " << precision;
        }
}

} // namespace
