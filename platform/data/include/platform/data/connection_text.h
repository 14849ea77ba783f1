// What a libpq connection text (keywords, or a postgresql:// URI) says about where it leads, read
// by libpq's own parser: the database and host that messages and names may show, and whether it
// names a password, which nothing shows. The rest of the text is never repeated.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::data {

struct ConnectionTextParts {
    // Empty when the text leaves them to libpq's defaults.
    std::string database;
    std::string host;
    bool names_password = false;
};

// nullopt when libpq cannot read the text.
std::optional<ConnectionTextParts> ParseConnectionText(std::string_view text);

// "database "water" on host "db"" (the parts the text names), for messages; "a database" for a
// text libpq cannot read or that names neither.
std::string DescribeConnectionText(std::string_view text);

} // namespace vesk::data
