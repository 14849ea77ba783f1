// PostgreSQL through libpq. Every statement is sent with its parameters apart from its text;
// every wait (connecting, each statement) is bounded on the client side too, so a server that
// stops answering or goes away gives an Error instead of a hang.
#include "backends.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <libpq-fe.h>
#include <poll.h>

namespace vesk::data {
namespace {

using Clock = std::chrono::steady_clock;

// Type ids of the built-in types (they are fixed).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kMoney = 790, kNumeric = 1700, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184;

FieldType TypeOf(Oid oid) {
    switch (oid) {
    case kBool:
        return FieldType::Boolean;
    case kBytea:
        return FieldType::LongBinary;
    case kInt8:
        return FieldType::BigInt;
    case kInt2:
        return FieldType::Integer;
    case kInt4:
    case kOid:
        return FieldType::Long;
    case kFloat4:
        return FieldType::Single;
    case kFloat8:
    case kNumeric:
        return FieldType::Double;
    case kMoney:
        return FieldType::Currency;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldType::Date;
    default:
        return FieldType::Text;
    }
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string Trimmed(const char* message) {
    std::string m = message != nullptr ? message : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
        m.pop_back();
    return m;
}

class PostgresConnection final : public Connection {
  public:
    PostgresConnection(PGconn* conn, const Options& options)
        : conn_(conn), timeout_(options.statement_timeout) {
        PQsetnonblocking(conn_, 1);
        // Notices ("drop cascades to ...") are not errors; they are not printed either.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // The server ends a long statement itself; the client's own wait is the backstop.
        Execute("SET statement_timeout = " + std::to_string(timeout_.count()), {});
    }
    // The server drops the session's prepared statements with it.
    ~PostgresConnection() override { PQfinish(conn_); }

    Backend Kind() const override { return Backend::Postgres; }

    // A statement run again (rows written one statement each) is prepared on the server once
    // and then only its values are sent.
    std::int64_t Execute(std::string_view sql, std::span<const OwnedValue> params) override {
        const Result r = RunKept(sql, params);
        const char* n = PQcmdTuples(r.get());
        std::int64_t count = 0;
        if (n != nullptr) std::from_chars(n, n + std::char_traits<char>::length(n), count);
        return count;
    }

    void Select(std::string_view sql, std::span<const OwnedValue> params, Snapshot& out) override {
        const Result r = Run(sql, params);
        Read(r.get(), out);
    }

    // The server prepares the statement, which runs nothing; it takes one statement only.
    std::vector<Column> Describe(std::string_view sql) override {
        int count = 0;
        const std::string text = NumberPlaceholders(sql, count);
        if (broken_ || PQstatus(conn_) != CONNECTION_OK)
            throw Error("the connection to the server is lost");
        if (!PQsendPrepare(conn_, "", text.c_str(), 0, nullptr))
            throw Error(Trimmed(PQerrorMessage(conn_)));
        Collect();
        if (!PQsendDescribePrepared(conn_, "")) throw Error(Trimmed(PQerrorMessage(conn_)));
        const Result r = Collect();
        Snapshot out;
        Read(r.get(), out);
        if (out.Width() == 0) throw Error("only a query that reads rows may run here");
        return std::move(out.Columns());
    }

    // The cursor's statements go in one pipeline: one wait for the server, not one a statement.
    void SelectPage(std::string_view sql, std::span<const OwnedValue> params, std::size_t skip,
                    std::size_t take, Snapshot& out, bool& more) override {
        RequireConnection();
        const std::string name = kCursor;
        std::string declare = "DECLARE " + name + " NO SCROLL CURSOR FOR ";
        declare += sql;
        std::vector<Bound> statements;
        statements.push_back(Bind("BEGIN READ ONLY", {}));
        statements.push_back(Bind(declare, params));
        if (skip > 0)
            statements.push_back(Bind("MOVE FORWARD " + std::to_string(skip) + " IN " + name, {}));
        // One row more than the page tells whether another page follows.
        statements.push_back(
            Bind("FETCH FORWARD " + std::to_string(take + 1) + " FROM " + name, {}));
        const std::size_t fetch = statements.size() - 1;
        statements.push_back(Bind("ROLLBACK", {}));
        if (!PQenterPipelineMode(conn_)) throw Error(Trimmed(PQerrorMessage(conn_)));
        std::string error;
        Result fetched;
        try {
            for (const Bound& b : statements)
                if (!Send(b)) throw Error(Trimmed(PQerrorMessage(conn_)));
            if (!PQpipelineSync(conn_)) throw Error(Trimmed(PQerrorMessage(conn_)));
            const Clock::time_point deadline = Clock::now() + timeout_ + std::chrono::seconds(2);
            Flush(deadline);
            for (std::size_t i = 0; i < statements.size(); ++i) {
                for (;;) {
                    Wait(deadline);
                    Result r(PQgetResult(conn_));
                    if (!r) break;
                    const ExecStatusType status = PQresultStatus(r.get());
                    if (status == PGRES_FATAL_ERROR && error.empty())
                        error = Trimmed(PQresultErrorMessage(r.get()));
                    else if (i == fetch && status == PGRES_TUPLES_OK)
                        fetched = std::move(r);
                }
            }
            // The pipeline's end.
            for (;;) {
                Wait(deadline);
                Result r(PQgetResult(conn_));
                if (!r || PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) break;
            }
        } catch (const Error&) {
            broken_ = true;
            throw;
        }
        PQexitPipelineMode(conn_);
        if (!error.empty()) {
            // A statement that failed left the transaction open and aborted.
            try {
                Run("ROLLBACK", {});
            } catch (const Error&) {
            }
            throw Error(error);
        }
        if (!fetched) throw Error("the server sent no rows");
        Read(fetched.get(), out, take);
        more = static_cast<std::size_t>(PQntuples(fetched.get())) > take;
    }

    int ParameterCount(std::string_view sql) override {
        int count = 0;
        NumberPlaceholders(sql, count);
        return count;
    }

    std::vector<std::string> SystemTables() override {
        Snapshot s;
        Select("SELECT table_name::text FROM information_schema.tables WHERE table_schema = "
               "'pg_catalog' AND table_type = 'BASE TABLE' ORDER BY table_name",
               {}, s);
        std::vector<std::string> names;
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            names.emplace_back(s.Cell(r, 0).bytes);
        return names;
    }

    const CatalogueSql& Catalogue() const override {
        static constexpr CatalogueSql kSql{
            "BASE TABLE", "VIEW",
            "SELECT table_name::text FROM information_schema.tables WHERE table_schema = "
            "current_schema() AND table_type = ? ORDER BY table_name",
            "SELECT table_name::text FROM information_schema.tables WHERE table_schema = "
            "current_schema() AND table_type = ? AND lower(table_name) = lower(?) "
            "ORDER BY table_name LIMIT 1"};
        return kSql;
    }

    std::string_view RowIdSelect() const override { return "ctid::text"; }
    std::string_view RowIdColumn() const override { return "ctid"; }

  private:
    // The preview's cursor runs in a read-only transaction: the server refuses anything but a
    // single query that reads (a cursor takes nothing else, the transaction writes nothing), and
    // the query runs only as far as it is fetched. Rolled back at the end.
    static constexpr const char* kCursor = "vesk_read_cursor";

    // The columns of a result and at most limit of its rows.
    static void Read(PGresult* res, Snapshot& out,
                     std::size_t limit = static_cast<std::size_t>(-1)) {
        const int width = PQnfields(res);
        const int rows = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(PQntuples(res)), limit));
        std::vector<Column> columns(static_cast<std::size_t>(width));
        std::vector<Oid> types(static_cast<std::size_t>(width));
        for (int c = 0; c < width; ++c) {
            Column& col = columns[static_cast<std::size_t>(c)];
            col.name = PQfname(res, c);
            types[static_cast<std::size_t>(c)] = PQftype(res, c);
            col.type = TypeOf(PQftype(res, c));
            col.declared = std::to_string(PQftype(res, c));
        }
        out.Reset(std::move(columns));
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < width; ++c)
                AppendCell(res, row, c, types[static_cast<std::size_t>(c)], out);
    }

