#include "spatial/plugin/sql_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vesk::plugin {

std::string NumberToInvariantText(double number) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::optional<double> TryInvariantTextToNumber(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (c != ' ') compact += c;
    const char* first = compact.data();
    const char* last = first + compact.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (compact.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double InvariantTextToNumber(std::string_view text) {
    if (const std::optional<double> value = TryInvariantTextToNumber(text)) return *value;
    throw data::Error("\"" + std::string(text) + "\" is not a number");
}

std::string FormatSqlValue(const data::OwnedValue& value, bool quote) {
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
    if (value.bytes.empty()) return "NULL";
    if (!quote) return value.bytes;
    std::string out = "'";
    for (char c : value.bytes) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

} // namespace vesk::plugin
