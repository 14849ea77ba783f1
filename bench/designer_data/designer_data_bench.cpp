// What the designer's data dialogs ask of a database, against each back end's own C interface
// doing the least that gives the same answer: the first preview page of a 10^6-row table
// against "SELECT ... LIMIT 50", a catalogue of 1 000 tables, and a query's field list against
// preparing the query. The PostgreSQL runs use VESK_TEST_PG when set, else a private server.
#include <benchmark/benchmark.h>

#include "cvo/workspace.h"
#include "designer/fields/preview.h"
#include "designer/fields/query_source.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "shell_word.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace vesk::designer::fields {
namespace {

// Times the designer's data code on SQLite and PostgreSQL, with a partner in bare sqlite3 or libpq
// calls for the preview page and the field list. The first benchmark to call Shared() fills the
// databases and creates the workspace, before its timed loop starts; later ones reuse them.
// Source() opens a further connection, registers it with that workspace and hands back the data
// source that ReadPreviewPage and DataSourceFields work on. The two catalogue benchmarks go
// without the workspace and list from a connection directly. At process exit RemoveDatabases
// clears up, going by the global paths.
constexpr int kRows = 1'000'000;
constexpr int kTables = 1'000;
constexpr const char* kQuery = "SELECT id, x, name, kind, label FROM rows";
constexpr const char16_t* kQuery16 = u"SELECT id, x, name, kind, label FROM rows";
constexpr const char* kLimited = "SELECT id, x, name, kind, label FROM rows LIMIT 50";

// Globals, because an atexit handler takes no arguments. An empty string means there is nothing to
// remove; g_pg_dir stays empty when VESK_TEST_PG names the server, so that server is not stopped
// at exit.
std::string g_sqlite_file, g_catalogue_file, g_pg_dir;

void RemoveDatabases() {
    if (!g_sqlite_file.empty()) std::filesystem::remove(g_sqlite_file);
    if (!g_catalogue_file.empty()) std::filesystem::remove(g_catalogue_file);
    if (!g_pg_dir.empty())
        std::system(
            vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "stop", g_pg_dir).c_str());
}

struct Setup {
    std::string sqlite, catalogue, pg;
    com::Ptr<cvo::ICvWorkspace> workspace;
};

// Gives both back ends the same rows, so that their figures compare: row 1234 holds x 617, name
// 'node 1234', kind 2 (1234 % 7) and label 'L234'.
void Fill(data::Connection& db, bool postgres) {
    if (postgres) {
        // A server named by VESK_TEST_PG can still hold the schema from an earlier run, and CREATE
        // SCHEMA would then fail. CASCADE takes its tables along.
        db.Execute("DROP SCHEMA IF EXISTS bench_data CASCADE");
        db.Execute("CREATE SCHEMA bench_data");
        // The search path belongs to this session alone, which is why Source and Libpq set it
        // again on their own connections.
        db.Execute("SET search_path TO bench_data");
        db.Execute("CREATE TABLE rows (id integer PRIMARY KEY, x double precision, name text, "
                   "kind integer, label text)");
        db.Execute("INSERT INTO rows SELECT i, i * 0.5, 'node ' || i, i % 7, 'L' || (i % 1000) "
                   "FROM generate_series(1, " +
                   std::to_string(kRows) + ") AS i");
        // PostgreSQL refuses VACUUM inside a transaction block, so this has to run as a statement
        // of its own. It leaves fresh planner statistics and a visibility map before anything is
        // timed.
        db.Execute("VACUUM ANALYZE rows");
    } else {
        db.Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, x DOUBLE, name TEXT, kind INTEGER, "
                   "label TEXT)");
        // SQLite counts with a recursive query where PostgreSQL has generate_series. The test is
        // on the row before: i = 999 999 still passes and yields 1 000 000, which yields no more.
        db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kRows) +
                   ") INSERT INTO rows SELECT i, i * 0.5, 'node ' || i, i % 7, 'L' || (i % 1000) "
                   "FROM n");
    }
}