    static void AppendCell(PGresult* res, int row, int c, Oid type, Snapshot& out) {
        if (type == kBytea && !PQgetisnull(res, row, c)) {
            std::size_t length = 0;
            unsigned char* raw = PQunescapeBytea(
                reinterpret_cast<const unsigned char*>(PQgetvalue(res, row, c)), &length);
            if (raw == nullptr) throw Error("out of memory");
            out.Append(Value::Blob({reinterpret_cast<const char*>(raw), length}));
            PQfreemem(raw);
            return;
        }
        out.Append(Cell(res, row, c, type));
    }

    static Value Cell(PGresult* res, int row, int c, Oid type) {
        const char* p = PQgetvalue(res, row, c);
        const auto n = static_cast<std::size_t>(PQgetlength(res, row, c));
        // A null reads as the empty text: only that one is asked about.
        if (n == 0 && PQgetisnull(res, row, c)) return Value::Null();
        switch (type) {
        case kBool:
            return Value::Int(n > 0 && p[0] == 't' ? 1 : 0);
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: {
            std::int64_t v = 0;
            std::from_chars(p, p + n, v);
            return Value::Int(v);
        }
        case kFloat4:
        case kFloat8:
        case kNumeric: {
            double v = 0;
            const auto [end, ec] = std::from_chars(p, p + n, v);
            // "NaN", "Infinity" and numbers beyond double stay text.
            if (ec == std::errc() && end == p + n) return Value::Real(v);
            return Value::Text({p, n});
        }
        default:
            return Value::Text({p, n});
        }
    }

