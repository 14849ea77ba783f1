// Finding and removing the secrets of a PostgreSQL connection text with libpq's own parser, so
// that no form libpq accepts slips past a check of our own.
#include "platform/data/data_link.h"

#include "conninfo.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>
#include <memory>

namespace vesk::data {
namespace {

using GivenValues = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kSecrets[] = {"password", "sslpassword"};

bool IsSecret(std::string_view key) {
    return std::find(std::begin(kSecrets), std::end(kSecrets), key) != std::end(kSecrets);
}

bool IsUri(std::string_view s) {
    return s.starts_with("postgresql://") || s.starts_with("postgres://");
}

// The options the text gives, with or without its secrets.
GivenValues GivenOptions(const PQconninfoOption* options, bool secrets) {
    GivenValues given;
    for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
        if (o->val != nullptr && (secrets || !IsSecret(o->keyword))) given[o->keyword] = o->val;
    return given;
}

bool HoldsSecret(const GivenValues& given) {
    for (std::string_view key : kSecrets)
        if (const auto it = given.find(key); it != given.end() && !it->second.empty()) return true;
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A URI part with its %XX escapes decoded, as libpq decodes it.
std::string Decoded(std::string_view part) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 &&
            HexValue(part[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            i += 2;
        } else {
            out += part[i];
        }
    }
    return out;
}

// The URI as written without the password of its user part and without its secret query
// parameters.
std::string UriWithoutSecrets(std::string_view uri) {
    const std::size_t start = uri.find("://") + 3;
    std::string out(uri.substr(0, start));
    std::string_view rest = uri.substr(start);
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::size_t at = rest.substr(0, authorityEnd).rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view userinfo = rest.substr(0, at);
        out += userinfo.substr(0, userinfo.find(':'));
        rest.remove_prefix(at);
    }
    const std::size_t query = rest.find('?');
    if (query == std::string_view::npos) return out + std::string(rest);
    out += rest.substr(0, query);
    const std::string_view params = rest.substr(query + 1);
    char separator = '?';
    for (std::size_t from = 0;;) {
        const std::size_t amp = params.find('&', from);
        const std::string_view item = params.substr(from, amp - from);
        if (!IsSecret(Decoded(item.substr(0, item.find('='))))) {
            out += separator;
            out += item;
            separator = '&';
        }
        if (amp == std::string_view::npos) break;
        from = amp + 1;
    }
    return out;
}

// Keyword and value pairs, each value quoted.
std::string KeywordsWithoutSecrets(const GivenValues& given) {
    std::string out;
    for (const auto& [key, value] : given) {
        if (!out.empty()) out += ' ';
        out += key + "='";
        for (const char c : value) {
            if (c == '\'' || c == '\\') out += '\\';
            out += c;
        }
        out += '\'';
    }
    return out;
}

} // namespace

// A NUL would end the text early for libpq but not for us.
ParsedConnInfo ParseConnInfo(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return ParsedConnInfo(nullptr, PQconninfoFree);
    const std::string copy(text);
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(copy.c_str(), &error);
    if (error != nullptr) PQfreemem(error);
    return ParsedConnInfo(options, PQconninfoFree);
}

std::optional<bool> NamesPassword(std::string_view connection) {
    const ParsedConnInfo options = ParseConnInfo(connection);
    if (!options) return std::nullopt;
    return HoldsSecret(GivenOptions(options.get(), true));
}

std::optional<std::string> WithoutPassword(std::string_view connection) {
    if (connection.starts_with("sqlite:")) return std::string(connection);
    const ParsedConnInfo options = ParseConnInfo(connection);
    if (!options) return std::nullopt;
    const GivenValues all = GivenOptions(options.get(), true);
    const GivenValues kept = GivenOptions(options.get(), false);
    if (all.size() == kept.size()) return std::string(connection);
    const std::string without =
        IsUri(connection) ? UriWithoutSecrets(connection) : KeywordsWithoutSecrets(kept);
    // Kept only when libpq reads it as the same connection, less the secrets.
    const ParsedConnInfo check = ParseConnInfo(without);
    if (!check || GivenOptions(check.get(), true) != kept) return std::nullopt;
    return without;
}

} // namespace vesk::data