// Makes t0 to t999 in whatever database or schema the connection points at, kept apart from the
// table rows so that it does not join the listing.
void FillCatalogue(data::Connection& db) {
    for (int i = 0; i < kTables; ++i)
        db.Execute("CREATE TABLE t" + std::to_string(i) + " (id integer, name text)");
}

Setup& Shared() {
    // Never destroyed: the object model's tables outlive every benchmark.
    static Setup& s = *new Setup([] {
        Setup setup;
        // Registered before any file exists, so a normal exit clears up however far the set-up
        // came; the handler passes over paths that are still empty.
        std::atexit(RemoveDatabases);
        const auto tmp = std::filesystem::temp_directory_path();
        // The process id keeps the files of two runs at the same time apart.
        const std::string pid = std::to_string(::getpid());
        setup.sqlite = (tmp / ("vesk_bench_dd_" + pid + ".db")).string();
        setup.catalogue = (tmp / ("vesk_bench_dd_cat_" + pid + ".db")).string();
        g_sqlite_file = setup.sqlite;
        g_catalogue_file = setup.catalogue;
        data::Options create;
        create.create = true;
        // One INSERT writes the whole million rows, hence the generous limit. It holds for the
        // filling connections; those the benchmarks open take the default options.
        create.statement_timeout = std::chrono::minutes(5);
        Fill(*data::Connection::Open("sqlite:" + setup.sqlite, create), false);
        FillCatalogue(*data::Connection::Open("sqlite:" + setup.catalogue, create));
        // A variable that is set but empty counts as unset and leads to the private server.
        if (const char* uri = std::getenv("VESK_TEST_PG"); uri != nullptr && *uri != '\0') {
            setup.pg = uri;
        } else {
            // Stored before the server starts, so that the exit handler knows which directory to
            // stop.
            g_pg_dir = "/tmp/vesk-pg-bench-dd-" + pid;
            const std::string command =
                vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "start", g_pg_dir);
            // The script's first line of output is taken as the connection string. Without one no
            // PostgreSQL benchmark could run, so the process aborts.
            FILE* pipe = ::popen(command.c_str(), "r");
            char line[512] = {};
            if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr) std::abort();
            ::pclose(pipe);
            setup.pg = line;
            // fgets keeps the line's newline, which must not become part of the connection string.
            while (!setup.pg.empty() && setup.pg.back() == '\n')
                setup.pg.pop_back();
        }
        {
            auto pg = data::Connection::Open(setup.pg, create);
            Fill(*pg, true);
            pg->Execute("DROP SCHEMA IF EXISTS bench_catalogue CASCADE");
            pg->Execute("CREATE SCHEMA bench_catalogue");
            // Fill left the path at bench_data; without this switch the thousand unqualified
            // tables would land beside rows.
            pg->Execute("SET search_path TO bench_catalogue");
            FillCatalogue(*pg);
        }
        setup.workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        return setup;
    }());
    return s;
}

// A data source of the workspace over a connection, as the dialogs reach it.
com::Ptr<cvo::ICvDataSource> Source(const std::u16string& name, const std::string& target,
                                    std::int32_t kind, const char* schema = nullptr) {
    // The path is set on the very connection the data source wraps, as the unqualified name rows
    // in the query is resolved there.
    auto db = std::shared_ptr<data::Connection>(data::Connection::Open(target));
    if (schema != nullptr) db->Execute(std::string("SET search_path TO ") + schema);
    auto& w = *Shared().workspace;
    w.AddDataSource(MakeConnectionObject(db).Get(), kind, name);
    com::Ptr<cvo::ICvDataSource> source;
    w.GetDataSource(name, source.Put());
    return source;
}

void BM_SqlitePreviewFirstPage(benchmark::State& state) {
    auto source = Source(u"Rows", "sqlite:" + Shared().sqlite, kDatabaseFile);
    // The query carries no LIMIT, so it is up to ReadPreviewPage how much of the million rows gets
    // read.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPreviewPage(source.Get(), kQuery16, {}, 1));
}

