/*
 * Turns values into SQL literals and numbers into text and back, with a point as the decimal sign
 * whatever the locale. FormatSqlValue picks the form by the type held, and real numbers go through
 * the same conversion that other callers can use alone.
 */
#include "spatial/plugin/sql_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace vesk::plugin {

// Writes the shortest text that reads back as the same double, so 0.1 gives "0.1" and not a long
// tail of digits.
std::string NumberToInvariantText(double number) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::optional<double> TryInvariantTextToNumber(std::string_view text) {
    std::string compact;
    // Spaces are dropped wherever they stand, so "1 000" reads as 1000.
    for (char c : text)
        if (c != ' ') compact += c;
    const char* first = compact.data();
    const char* last = first + compact.size();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (first != last && *first == '+') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The end check refuses leftovers: "12,5" stops at the comma. from_chars also reads "inf" and
    // "nan", which the last test turns away.
    if (compact.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double InvariantTextToNumber(std::string_view text) {
    if (const std::optional<double> value = TryInvariantTextToNumber(text)) return *value;
    throw data::Error("\"" + std::string(text) + "\" is not a number");
}

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // A quote inside the text is doubled, so O'Neil becomes 'O''Neil'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string StoredValue(const data::OwnedValue& value, bool quote) {
    switch (value.kind) {
    case data::ValueKind::Null:
        return "NULL";
    case data::ValueKind::Int:
        return std::to_string(value.i);
    case data::ValueKind::Real:
        return NumberToInvariantText(value.r);
    default:
        break;
    }
    // Empty text is written as NULL, not as an empty literal.
    if (value.bytes.empty()) return "NULL";
    return quote ? Quoted(value.bytes) : value.bytes;
}

std::string DateValue(const std::chrono::year_month_day& date, bool quote) {
    const int year = static_cast<int>(date.year());
    // The limits keep the year at four digits, so the text is ten characters long and fits the
    // buffer.
    if (!date.ok() || year < 1 || year > 9999) return "NULL";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return quote ? Quoted(text) : text;
}

} // namespace

std::string FormatSqlValue(const SqlValue& value, bool quote) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "TRUE" : "FALSE";
    if (const auto* date = std::get_if<std::chrono::year_month_day>(&value))
        return DateValue(*date, quote);
    return StoredValue(std::get<data::OwnedValue>(value), quote);
}

} // namespace vesk::plugin