    // Sends the statement and waits for its result, at most the statement timeout and a
    // little grace for the server's own cancellation to arrive.
    // A statement's text with numbered markers and its values, one per marker (those without
    // a value are null).
    struct Bound {
        std::string text;
        int markers = 0;
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
    };

    static Bound Bind(std::string_view sql, std::span<const OwnedValue> params) {
        Bound b;
        b.text = NumberPlaceholders(sql, b.markers);
        if (static_cast<int>(params.size()) > b.markers)
            throw Error("more parameter values than the query takes");
        const auto n = static_cast<std::size_t>(b.markers);
        b.texts.resize(n);
        b.values.assign(n, nullptr);
        b.lengths.assign(n, 0);
        b.formats.assign(n, 0);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const OwnedValue& p = params[i];
            switch (p.kind) {
            case ValueKind::Null:
                b.values[i] = nullptr;
                continue;
            case ValueKind::Int:
                b.texts[i] = std::to_string(p.i);
                break;
            case ValueKind::Real: {
                char buffer[32];
                const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.r);
                b.texts[i].assign(buffer, end);
                break;
            }
            case ValueKind::Text:
                b.texts[i] = p.bytes;
                break;
            case ValueKind::Blob:
                b.values[i] = p.bytes.data();
                b.lengths[i] = static_cast<int>(p.bytes.size());
                b.formats[i] = 1;
                continue;
            }
            b.values[i] = b.texts[i].c_str();
        }
        return b;
    }

    bool Send(const Bound& b) {
        return PQsendQueryParams(conn_, b.text.c_str(), b.markers, nullptr, b.values.data(),
                                 b.lengths.data(), b.formats.data(), 0) != 0;
    }

    void RequireConnection() {
        if (broken_ || PQstatus(conn_) != CONNECTION_OK) {
            // A new session would know none of them.
            prepared_.clear();
            seen_.clear();
            throw Error("the connection to the server is lost");
        }
    }

    // Statements kept prepared, by their exact text (after numbering the markers); a text is
    // prepared the second time it runs, so that one-off statements cost no extra round trip.
    struct Prepared {
        std::string text;
        std::string name;
        std::uint64_t used = 0;
    };
    static constexpr std::size_t kKept = 4;

    Result RunKept(std::string_view sql, std::span<const OwnedValue> params) {
        RequireConnection();
        const Bound b = Bind(sql, params);
        // An aborted transaction takes nothing but its end: that goes unprepared, and so does
        // what would drop the statement it runs as.
        const std::string* name =
            PQtransactionStatus(conn_) == PQTRANS_INERROR || DropsPrepared(b.text)
                ? nullptr
                : PreparedFor(b.text);
        if (name == nullptr) {
            if (!Send(b)) throw Error(Trimmed(PQerrorMessage(conn_)));
            Result r = Collect();
            if (DropsPrepared(b.text)) prepared_.clear();
            return r;
        }
        if (!PQsendQueryPrepared(conn_, name->c_str(), b.markers, b.values.data(), b.lengths.data(),
                                 b.formats.data(), 0))
            throw Error(Trimmed(PQerrorMessage(conn_)));
        try {
            return Collect();
        } catch (const Error&) {
            // The server no longer has it (the session's statements were discarded), or a
            // changed table changed what it returns: it is prepared afresh next time. Run
            // outside a transaction, the failed statement did nothing and runs again at once.
            const bool gone = last_state_ == "26000";
            if (!gone && last_state_ != "0A000") throw;
            if (gone)
                prepared_.clear();
            else
                Forget(b.text);
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE) throw;
            if (!Send(b)) throw Error(Trimmed(PQerrorMessage(conn_)));
            return Collect();
        }
    }

    // The name the text is prepared under, preparing it on its second run; null while it is
    // run only once.
    const std::string* PreparedFor(const std::string& text) {
        for (Prepared& p : prepared_) {
            if (p.text == text) {
                p.used = ++clock_;
                return &p.name;
            }
        }
        const auto seen = std::find(seen_.begin(), seen_.end(), text);
        if (seen == seen_.end()) {
            if (seen_.size() == kKept) seen_.erase(seen_.begin());
            seen_.push_back(text);
            return nullptr;
        }
        seen_.erase(seen);
        if (prepared_.size() == kKept) {
            const auto oldest = std::min_element(
                prepared_.begin(), prepared_.end(),
                [](const Prepared& a, const Prepared& b) { return a.used < b.used; });
            const std::string name = oldest->name;
            prepared_.erase(oldest);
            Run("DEALLOCATE " + name, {});
        }
        Prepared p{text, "vesk_statement_" + std::to_string(++named_), ++clock_};
        if (!PQsendPrepare(conn_, p.name.c_str(), text.c_str(), 0, nullptr))
            throw Error(Trimmed(PQerrorMessage(conn_)));
        Collect();
        prepared_.push_back(std::move(p));
        return &prepared_.back().name;
    }

    // Drops the text's statement from the list; the server keeps it until the session ends
    // (deallocating it here could fail within the caller's transaction).
    void Forget(const std::string& text) {
        std::erase_if(prepared_, [&](const Prepared& p) { return p.text == text; });
    }

    // Whether the statement removes the session's prepared statements.
    static bool DropsPrepared(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
            ++at;
        std::string word;
        for (; at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) != 0; ++at)
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        return word == "DISCARD" || word == "DEALLOCATE";
    }

    Result Run(std::string_view sql, std::span<const OwnedValue> params) {
        RequireConnection();
        const Bound b = Bind(sql, params);
        if (!Send(b)) throw Error(Trimmed(PQerrorMessage(conn_)));
        return Collect();
    }

    // Waits for the results of what was sent; the last, or the first error.
    Result Collect() {
        const Clock::time_point deadline = Clock::now() + timeout_ + std::chrono::seconds(2);
        Flush(deadline);
        Result first_error, last;
        last_state_.clear();
        for (;;) {
            Wait(deadline);
            Result r(PQgetResult(conn_));
            if (!r) break;
            const ExecStatusType status = PQresultStatus(r.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !first_error)
                first_error = std::move(r);
            else
                last = std::move(r);
        }
        if (first_error) {
            const char* state = PQresultErrorField(first_error.get(), PG_DIAG_SQLSTATE);
            if (state != nullptr) last_state_ = state;
            throw Error(Trimmed(PQresultErrorMessage(first_error.get())));
        }
        if (!last) throw Error(Trimmed(PQerrorMessage(conn_)));
        return last;
    }

    void Flush(Clock::time_point deadline) {
        for (;;) {
            const int rc = PQflush(conn_);
            if (rc == 0) return;
            if (rc < 0) throw Error(Trimmed(PQerrorMessage(conn_)));
            Poll(POLLOUT | POLLIN, deadline);
            if (!PQconsumeInput(conn_)) throw Error(Trimmed(PQerrorMessage(conn_)));
        }
    }

    // Reads until a result is complete.
    void Wait(Clock::time_point deadline) {
        while (PQisBusy(conn_)) {
            Poll(POLLIN, deadline);
            if (!PQconsumeInput(conn_)) throw Error(Trimmed(PQerrorMessage(conn_)));
        }
    }

    void Poll(short events, Clock::time_point deadline) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                // The server does not answer: the connection is of no further use.
                broken_ = true;
                throw Error("the server did not answer in time");
            }
            pollfd p{PQsocket(conn_), events, 0};
            const int rc = ::poll(&p, 1, static_cast<int>(left.count()));
            if (rc > 0) return;
            if (rc < 0 && errno != EINTR) throw Error("waiting for the server failed");
        }
    }

    PGconn* conn_;
    std::chrono::milliseconds timeout_;
    bool broken_ = false;
    std::vector<Prepared> prepared_;
    std::vector<std::string> seen_; // texts run once, unprepared, the latest last
    std::uint64_t clock_ = 0, named_ = 0;
    std::string last_state_; // the last error's SQLSTATE
};

} // namespace

std::unique_ptr<Connection> OpenPostgres(std::string_view uri, const Options& options) {
    const std::string dbname(uri);
    const std::string timeout =
        std::to_string(std::max<long long>(1, (options.connect_timeout.count() + 999) / 1000));
    // Later keywords override what the URI says: the timeout always holds.
    const char* keys[] = {"dbname", "connect_timeout", "client_encoding", nullptr};
    const char* values[] = {dbname.c_str(), timeout.c_str(), "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (conn == nullptr) throw Error("cannot connect: out of memory");
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = Trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        throw Error("cannot connect: " + message);
    }
    try {
        return std::make_unique<PostgresConnection>(conn, options);
    } catch (const Error&) {
        PQfinish(conn);
        throw;
    }
}

} // namespace vesk::data
