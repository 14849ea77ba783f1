// The four tables that hold schemas: the catalogue of types, one row per schema, and its node
// and link rows. Their definitions, by back end, and the value conventions they share.
#pragma once

#include "platform/data/connection.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::plugin {

// 0 and -1 name no schema.
inline bool IsSchemaId(int id) {
    return id != 0 && id != -1;
}
// A flag column: "T" is yes, anything else (NULL included) no.
inline bool IsFlagSet(std::string_view text) {
    return text == "T";
}

// CREATE statements for the back end, in the order to run them (tables, then indexes).
std::vector<std::string> SchemaTableStatements(data::Backend backend);
// Creates the tables that are missing, in one transaction.
void CreateSchemaTables(data::Connection& connection);

} // namespace vesk::plugin
