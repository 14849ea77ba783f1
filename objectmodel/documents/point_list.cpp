#include "documents/point_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vesk::documents {
namespace {

// Numbers of point lists are written with "%f": "." is the decimal point; a lone "," is
// taken as one too, as lists typed under a comma locale have it.
std::optional<double> ParseNumber(std::u16string_view text) {
    std::string narrow;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t') continue;
        if (c >= 0x80) return std::nullopt;
        narrow.push_back(c == u',' ? '.' : static_cast<char>(c));
    }
    double value = 0.0;
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Infinities and NaN are no place on a plan.
    if (begin == end || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::u16string FixedText(double value) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc()) return u"0.000000";
    return {buffer, end};
}

std::optional<std::vector<double>> ParseLinkPoints(std::u16string_view text) {
    std::vector<double> coordinates;
    const std::size_t first = text.find(u';');
    const std::optional<double> announced = ParseNumber(text.substr(0, first));
    if (!announced || *announced < 0.0 || *announced != std::floor(*announced)) return std::nullopt;
    // No text holds more pairs than it has characters: a larger count only says "all of them".
    const std::size_t count = *announced > static_cast<double>(text.size())
                                  ? text.size()
                                  : static_cast<std::size_t>(*announced);
    if (count == 0 || first == std::u16string_view::npos) return coordinates;
    std::vector<std::u16string_view> values;
    for (std::size_t at = first + 1; at <= text.size();) {
        const std::size_t next = std::min(text.find(u';', at), text.size());
        values.push_back(text.substr(at, next - at));
        at = next + 1;
    }
    // A closing ";" leaves an empty last piece: no value.
    if (!values.empty() && values.back().empty()) values.pop_back();
    const std::size_t pairs = std::min(count, values.size() / 2);
    for (std::size_t i = 0; i < 2 * pairs; ++i) {
        const std::optional<double> value = ParseNumber(values[i]);
        if (!value) return std::nullopt;
        coordinates.push_back(*value);
    }
    return coordinates;
}

std::u16string FormatLinkPoints(const std::vector<double>& coordinates) {
    std::u16string text;
    for (char c : std::to_string(coordinates.size() / 2))
        text.push_back(static_cast<char16_t>(c));
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
        text.append(u";")
            .append(FixedText(coordinates[i]))
            .append(u";")
            .append(FixedText(coordinates[i + 1]));
    return text;
}

} // namespace vesk::documents
