/*
 * Reads one page of a query for display: the text becomes a statement, the parameters become bound
 * values, and the fetched cells become UTF-16 texts with a type name for each field.
 */
#include "designer/fields/preview.h"

#include "platform/data/convert.h"
#include "platform/text/utf.h"

namespace vesk::designer::fields {

PreviewPage ReadPreviewPage(cvo::ICvDataSource* source, std::u16string_view query,
                            const std::vector<QueryParameter>& parameters, int page) {
    PreviewPage out;
    if (query.find_first_not_of(u' ') == std::u16string_view::npos) return out;
    const auto db = ConnectionOf(source);
    if (!db) {
        // ConnectionOf gives nullptr both for a source that has nothing to read and for one that
        // did not open; only the first counts as an empty page.
        if (source == nullptr || SourceKind(source) == kOdbcDirect) return out;
        throw data::Error("the data source is not connected");
    }
    if (page < 1) page = 1;
    const std::string sql = StatementOf(*db, query);
    const std::vector<data::OwnedValue> values = BindValues(parameters, db->ParameterCount(sql));
    data::Snapshot rows;
    // SelectPage takes the number of records to skip, counted from 0: page 3 starts at record 101,
    // so 100 are skipped.
    db->SelectPage(sql, values, static_cast<std::size_t>(FirstRecordOf(page) - 1), kPageSize, rows,
                   out.more);
    const std::int32_t kind = SourceKind(source);
    for (const data::Column& c : rows.Columns()) {
        out.names.push_back(text::FromUtf8(c.name));
        out.types.push_back(FieldTypeLabel(kind, c));
    }
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        auto& row = out.rows.emplace_back();
        for (std::size_t c = 0; c < rows.Width(); ++c) {
            const data::Value v = rows.Cell(r, c);
            if (v.kind == data::ValueKind::Null)
                row.emplace_back();
            else
                row.emplace_back(text::FromUtf8(data::ValueToText(v, rows.Columns()[c].type)));
        }
    }
    return out;
}

} // namespace vesk::designer::fields
