/*
 * Defines the fields of the node and link records that a provider fills, and adds them to a
 * recordset. The same two tables drive the INSERT statements and value checks of the schema store,
 * so a field added here must also exist as a column in KVR_NODES or KVR_LINKS.
 */
#include "spatial/plugin/recordsets.h"

namespace vesk::plugin {
namespace {

using data::FieldType;

// The size is the longest text the schema store accepts for the column; for the number fields
// below it is 0 and not looked at there.
constexpr RecordField Text(std::string_view name, std::size_t size = kTextSize) {
    return {name, FieldType::Text, size};
}
constexpr RecordField Whole(std::string_view name) {
    return {name, FieldType::Long, 0};
}
constexpr RecordField Real(std::string_view name) {
    return {name, FieldType::Double, 0};
}

// The array length is fixed by kRecordFieldCount. An entry too many does not compile, but one too
// few leaves a field with an empty name at the end.
constexpr std::array<RecordField, kRecordFieldCount> kNodes{
    Text("EXTERNAL_ID"),
    Text("OBJECT_TYPE"),
    Text("OBJECT_CLASS_NAME"),
    Whole("OBJECT_OID"),
    Text("RELATED_EID"),
    Real("X_GEO"),
    Real("Y_GEO"),
    Text("SUB_TYPE"),
    Text("NAME"),
    Text("INFO1"),
    Text("INFO2"),
    Text("INFO3"),
    Text("TEXT1"),
    Text("TEXT2"),
    Text("TEXT3"),
    Real("NUMBER1"),
    Real("NUMBER2"),
    Real("NUMBER3"),
    Text("FATHER_LINK_EID"),
    Real("POSITION_ON_LINK"),
};

constexpr std::array<RecordField, kRecordFieldCount> kLinks{
    Text("EXTERNAL_ID"),
    Text("OBJECT_TYPE"),
    Text("OBJECT_CLASS_NAME"),
    Whole("OBJECT_OID"),
    Text("RELATED_EID"),
    Text("FROM_EID"),
    Text("TO_EID"),
    Text("SUB_TYPE"),
    Text("NAME"),
    Text("INFO1"),
    Text("INFO2"),
    Text("INFO3"),
    Text("TEXT1"),
    Text("TEXT2"),
    Text("TEXT3"),
    Real("NUMBER1"),
    Real("NUMBER2"),
    Real("NUMBER3"),
    Text("FATHER_LINK_EID"),
    Text("LIST_POINTS", kPointListSize),
};

// Fields already present are left as they are, so a second call on the same recordset adds
// nothing.
void Create(data::MemoryRecordset& recordset,
            const std::array<RecordField, kRecordFieldCount>& fields) {
    for (const RecordField& field : fields)
        if (!recordset.FieldIndex(field.name))
            recordset.AppendField(std::string(field.name), field.type, field.size);
}

} // namespace

const std::array<RecordField, kRecordFieldCount>& NodeFields() {
    return kNodes;
}
const std::array<RecordField, kRecordFieldCount>& LinkFields() {
    return kLinks;
}

void CreateNodesRecordset(data::MemoryRecordset& recordset) {
    Create(recordset, kNodes);
}
void CreateLinksRecordset(data::MemoryRecordset& recordset) {
    Create(recordset, kLinks);
}

} // namespace vesk::plugin
