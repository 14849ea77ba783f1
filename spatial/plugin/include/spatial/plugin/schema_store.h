// Stores a provider's node and link records as a named schema. All of it happens in one
// transaction: a replaced schema's old rows go with its schema row, and a failure leaves the
// previous schema as it was.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/memory_recordset.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vesk::plugin {

using MessageSink = std::function<void(const std::string&)>;

struct SchemaRequest {
    std::string type_name;
    std::string schema_name;
    std::string version_name;  // stored as NULL when empty
    std::string selection_set; // when empty, a replaced schema keeps its own
};

struct StoreResult {
    bool stored = false;
    // The stored row's identifier; on failure, the one the caller passed.
    int schema_id = -1;
    // Records left out because a value does not fit its column; each was reported.
    std::size_t failed_records = 0;
};

// schema_id: -1 (or 0) for a new schema, else the identifier to store it under when no schema
// of that name and type exists; an existing one keeps its own. Either recordset may be null.
// Every problem is told to messages.
StoreResult StoreSchema(data::Connection* connection, data::MemoryRecordset* nodes,
                        data::MemoryRecordset* links, const SchemaRequest& request, int schema_id,
                        const MessageSink& messages);

} // namespace vesk::plugin
