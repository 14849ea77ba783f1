// The back ends behind Connection::Open.
#pragma once

#include "platform/data/connection.h"

#include <memory>
#include <string>
#include <string_view>

namespace vesk::data {

std::unique_ptr<Connection> OpenSqlite(std::string_view path, const Options& options);
std::unique_ptr<Connection> OpenPostgres(std::string_view uri, const Options& options);

// The query with each "?" outside literals, quoted names and comments replaced by $1, $2...;
// count receives their number.
std::string NumberPlaceholders(std::string_view sql, int& count);

} // namespace vesk::data
