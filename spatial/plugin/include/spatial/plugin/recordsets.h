// The two recordsets a graph-data provider fills: one row per node, one per link. Both share
// eighteen fields at the same places; they differ at places 6, 7 and 20.
#pragma once

#include "platform/data/memory_recordset.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vesk::plugin {

struct RecordField {
    std::string_view name;
    data::FieldType type;
    std::size_t size;
};

inline constexpr std::size_t kRecordFieldCount = 20;
inline constexpr std::size_t kTextSize = 100;
inline constexpr std::size_t kPointListSize = 4000;

const std::array<RecordField, kRecordFieldCount>& NodeFields();
const std::array<RecordField, kRecordFieldCount>& LinkFields();

// Appends the layout's fields, all nullable, to an empty recordset. A recordset that
// already has fields keeps them; only the missing ones are appended.
void CreateNodesRecordset(data::MemoryRecordset& recordset);
void CreateLinksRecordset(data::MemoryRecordset& recordset);

} // namespace vesk::plugin
