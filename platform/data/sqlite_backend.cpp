// SQLite files. Statements are prepared and bound, never built from values; a lock is waited
// for at most the statement timeout, and a statement running past it is interrupted.
#include "backends.h"

#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace vesk::data {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one prepared statement, and holds the connection only to read its error messages. Copying
// is deleted because two owners would finalize the same handle twice.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        const char* tail = nullptr;
        // The length is passed along, so the view needs no terminating zero. On success tail
        // points just past the first statement.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) !=
            SQLITE_OK)
            throw Error(sqlite3_errmsg(db));
        // Text made up only of blanks or comments prepares without an error but yields no
        // statement.
        if (stmt_ == nullptr) throw Error("the query text is empty");
        for (; tail != sql.data() + sql.size(); ++tail)
            if (*tail != ' ' && *tail != '\n' && *tail != '\t' && *tail != '\r' && *tail != ';') {
                // A constructor that throws never reaches its destructor, so the handle is
                // released by hand.
                sqlite3_finalize(stmt_);
                throw Error("the query text holds more than one statement");
            }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

    // Binds by position. Giving fewer values than placeholders is allowed: the rest stay NULL, as
    // SQLite leaves unbound parameters.
    void Bind(std::span<const OwnedValue> params) {
        if (static_cast<int>(params.size()) > sqlite3_bind_parameter_count(stmt_))
            throw Error("more parameter values than the query takes");
        for (int i = 0; i < static_cast<int>(params.size()); ++i) {
            const OwnedValue& p = params[static_cast<std::size_t>(i)];
            int rc = SQLITE_OK;
            switch (p.kind) {
            case ValueKind::Null:
                rc = sqlite3_bind_null(stmt_, i + 1);
                break;
            case ValueKind::Int:
                rc = sqlite3_bind_int64(stmt_, i + 1, p.i);
                break;
            case ValueKind::Real:
                rc = sqlite3_bind_double(stmt_, i + 1, p.r);
                break;
            case ValueKind::Text:
                // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the caller's
                // values must stay alive and unchanged until the statement is finalized or its
                // bindings are cleared.
                rc = sqlite3_bind_text64(stmt_, i + 1, p.bytes.data(), p.bytes.size(),
                                         SQLITE_STATIC, SQLITE_UTF8);
                break;
            case ValueKind::Blob:
                rc = sqlite3_bind_blob64(stmt_, i + 1, p.bytes.data(), p.bytes.size(),
                                         SQLITE_STATIC);
                break;
            }
            if (rc != SQLITE_OK) throw Error(sqlite3_errmsg(db_));
        }
    }

    // SQLITE_ROW or SQLITE_DONE; anything else throws.
    int Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
        // This is the result when Progress returns nonzero because the deadline has passed.
        if (rc == SQLITE_INTERRUPT) throw Error("the statement ran past its time limit");
        throw Error(sqlite3_errmsg(db_));
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The columns a prepared statement returns, typed by their declarations.
std::vector<Column> ColumnsOf(sqlite3_stmt* st) {
    const int width = sqlite3_column_count(st);
    std::vector<Column> columns(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c) {
        Column& col = columns[static_cast<std::size_t>(c)];
        const char* name = sqlite3_column_name(st, c);
        col.name = name != nullptr ? name : "";
        // Null for an expression, which has no declaration. The empty string stored then tells
        // Reader to take the type from the values.
        const char* declared = sqlite3_column_decltype(st, c);
        col.declared = declared != nullptr ? declared : "";
        col.type = FieldTypeFromDeclared(col.declared);
    }
    return columns;
}

// A statement that neither writes nor returns nothing: what a preview may run.
void RequireRead(const Statement& s) {
    // Both tests are needed: INSERT ... RETURNING has columns but writes, while BEGIN counts as
    // read-only but returns no columns.
    if (sqlite3_column_count(s.get()) == 0 || !sqlite3_stmt_readonly(s.get()))
        throw Error("only a query that reads rows may run here");
}

// Appends the statement's current row to a snapshot set up with its columns.
class Reader {
  public:
    Reader(Statement& s, Snapshot& out) : st_(s.get()), out_(out) {
        // Runs before the first step, so a query that finds no rows still leaves its columns in
        // the snapshot. The width used below also depends on it.
        out.Reset(ColumnsOf(st_));
        typed_.resize(out.Width());
        for (std::size_t c = 0; c < out.Width(); ++c)
            typed_[c] = !out.Columns()[c].declared.empty();
    }

