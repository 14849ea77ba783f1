/*
 * Walks the option array libpq makes of a connection text to pick out the database, the host and
 * whether a password is given. The description is then worded from the database and host alone.
 */
#include "platform/data/connection_text.h"

#include "conninfo.h"

namespace vesk::data {

std::optional<ConnectionTextParts> ParseConnectionText(std::string_view text) {
    const ParsedConnInfo options = ParseConnInfo(text);
    if (!options) return std::nullopt;
    ConnectionTextParts parts;
    for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
        // A null value marks an option that has no value here.
        if (o->val == nullptr) continue;
        const std::string_view keyword(o->keyword);
        if (keyword == "dbname") parts.database = o->val;
        // A hostaddr fills in only while host is empty.
        if (keyword == "host" || (keyword == "hostaddr" && parts.host.empty())) parts.host = o->val;
        if (keyword == "password" && *o->val != '\0') parts.names_password = true;
    }
    return parts;
}

std::string DescribeConnectionText(std::string_view text) {
    const std::optional<ConnectionTextParts> parts = ParseConnectionText(text);
    // Unreadable text and text naming neither part get the same wording.
    if (!parts || (parts->database.empty() && parts->host.empty())) return "a database";
    std::string out = "database";
    if (!parts->database.empty()) out += " \"" + parts->database + "\"";
    if (!parts->host.empty()) out += " on host \"" + parts->host + "\"";
    return out;
}

} // namespace vesk::data
