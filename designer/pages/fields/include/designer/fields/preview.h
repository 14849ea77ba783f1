// One page of a query's rows for the preview grids, and the names of the field types.
#pragma once

#include "designer/fields/query_source.h"
#include "platform/data/snapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::designer::fields {

inline constexpr int kPageSize = 50;

struct PreviewPage {
    std::vector<std::u16string> names; // the fields, in the query's order
    std::vector<std::u16string> types; // the name of each field's type
    // Up to kPageSize records; a null value is nullopt.
    std::vector<std::vector<std::optional<std::u16string>>> rows;
    bool more = false; // records follow the page
};

// The record number of the first record of a page (pages count from 1).
inline std::int64_t FirstRecordOf(int page) {
    return static_cast<std::int64_t>(page - 1) * kPageSize + 1;
}

// Page page of the query on the source, the parameters bound to its markers (none: it must
// have none). Only a single statement that reads runs, on its own read-only terms; anything
// else is refused before it runs. An empty page without fields when the query text is empty
// or the source gives no connection (none, kind 1). Failures are data::Error.
PreviewPage ReadPreviewPage(cvo::ICvDataSource* source, std::u16string_view query,
                            const std::vector<QueryParameter>& parameters, int page);

// The names of the type codes of the two families: "???" for an ADO code without one, the
// empty text for a DAO code without one.
std::u16string AdoFieldTypeLabel(int code);
std::u16string DaoFieldTypeLabel(int code);
// The type name of a field as a source of that kind shows it: the file kind by its DAO code,
// the link kinds by their ADO code.
std::u16string FieldTypeLabel(std::int32_t kind, const data::Column& column);

} // namespace vesk::designer::fields