void BM_SqliteLimit50(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Shared().sqlite.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::size_t sum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kLimited, -1, &st, nullptr);
        // Asks for length and text of 50 x 5 values a round. SQLite converts the numeric columns
        // to text for this, so the floor includes that work as well.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                sum += static_cast<std::size_t>(sqlite3_column_bytes(st, c)) +
                       (sqlite3_column_text(st, c) != nullptr);
        // Finalized within the loop, so that a round pays for preparing too and no statement is
        // open when the database closes.
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}

void BM_SqliteCatalogue1000(benchmark::State& state) {
    auto db = data::Connection::Open("sqlite:" + Shared().catalogue);
    for (auto _ : state) {
        auto tables = db->Tables();
        auto views = db->StoredQueries();
        benchmark::DoNotOptimize(tables.size() + views.size());
    }
}

void BM_SqliteFieldList(benchmark::State& state) {
    auto source = Source(u"Fields", "sqlite:" + Shared().sqlite, kDatabaseFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSourceFields(kQuery16, source.Get()));
}

void BM_SqlitePrepare(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Shared().sqlite.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::size_t sum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // The statement is prepared and never stepped: the column names are known without reading
        // a row. They add 1 + 1 + 4 + 4 + 5 = 15 to the sum per round.
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sum += std::string(sqlite3_column_name(st, c)).size();
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}

void BM_PostgresPreviewFirstPage(benchmark::State& state) {
    auto source = Source(u"PgRows", Shared().pg, kLinkWithParameters, "bench_data");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPreviewPage(source.Get(), kQuery16, {}, 1));
}

// Opens a session on the given schema; the caller ends it with PQfinish.
PGconn* Libpq(const char* schema) {
    PGconn* c = PQconnectdb(Shared().pg.c_str());
    PQclear(PQexec(c, (std::string("SET search_path TO ") + schema).c_str()));
    return c;
}

void BM_PostgresLimit50(benchmark::State& state) {
    PGconn* c = Libpq("bench_data");
    std::size_t sum = 0;
    for (auto _ : state) {
        PGresult* r = PQexec(c, kLimited);
        // PQexec has already brought the whole result to the client, so this loop reads lengths
        // from memory and sends nothing more.
        for (int row = 0; row < PQntuples(r); ++row)
            for (int f = 0; f < 5; ++f)
                sum += static_cast<std::size_t>(PQgetlength(r, row, f));
        PQclear(r);
    }
    benchmark::DoNotOptimize(sum);
    PQfinish(c);
}

void BM_PostgresCatalogue1000(benchmark::State& state) {
    auto db = data::Connection::Open(Shared().pg);
    db->Execute("SET search_path TO bench_catalogue");
    for (auto _ : state) {
        auto tables = db->Tables();
        auto views = db->StoredQueries();
        benchmark::DoNotOptimize(tables.size() + views.size());
    }
}

void BM_PostgresFieldList(benchmark::State& state) {
    auto source = Source(u"PgFields", Shared().pg, kLinkWithParameters, "bench_data");
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSourceFields(kQuery16, source.Get()));
}

void BM_PostgresPrepare(benchmark::State& state) {
    PGconn* c = Libpq("bench_data");
    std::size_t sum = 0;
    for (auto _ : state) {
        // The unnamed statement is replaced by the next prepare, so the loop needs no DEALLOCATE;
        // a named one would fail in the second round.
        PQclear(PQprepare(c, "", kQuery, 0, nullptr));
        // PQprepare reports just success or failure. The field names take this second request to
        // the server.
        PGresult* r = PQdescribePrepared(c, "");
        for (int f = 0; f < PQnfields(r); ++f)
            sum += std::string(PQfname(r, f)).size();
        PQclear(r);
    }
    benchmark::DoNotOptimize(sum);
    PQfinish(c);
}

BENCHMARK(BM_SqlitePreviewFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteLimit50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteCatalogue1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFieldList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqlitePrepare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgresPreviewFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgresLimit50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgresCatalogue1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresFieldList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgresPrepare)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk::designer::fields

BENCHMARK_MAIN();
