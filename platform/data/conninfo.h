// libpq's own reading of a connection text, shared by everything that must see a text as libpq
// would (its database and host, its secrets).
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string_view>

namespace vesk::data {

using ParsedConnInfo = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

// Null when libpq cannot read the text. Its message may quote the text, so it is never kept.
ParsedConnInfo ParseConnInfo(std::string_view text);

} // namespace vesk::data
