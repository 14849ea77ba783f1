// The connection text GDAL's PostgreSQL driver hands to libpq. The driver takes its own keys
// out of the text before libpq reads it, looking for them in any letter case and wherever they
// stand, inside another key's value too; only a key of its own in the plain form is cut the
// same way by the driver and here, so any other is refused.
#include "platform/gis/ogr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vesk::gis::ogr {
namespace {

constexpr std::array<std::string_view, 3> kDriverKeys = {"active_schema", "schemas", "tables"};

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Where a driver key, in any letter case, is followed by "=" (blanks allowed between).
std::vector<std::size_t> DriverKeyPlaces(std::string_view text) {
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::string_view key : kDriverKeys) {
            if (text.size() - at < key.size()) continue;
            if (!std::equal(key.begin(), key.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                            [](char k, char t) { return k == Lower(t); }))
                continue;
            std::size_t after = at + key.size();
            while (after < text.size() && IsSpace(text[after]))
                ++after;
            if (after < text.size() && text[after] == '=') places.push_back(at);
        }
    }
    return places;
}

// A key=value pair as libpq reads keyword texts: blanks around "=", a value quoted with "'" or
// bare up to a blank, "\" escaping the next character in both.
struct Pair {
    std::size_t begin, end;
    std::string_view key;
    bool plain; // key=value, no blank around "=", a bare value without "\" or "'"
};

std::vector<Pair> Pairs(std::string_view text) {
    std::vector<Pair> pairs;
    std::size_t at = 0;
    const auto blanks = [&] {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
    };
    for (blanks(); at < text.size(); blanks()) {
        Pair p{at, at, {}, true};
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=')
            ++at;
        p.key = text.substr(p.begin, at - p.begin);
        const std::size_t key_end = at;
        blanks();
        if (at >= text.size() || text[at] != '=') break; // libpq refuses the rest
        p.plain = at == key_end;
        ++at;
        const std::size_t value_begin = at;
        blanks();
        p.plain = p.plain && at == value_begin;
        if (at < text.size() && text[at] == '\'') {
            p.plain = false;
            for (++at; at < text.size() && text[at] != '\''; ++at)
                if (text[at] == '\\') ++at;
            if (at >= text.size()) break;
            ++at;
        } else {
            for (; at < text.size() && !IsSpace(text[at]); ++at) {
                if (text[at] == '\\') {
                    p.plain = false;
                    ++at;
                } else if (text[at] == '\'') {
                    p.plain = false;
                }
            }
        }
        p.end = std::min(at, text.size());
        pairs.push_back(p);
    }
    return pairs;
}

} // namespace

std::optional<std::string> LibpqText(std::string_view connection) {
    const std::vector<std::size_t> places = DriverKeyPlaces(connection);
    if (places.empty()) return std::string(connection);
    // A URI has no key of its own for the driver.
    if (connection.starts_with("postgresql://") || connection.starts_with("postgres://"))
        return std::nullopt;
    std::vector<Pair> cut;
    for (const Pair& p : Pairs(connection)) {
        if (std::find(kDriverKeys.begin(), kDriverKeys.end(), p.key) == kDriverKeys.end()) continue;
        // Each once, as the driver cuts only the first.
        for (const Pair& q : cut)
            if (q.key == p.key) return std::nullopt;
        if (!p.plain) return std::nullopt;
        cut.push_back(p);
    }
    for (std::size_t place : places)
        if (std::none_of(cut.begin(), cut.end(), [&](const Pair& p) { return p.begin == place; }))
            return std::nullopt;
    std::string out(connection);
    for (auto it = cut.rbegin(); it != cut.rend(); ++it)
        out.replace(it->begin, it->end - it->begin, " ");
    return out;
}

} // namespace vesk::gis::ogr
