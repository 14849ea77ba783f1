/*
 * Turns a stored value into text and compares names without regard to ASCII case.
 */
#include "platform/gis/value.h"

#include <cstdio>

namespace vesk::gis {

std::string ValueText(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[40];
        // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", not 0.30000000000000004.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            // Only A to Z are folded, whatever the locale; bytes of other letters must match
            // exactly.
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace vesk::gis
