/*
 * Reads the schema type table once per Load, keys the rows by upper-cased name, and copies the
 * types that the documents name into a selection list and a tracing list. Find then searches one
 * of the two, so Load has to run first. Names match without regard to case throughout.
 */
#include "spatial/plugin/schema_types.h"

#include "spatial/plugin/schema_tables.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace vesk::plugin {
namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A cell of another kind, a null included, reads as an empty string.
std::string Text(const data::Value& v) {
    return v.kind == data::ValueKind::Text ? std::string(v.bytes) : std::string();
}

void AddOnce(std::vector<SchemaType>& list, const SchemaType& type) {
    const std::string key = Upper(type.name);
    if (std::none_of(list.begin(), list.end(),
                     [&](const SchemaType& t) { return Upper(t.name) == key; }))
        list.push_back(type);
}

} // namespace

void SchemaTypes::Load(data::Connection& connection,
                       const std::vector<std::string>& document_types) {
    data::Snapshot rows;
    connection.Select("SELECT SCHEMA_TYPE_NAME, DLL_CLASS_NAME, DESCRIPTION, USE_SELECT, "
                      "USE_TRACING FROM KVR_SCHEMA_TYPE",
                      {}, rows);
    std::unordered_map<std::string, SchemaType> read;
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        SchemaType type{Text(rows.Cell(r, 0)), Text(rows.Cell(r, 1)), Text(rows.Cell(r, 2)),
                        IsFlagSet(Text(rows.Cell(r, 3))), IsFlagSet(Text(rows.Cell(r, 4)))};
        // On names that differ only in case, emplace keeps the first row read. The key is computed
        // before the row is moved from.
        read.emplace(Upper(type.name), std::move(type));
    }
    for (const std::string& document_type : document_types) {
        auto it = read.find(Upper(document_type));
        if (it == read.end()) continue;
        if (it->second.use_select) AddOnce(select_, it->second);
        if (it->second.use_tracing) AddOnce(tracing_, it->second);
    }
}

// The pointer refers into the list itself, so a later Load that adds types can invalidate it. Null
// means no match.
const SchemaType* SchemaTypes::Find(std::string_view name, bool from_selection) const {
    const auto& list = from_selection ? select_ : tracing_;
    const std::string key = Upper(name);
    for (const SchemaType& t : list)
        if (Upper(t.name) == key) return &t;
    return nullptr;
}

} // namespace vesk::plugin