    void Row() {
        const int width = static_cast<int>(out_.Width());
        for (int c = 0; c < width; ++c) {
            Value v;
            // The value itself, not the column calls: each of those would take the
            // connection's lock again, and one thread uses a connection at a time.
            sqlite3_value* cell = sqlite3_column_value(st_, c);
            switch (sqlite3_value_type(cell)) {
            case SQLITE_INTEGER:
                v = Value::Int(sqlite3_value_int64(cell));
                break;
            case SQLITE_FLOAT:
                v = Value::Real(sqlite3_value_double(cell));
                break;
            case SQLITE_TEXT: {
                // The text call comes first because it may convert the value to UTF-8, and the
                // byte count must describe that form. The pointer is SQLite's and lasts at most
                // until the statement is next stepped, reset or finalized.
                const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                v = Value::Text({p, static_cast<std::size_t>(sqlite3_value_bytes(cell))});
                break;
            }
            case SQLITE_BLOB: {
                const auto* p = static_cast<const char*>(sqlite3_value_blob(cell));
                v = Value::Blob({p, static_cast<std::size_t>(sqlite3_value_bytes(cell))});
                break;
            }
            default:
                break;
            }
            // An expression has no declared type: its first value's class gives one.
            const auto uc = static_cast<std::size_t>(c);
            // NULL settles nothing, so the search goes on to later rows. For the values NULL, 3,
            // 2.5 the type comes from 3, and 2.5 no longer changes it.
            if (!typed_[uc] && v.kind != ValueKind::Null) {
                out_.Columns()[uc].type = FieldTypeFromValue(v.kind);
                typed_[uc] = true;
            }
            out_.Append(v);
        }
    }

  private:
    sqlite3_stmt* st_;
    Snapshot& out_;
    std::vector<bool> typed_;
};

class SqliteConnection final : public Connection {
  public:
    SqliteConnection(sqlite3* db, const Options& options)
        : db_(db), timeout_(options.statement_timeout) {
        // Covers waiting for another connection's lock, while the progress handler covers running
        // time. When the wait runs out, the step fails and Step throws SQLite's message.
        sqlite3_busy_timeout(db_, static_cast<int>(options.statement_timeout.count()));
        sqlite3_extended_result_codes(db_, 0);
        // Progress is called about every 10000 virtual machine instructions, so a statement stops
        // shortly after its deadline rather than exactly on it. SQLite keeps this pointer, so the
        // object must stay at one address.
        sqlite3_progress_handler(db_, 10000, &SqliteConnection::Progress, this);
        // A file that is not a database fails here rather than at the first query.
        Snapshot probe;
        Select("SELECT count(*) FROM sqlite_schema", {}, probe);
    }
    ~SqliteConnection() override {
        // Finalized before the close: sqlite3_close_v2 would otherwise keep the database open
        // until its last statement is gone.
        last_.reset();
        sqlite3_close_v2(db_);
    }

    Backend Kind() const override { return Backend::Sqlite; }

    // The last statement stays prepared: rows written one statement each (appends, updates
    // by key) prepare it once.
    std::int64_t Execute(std::string_view sql, std::span<const OwnedValue> params) override {
        Timed timed(*this);
        if (!last_ || last_sql_ != sql) {
            // Dropped before the new text is prepared: if that throws, last_ is null and the next
            // call prepares afresh, even when its text equals the old last_sql_.
            last_.reset();
            last_ = std::make_unique<Statement>(db_, sql);
            last_sql_ = sql;
        }
        sqlite3_stmt* st = last_->get();
        // Declared before Bind so that it also runs when binding or stepping throws. The reset
        // makes the kept statement ready to bind again, and clearing drops the pointers into
        // params, which may not outlive this call.
        struct Done {
            sqlite3_stmt* st;
            ~Done() {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
            }
        } done{st};
        last_->Bind(params);
        // Rows, such as those of a RETURNING clause, are stepped through and dropped so that the
        // statement runs to its end.
        while (last_->Step() == SQLITE_ROW) {
        }
        // Counts rows changed directly by the INSERT, UPDATE or DELETE, not those changed by
        // triggers or foreign key actions.
        return sqlite3_changes64(db_);
    }

