// Field values to text and text to field values. Locale-free: std::to_chars and
// std::from_chars only.
#include "platform/data/convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

namespace vesk::data {
namespace {

// Strips spaces and tabs only, so a number followed by a line break still fails to parse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters, which keeps the result independent of the locale.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole text must be a number: "1,5" stops at the comma and is refused. std::from_chars takes
// no leading plus sign, so it is removed first.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // std::from_chars also reads "inf" and "nan"; the finite test turns them away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number in [lo, hi]; a fraction is rounded half to even.
std::optional<OwnedValue> Whole(std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    OwnedValue v;
    v.kind = ValueKind::Int;
    // Exact for the whole range of 64-bit integers.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v.i);
    // "12" ends here. "12.5" stops at the point and "1e3" at the letter, so both go on to the
    // floating-point path, as does a number too big for 64 bits.
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) {
        if (v.i < lo || v.i > hi) return std::nullopt;
        return v;
    }
    const std::optional<double> d = ParseNumber(text);
    if (!d) return std::nullopt;
    // Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(*d);
    // 2^63 itself is out of range; below it every double converts exactly.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return std::nullopt;
    v.i = static_cast<std::int64_t>(r);
    // The limits apply after rounding: for 0 to 255, "255.4" is accepted as 255, while "255.5"
    // becomes 256 and is refused.
    if (v.i < lo || v.i > hi) return std::nullopt;
    return v;
}

// True is stored as 1, whatever nonzero number the text holds: "-1" and "0.5" both give 1. Empty
// text is no value.
std::optional<OwnedValue> Boolean(std::string_view text) {
    OwnedValue v;
    v.kind = ValueKind::Int;
    const std::string_view t = Trim(text);
    if (EqualIgnoringCase(t, "true")) {
        v.i = 1;
    } else if (EqualIgnoringCase(t, "false")) {
        v.i = 0;
    } else {
        const std::optional<double> d = ParseNumber(t);
        if (!d) return std::nullopt;
        v.i = *d != 0 ? 1 : 0;
    }
    return v;
}

std::optional<OwnedValue> Real(std::string_view text, bool single) {
    const std::optional<double> d = ParseNumber(text);
    if (!d) return std::nullopt;
    // Must come before the cast below, since converting a double beyond the range of float is
    // undefined.
    if (single && std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    OwnedValue v;
    v.kind = ValueKind::Real;
    // Going through float drops the digits a Single can't hold, so the stored double is exactly a
    // float value.
    v.r = single ? static_cast<double>(static_cast<float>(*d)) : *d;
    return v;
}

// Currency keeps four decimals, rounded half to even.
std::optional<OwnedValue> Currency(std::string_view text) {
    const std::optional<double> d = ParseNumber(text);
    if (!d || std::fabs(*d) > 922337203685477.0) return std::nullopt;
    OwnedValue v;
    v.kind = ValueKind::Real;
    // Scales, rounds and scales back: 0.03125 becomes 312.5, then 312, then 0.0312.
    v.r = std::nearbyint(*d * 10000.0) / 10000.0;
    return v;
}

// Reads exactly n digits from position at, without signs or spaces. It checks the length itself,
// so callers may pass a position past the end; on failure out may hold a partial number.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD", optionally followed by " HH:MM[:SS]" (or "T"); kept as that text.
std::optional<OwnedValue> Date(std::string_view text) {
    const std::string_view t = Trim(text);
    int y, m, d, hh = 0, mm = 0, ss = 0;
    // The length test comes before t[4] and t[7] are read; the later tests rely on that order.
    if (!Digits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, m) || t[7] != '-' ||
        !Digits(t, 8, 2, d))
        return std::nullopt;
    bool time = false;
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || !Digits(t, 11, 2, hh) || t.size() < 16 ||
            t[13] != ':' || !Digits(t, 14, 2, mm))
            return std::nullopt;
        // With a time, only 16 or 19 characters are valid, so a half-written seconds part is
        // refused.
        if (t.size() > 16 && (t.size() != 19 || t[16] != ':' || !Digits(t, 17, 2, ss)))
            return std::nullopt;
        time = true;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is checked before it indexes kDays. The table gives February 29 days, and the leap
    // test takes the last one away: 2000-02-29 passes, 1900-02-29 does not.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap) ||
        hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    // Writes one uniform form whatever the input used: "2024-02-29T08:05" becomes "2024-02-29
    // 08:05:00".
    char buffer[32];
    if (time)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mm, ss);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return OwnedValue::Text(buffer);
}

// The general format counts significant digits and drops trailing zeros, so 2.50 gives "2.5".
std::string Number(double v, int digits) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Integer(std::int64_t v) {
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion can't run
    // out of room.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

} // namespace

std::string ValueToText(const Value& value, FieldType type) {
    if (type == FieldType::LongBinary) return "LongBinary data";
    switch (value.kind) {
    case ValueKind::Null:
        return {};
    case ValueKind::Int:
        // True is shown as -1 though Boolean stores 1; reading "-1" back gives 1 again.
        if (type == FieldType::Boolean) return value.i != 0 ? "-1" : "0";
        return Integer(value.i);
    case ValueKind::Real:
        if (type == FieldType::Boolean) return value.r != 0 ? "-1" : "0";
        // Seven digits hide the widening of a Single: 0.1 kept as a float prints as "0.1", not
        // "0.100000001490116".
        return Number(value.r, type == FieldType::Single ? 7 : 15);
    case ValueKind::Text:
    case ValueKind::Blob:
        break;
    }
    return std::string(value.bytes);
}

// No value means the text doesn't fit the type. Empty text fails for numbers, Booleans and dates,
// but is an ordinary empty string for the text types.
std::optional<OwnedValue> TextToValue(std::string_view text, FieldType type) {
    switch (type) {
    case FieldType::Boolean:
        return Boolean(text);
    case FieldType::Byte:
        return Whole(text, 0, 255);
    case FieldType::Integer:
        return Whole(text, -32768, 32767);
    case FieldType::Long:
        return Whole(text, INT32_MIN, INT32_MAX);
    case FieldType::BigInt:
        return Whole(text, INT64_MIN, INT64_MAX);
    case FieldType::Currency:
        return Currency(text);
    case FieldType::Single:
        return Real(text, true);
    case FieldType::Double:
        return Real(text, false);
    case FieldType::Date:
        return Date(text);
    case FieldType::LongBinary:
        // Such a field shows only a fixed phrase as its text, which can't be turned back into
        // bytes.
        return std::nullopt;
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::VarBinary:
    case FieldType::Other:
        break;
    }
    // The text is kept as given, outer spaces included.
    return OwnedValue::Text(std::string(text));
}

} // namespace vesk::data
