#include "designer/pages/attribute/constant_rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vesk::designer::pages::attribute {

namespace {

// Attribute names the object model reads as numbers.
constexpr std::array<std::pair<std::u16string_view, ValueRule>, 11> kRules = {{
    {u"CVG_ViewColor", ValueRule::Integer},
    {u"CVG_ExtremityPortNumber", ValueRule::Integer},
    {u"CVG_OriginPortNumber", ValueRule::Integer},
    {u"CVG_InitialRotation", ValueRule::Number},
    {u"CVG_InitialXPosition", ValueRule::Number},
    {u"CVG_InitialYPosition", ValueRule::Number},
    {u"CVG_SpacePaperScale", ValueRule::Number},
    {u"CVG_LabelPaperScale", ValueRule::Number},
    {u"CVG_SymbolPaperScale", ValueRule::Number},
    {u"CVG_SpaceLabelScaling", ValueRule::Number},
    {u"CVG_SpaceSymbolScaling", ValueRule::Number},
}};

bool Digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The text's shape is checked here, so that from_chars (which would also take "inf", "nan" and
// hexadecimal forms) only ever sees a plain decimal number.
bool DecimalShape(std::u16string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && Digit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && Digit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
        std::size_t exponent = 0;
        while (i < t.size() && Digit(t[i]))
            ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

} // namespace

ValueRule RuleFor(std::u16string_view attributeName) {
    for (const auto& [name, rule] : kRules)
        if (name == attributeName) return rule;
    return ValueRule::Free;
}

std::optional<double> ParseNumber(std::u16string_view text) {
    if (!DecimalShape(text)) return std::nullopt;
    std::string ascii(text.begin(), text.end());
    const char* begin = ascii.data();
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no "-0"
}

std::u16string CanonicalNumber(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::u16string(buffer, end) : std::u16string();
}

Checked CheckConstant(std::u16string_view attributeName, std::u16string_view text) {
    const ValueRule rule = RuleFor(attributeName);
    if (rule == ValueRule::Free) return {std::u16string(text), CaptionId{0}};
    const std::optional<double> value = ParseNumber(text);
    if (rule == ValueRule::Number) {
        if (!value) return {{}, caption::TheValueMustBeNumeric};
        return {std::u16string(text), CaptionId{0}};
    }
    // A whole number that the model's 32-bit reading holds.
    if (!value || *value != std::floor(*value) ||
        *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return {{}, caption::TheValueMustBeAnInteger};
    // Stored as typed, but the whole-number readers stop at an exponent ("1e3" would read 1):
    // such a text is stored as the number it means.
    if (text.find_first_of(u"eE") != std::u16string_view::npos)
        return {CanonicalNumber(*value), CaptionId{0}};
    return {std::u16string(text), CaptionId{0}};
}

} // namespace vesk::designer::pages::attribute
