// Text to field values and back, the cases the database tables do not reach (types only one
// back end has, exact boundaries), and "?" markers numbered for PostgreSQL.
#include "../../../platform/data/backends.h"
#include "platform/data/convert.h"

#include <clocale>
#include <gtest/gtest.h>

namespace vesk::data {
namespace {

std::string RoundTrip(FieldType type, const char* text) {
    const std::optional<OwnedValue> v = TextToValue(text, type);
    return v ? ValueToText(v->View(), type) : "<refused>";
}

TEST(Convert, TextToEachTypeAndBack) {
    struct Case {
        FieldType type;
        const char* text;
        const char* back;
    };
    const Case cases[] = {
        {FieldType::Byte, "255", "255"},
        {FieldType::Byte, "256", "<refused>"},
        {FieldType::Byte, "-1", "<refused>"},
        {FieldType::Integer, "-32768", "-32768"},
        {FieldType::Integer, "-2.5", "-2"},
        {FieldType::Long, "1e3", "1000"},
        {FieldType::BigInt, "-9223372036854775808", "-9223372036854775808"},
        {FieldType::BigInt, "9223372036854775808", "<refused>"},
        {FieldType::BigInt, "1e19", "<refused>"},
        {FieldType::Long, "", "<refused>"},
        {FieldType::Long, "+7", "7"},
        {FieldType::Long, "0x10", "<refused>"},
        {FieldType::Currency, "1.23456", "1.2346"},
        {FieldType::Currency, "2.00005", "2"},
        {FieldType::Single, "0.1", "0.1"},
        {FieldType::Single, "1e39", "<refused>"},
        {FieldType::Double, "1e300", "1e+300"},
        {FieldType::Double, "nan", "<refused>"},
        {FieldType::Double, "inf", "<refused>"},
        {FieldType::Boolean, "FALSE", "0"},
        {FieldType::Boolean, "-1", "-1"},
        {FieldType::Boolean, "2", "-1"},
        {FieldType::Date, "2024-01-02T03:04", "2024-01-02 03:04:00"},
        {FieldType::Date, "2000-02-29", "2000-02-29"},
        {FieldType::Date, "1900-02-29", "<refused>"},
        {FieldType::Date, "2024-13-01", "<refused>"},
        {FieldType::Date, "2024-01-02 24:00:00", "<refused>"},
        {FieldType::Date, "02/01/2024", "<refused>"},
        {FieldType::Memo, "12", "12"},
        {FieldType::Other, "as given", "as given"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTrip(c.type, c.text), c.back) << static_cast<int>(c.type) << " " << c.text;
    EXPECT_FALSE(TextToValue("x", FieldType::LongBinary));
}

TEST(Convert, NumbersIgnoreTheUsersLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old != nullptr ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
    EXPECT_EQ(RoundTrip(FieldType::Double, "1.5"), "1.5");
    EXPECT_EQ(RoundTrip(FieldType::Double, "1,5"), "<refused>");
    EXPECT_EQ(ValueToText(Value::Real(0.25), FieldType::Double), "0.25");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Convert, TypeCodesOfBothFamilies) {
    const std::tuple<const char*, FieldType, int, int> cases[] = {
        {"BOOLEAN", FieldType::Boolean, 1, 11},     {"TINYINT", FieldType::Byte, 2, 17},
        {"SMALLINT", FieldType::Integer, 3, 2},     {"INTEGER", FieldType::Long, 4, 3},
        {"BIGINT", FieldType::BigInt, 16, 20},      {"MONEY", FieldType::Currency, 5, 6},
        {"FLOAT", FieldType::Single, 6, 4},         {"DOUBLE", FieldType::Double, 7, 5},
        {"DATETIME", FieldType::Date, 8, 7},        {"VARCHAR(40)", FieldType::Text, 10, 8},
        {"MEMO", FieldType::Memo, 12, 203},         {"LONGBINARY", FieldType::LongBinary, 11, 205},
        {"GEOMETRY", FieldType::VarBinary, 9, 204}, {"WHATEVER", FieldType::Other, 10, 8},
    };
    for (const auto& [declared, type, dao, ado] : cases) {
        EXPECT_EQ(FieldTypeFromDeclared(declared), type) << declared;
        EXPECT_EQ(DaoTypeCode(type), dao) << declared;
        EXPECT_EQ(AdoTypeCode(type), ado) << declared;
    }
}

TEST(Placeholders, OnlyMarkersOutsideLiteralsAndCommentsAreNumbered) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"SELECT ? , ?", "SELECT $1 , $2", 2},
        {"SELECT '?', \"a?\" FROM t WHERE x = ?", "SELECT '?', \"a?\" FROM t WHERE x = $1", 1},
        {"SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1", 1},
        {"SELECT E'\\' ?' , ?", "SELECT E'\\' ?' , $1", 1},
        {"SELECT 1 -- ?\n, ?", "SELECT 1 -- ?\n, $1", 1},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1", 1},
        {"SELECT $$ ? $$, $q$ ? $q$, ?", "SELECT $$ ? $$, $q$ ? $q$, $1", 1},
        {"SELECT x::text = ?", "SELECT x::text = $1", 1},
        {"SELECT 'unterminated ?", "SELECT 'unterminated ?", 0},
    };
    for (const auto& [in, out, n] : cases) {
        int count = -1;
        EXPECT_EQ(NumberPlaceholders(in, count), out) << in;
        EXPECT_EQ(count, n) << in;
    }
}

} // namespace
} // namespace vesk::data
