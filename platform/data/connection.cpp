// Opening by connection string, and what both back ends share.
#include "platform/data/connection.h"

#include "backends.h"

namespace vesk::data {

std::unique_ptr<Connection> Connection::Open(std::string_view target, const Options& options) {
    std::unique_ptr<Connection> opened;
    if (target.starts_with("postgresql://") || target.starts_with("postgres://")) {
        opened = OpenPostgres(target, options);
    } else {
        std::string_view path = target;
        // "sqlite:a.db" and "a.db" open the same file; the bare prefix leaves an empty path, which
        // is refused below.
        if (path.starts_with("sqlite:")) path.remove_prefix(7);
        if (path.empty()) throw Error("no database file given");
        opened = OpenSqlite(path, options);
    }
    // Keeps the text as it was given, prefix included, and only once a back end has opened.
    opened->target_ = target;
    return opened;
}

// The condition is false for every row, so the query brings back the columns and no data.
std::vector<Column> Connection::Fields(std::string_view name) {
    Snapshot empty;
    Select("SELECT * FROM " + QuoteIdentifier(name) + " WHERE 1 = 0", {}, empty);
    return std::move(empty.Columns());
}

// Only the name is quoted; the select text goes into the statement as it stands.
void Connection::CreateStoredQuery(std::string_view name, std::string_view select) {
    std::string sql = "CREATE VIEW " + QuoteIdentifier(name) + " AS ";
    sql += select;
    Execute(sql);
}

std::vector<std::string> Connection::Names(bool views) {
    const CatalogueSql& sql = Catalogue();
    // A named local, because the span handed to Select points at it and must stay valid during the
    // call.
    const OwnedValue kind = OwnedValue::Text(views ? sql.view_kind : sql.table_kind);
    Snapshot s;
    Select(sql.list, {&kind, 1}, s);
    std::vector<std::string> names;
    for (std::size_t r = 0; r < s.RowCount(); ++r)
        names.emplace_back(s.Cell(r, 0).bytes);
    return names;
}

std::optional<std::string> Connection::Find(bool views, std::string_view name) {
    const CatalogueSql& sql = Catalogue();
    // The order matters: the find query takes the kind first and the name second.
    const OwnedValue params[] = {OwnedValue::Text(views ? sql.view_kind : sql.table_kind),
                                 OwnedValue::Text(std::string(name))};
    Snapshot s;
    Select(sql.find, params, s);
    if (s.RowCount() == 0) return std::nullopt;
    return std::string(s.Cell(0, 0).bytes);
}

// Doubles each inner quote, so a"b becomes "a""b". A null character has no such escape and is
// refused.
std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '\0') throw Error("a name holds a null character");
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace vesk::data
