#include "files/dxf/dxf_pairs.h"

#include <charconv>
#include <cmath>

#include "files/text_file.h"

namespace vesk {
namespace {

constexpr int kHeaderVariableCode = 9;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

// The text without blanks round it, as 8-bit characters; false when it holds anything else than
// ASCII, or more characters than any number needs.
bool Narrow(std::u16string_view text, std::string& out) {
    constexpr std::size_t kLongestNumber = 400;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.size() > kLongestNumber) return false;
    out.clear();
    for (char16_t c : text) {
        if (c >= 0x80) return false;
        out.push_back(static_cast<char>(c));
    }
    // A leading plus, which the conversion does not take; a sign after it is refused there.
    if (out.front() == '+' && out.size() > 1 && out[1] != '-' && out[1] != '+') out.erase(0, 1);
    return true;
}

template <typename Number> std::optional<Number> Convert(std::u16string_view text) {
    std::string digits;
    if (!Narrow(text, digits)) return std::nullopt;
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto r = std::from_chars(digits.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> DxfInteger(std::u16string_view text) {
    return Convert<int>(text);
}

std::optional<double> DxfReal(std::u16string_view text) {
    const std::optional<double> value = Convert<double>(text);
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
