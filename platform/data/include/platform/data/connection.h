// A connection to a database of either back end: an SQLite file, or a PostgreSQL server.
// Queries run in the dialect of their back end, with "?" marking parameters, which are always
// bound. Every wait is bounded: connecting, statements and locks give up with an Error.
#pragma once

#include "platform/data/snapshot.h"
#include "platform/data/value.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::data {

enum class Backend { Sqlite, Postgres };

struct Options {
    std::chrono::milliseconds connect_timeout{10'000};
    // Longest a statement may run, waits for locks included.
    std::chrono::milliseconds statement_timeout{30'000};
    // An SQLite file that does not exist is made (otherwise it is an error).
    bool create = false;
};

class Connection {
  public:
    // "sqlite:PATH", a PostgreSQL URI ("postgresql://..." or "postgres://..."), or a plain
    // path, which opens an SQLite file.
    static std::unique_ptr<Connection> Open(std::string_view target, const Options& options = {});

    virtual ~Connection() = default;
    virtual Backend Kind() const = 0;
    // The connection string it was opened with (a password in it included: never show it
    // without WithoutPassword).
    const std::string& Target() const { return target_; }

    // A statement that returns no rows; the number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, std::span<const OwnedValue> params = {}) = 0;
    // Runs a query and reads every row into out, replacing what it held.
    virtual void Select(std::string_view sql, std::span<const OwnedValue> params,
                        Snapshot& out) = 0;
    // How many parameters the query text takes.
    virtual int ParameterCount(std::string_view sql) = 0;

    // Reads: only a single statement that reads and returns rows is accepted, and it is
    // refused (Error) before anything runs. Parameters bind in marker order; markers without
    // a value are null.
    // The fields the query returns, from preparing it: the query does not run.
    virtual std::vector<Column> Describe(std::string_view sql) = 0;
    // One page of the query's rows: skips skip rows, reads at most take into out; more
    // tells whether rows follow the page.
    virtual void SelectPage(std::string_view sql, std::span<const OwnedValue> params,
                            std::size_t skip, std::size_t take, Snapshot& out, bool& more) = 0;

    // Catalogues, in the order the back end keeps them.
    std::vector<std::string> Tables() { return Names(false); }
    std::vector<std::string> StoredQueries() { return Names(true); }
    // The back end's own tables, which Tables leaves out.
    virtual std::vector<std::string> SystemTables() = 0;
    // The catalogue name of a table or stored query, matched ignoring case.
    std::optional<std::string> FindTable(std::string_view name) { return Find(false, name); }
    std::optional<std::string> FindStoredQuery(std::string_view name) { return Find(true, name); }
    // The fields of a table or stored query (by its catalogue name).
    std::vector<Column> Fields(std::string_view name);
    // Stores a query under a name: a view.
    void CreateStoredQuery(std::string_view name, std::string_view select);

    // The hidden column that names a row of a table for writes, and the cast that makes its
    // value comparable when bound back.
    virtual std::string_view RowIdSelect() const = 0;
    virtual std::string_view RowIdColumn() const = 0;

  protected:
    Connection() = default;

    // The back end's catalogue: the kind names of tables and views, a query listing the names
    // of a kind, and one finding a name of a kind ignoring case.
    struct CatalogueSql {
        const char* table_kind;
        const char* view_kind;
        const char* list;
        const char* find;
    };
    virtual const CatalogueSql& Catalogue() const = 0;

  private:
    std::vector<std::string> Names(bool views);
    std::string target_;
    std::optional<std::string> Find(bool views, std::string_view name);
};

// A name quoted as an identifier of either back end.
std::string QuoteIdentifier(std::string_view name);

} // namespace vesk::data
