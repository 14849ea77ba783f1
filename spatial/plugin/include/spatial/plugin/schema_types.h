// The schema types of KVR_SCHEMA_TYPE that the session's model can show, split by what they
// can be built from.
#pragma once

#include "platform/data/connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::plugin {

struct SchemaType {
    std::string name;
    std::string provider; // DLL_CLASS_NAME
    std::string description;
    bool use_select = false;
    bool use_tracing = false;
};

class SchemaTypes {
  public:
    // Reads the catalogue; a row is kept when a document type of the model has its name
    // (letter case ignored), and of rows whose names differ only in case the first counts.
    // Loading again adds only types not listed yet. Throws data::Error when the query fails.
    void Load(data::Connection& connection, const std::vector<std::string>& document_types);

    const std::vector<SchemaType>& ForSelection() const { return select_; }
    const std::vector<SchemaType>& ForTracing() const { return tracing_; }
    bool Empty() const { return select_.empty() && tracing_.empty(); }
    const SchemaType* Find(std::string_view name, bool from_selection) const;

  private:
    std::vector<SchemaType> select_;
    std::vector<SchemaType> tracing_;
};

} // namespace vesk::plugin
