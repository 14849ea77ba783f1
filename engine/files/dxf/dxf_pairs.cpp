#include "files/dxf/dxf_pairs.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "files/text/text_file.h"

namespace vesk {
namespace {

constexpr int kHeaderVariableCode = 9;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

constexpr std::size_t kLongestNumber = 400;

// The text without blanks round it, as 8-bit characters in out; its length, or 0 when it is
// empty, holds anything else than ASCII or more characters than any number needs.
std::size_t Narrow(std::u16string_view text, char (&out)[kLongestNumber]) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // A leading plus, which the conversion does not take; a sign after it is refused there.
    if (text.size() > 1 && text[0] == u'+' && text[1] != u'-' && text[1] != u'+')
        text.remove_prefix(1);
    if (text.size() > kLongestNumber) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80) return 0;
        out[i] = static_cast<char>(text[i]);
    }
    return text.size();
}

std::optional<double> ConvertReal(std::u16string_view text) {
    char digits[kLongestNumber];
    const std::size_t size = Narrow(text, digits);
    if (size == 0) return std::nullopt;
    double value = 0;
    const char* end = digits + size;
    const auto r = std::from_chars(digits, end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> DxfInteger(std::u16string_view text) {
    // Read in place: a group code comes with every pair.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    const std::size_t first = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > std::numeric_limits<int>::max() + 1LL) return std::nullopt;
    }
    if (i == first) return std::nullopt;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> DxfReal(std::u16string_view text) {
    const std::optional<double> value = ConvertReal(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

DxfPairStatus DxfPairReader::Next(DxfPair& pair) {
    if (!ReadLine(file_, codeLine_)) return DxfPairStatus::End;
    pair.line = ++line_;
    const std::optional<int> code = DxfInteger(codeLine_);
    if (!code) return DxfPairStatus::BadCode;
    if (!ReadLine(file_, pair.value)) return DxfPairStatus::End;
    ++line_;
    // A UTF-16 file keeps its carriage returns.
    if (!pair.value.empty() && pair.value.back() == u'\r') pair.value.pop_back();
    pair.code = *code == kHeaderVariableCode ? 0 : *code;
    return DxfPairStatus::Read;
}

} // namespace vesk
