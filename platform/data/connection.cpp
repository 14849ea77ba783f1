// Opening by connection string, and what both back ends share.
#include "platform/data/connection.h"

#include "backends.h"

namespace vesk::data {

std::unique_ptr<Connection> Connection::Open(std::string_view target, const Options& options) {
    if (target.starts_with("postgresql://") || target.starts_with("postgres://"))
        return OpenPostgres(target, options);
    if (target.starts_with("sqlite:")) target.remove_prefix(7);
    if (target.empty()) throw Error("no database file given");
    return OpenSqlite(target, options);
}

std::vector<Column> Connection::Fields(std::string_view name) {
    Snapshot empty;
    Select("SELECT * FROM " + QuoteIdentifier(name) + " WHERE 1 = 0", {}, empty);
    return std::move(empty.Columns());
}

void Connection::CreateStoredQuery(std::string_view name, std::string_view select) {
    std::string sql = "CREATE VIEW " + QuoteIdentifier(name) + " AS ";
    sql += select;
    Execute(sql);
}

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