    void Select(std::string_view sql, std::span<const OwnedValue> params, Snapshot& out) override {
        Timed timed(*this);
        Statement s(db_, sql);
        s.Bind(params);
        Reader reader(s, out);
        while (s.Step() == SQLITE_ROW)
            reader.Row();
    }

    // Prepares but never steps, so no row is read and placeholders need no values.
    std::vector<Column> Describe(std::string_view sql) override {
        Statement s(db_, sql);
        RequireRead(s);
        return ColumnsOf(s.get());
    }

    // Reads one row beyond the page to learn whether more follow. With skip 2, take 3 and six
    // rows, rows 3 to 5 are appended and the last step lands on row 6, so more is true; with five
    // rows it returns SQLITE_DONE and more is false. Skipped rows are still computed, so the cost
    // grows with skip.
    void SelectPage(std::string_view sql, std::span<const OwnedValue> params, std::size_t skip,
                    std::size_t take, Snapshot& out, bool& more) override {
        Timed timed(*this);
        Statement s(db_, sql);
        RequireRead(s);
        s.Bind(params);
        Reader reader(s, out);
        more = false;
        int rc = s.Step();
        // Testing rc stops at the end of the rows: stepping again after SQLITE_DONE could run the
        // query from the start.
        for (std::size_t i = 0; i < skip && rc == SQLITE_ROW; ++i)
            rc = s.Step();
        for (std::size_t i = 0; i < take && rc == SQLITE_ROW; ++i) {
            reader.Row();
            rc = s.Step();
        }
        more = rc == SQLITE_ROW;
    }

    // SQLite reports the largest parameter index, so a query whose only placeholder is ?5 gives 5.
    int ParameterCount(std::string_view sql) override {
        Statement s(db_, sql);
        return sqlite3_bind_parameter_count(s.get());
    }

    std::vector<std::string> SystemTables() override {
        Snapshot s;
        // An underscore is a wildcard in LIKE; escaped, it matches only itself, so a user table
        // named sqlitedata is not listed.
        Select("SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE 'sqlite\\_%' "
               "ESCAPE '\\' ORDER BY rowid",
               {}, s);
        // Added by hand because the schema table has no row for itself.
        std::vector<std::string> names{"sqlite_schema"};
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            names.emplace_back(s.Cell(r, 0).bytes);
        return names;
    }

    const CatalogueSql& Catalogue() const override {
        // The first two words are values of the schema's type column, to be bound to the first
        // placeholder of either query. The lookup by name ignores ASCII case and yields at most
        // one row.
        static constexpr CatalogueSql kSql{
            "table", "view",
            "SELECT name FROM sqlite_schema WHERE type = ? AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY rowid",
            "SELECT name FROM sqlite_schema WHERE type = ? AND name = ? COLLATE NOCASE "
            "ORDER BY rowid LIMIT 1"};
        return kSql;
    }

    std::string_view RowIdSelect() const override { return "rowid"; }
    std::string_view RowIdColumn() const override { return "rowid"; }

  private:
    // Arms the time limit for one statement.
    struct Timed {
        explicit Timed(SqliteConnection& c) : c_(c) { c_.deadline_ = Clock::now() + c_.timeout_; }
        // With the deadline at its maximum Progress never interrupts, so work done outside a Timed
        // has no limit.
        ~Timed() { c_.deadline_ = Clock::time_point::max(); }
        SqliteConnection& c_;
    };

    static int Progress(void* self) {
        return Clock::now() > static_cast<SqliteConnection*>(self)->deadline_ ? 1 : 0;
    }

    std::unique_ptr<Statement> last_;
    std::string last_sql_;
    sqlite3* db_;
    std::chrono::milliseconds timeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
};

} // namespace

std::unique_ptr<Connection> OpenSqlite(std::string_view path, const Options& options) {
    // A copy, because sqlite3_open_v2 needs a terminated string and a view may have none.
    const std::string file(path);
    sqlite3* db = nullptr;
    // No URI names: the path is a path.
    // One connection is used by one thread at a time: SQLite's own locking is not needed.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (options.create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The text is copied first, since it belongs to that handle.
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throw Error("cannot open database " + file + ": " + message);
    }
    try {
        return std::make_unique<SqliteConnection>(db, options);
    } catch (const Error& e) {
        // The connection's destructor did not run: close here.
        sqlite3_close_v2(db);
        throw Error("cannot open database " + file + ": " + e.what());
    }
}

} // namespace vesk::data
