// Reading 10^6 rows of five fields (integer, real, text, integer, text), every field of every
// row, through a recordset and through each back end's own C interface with the same query.
// The PostgreSQL runs use VESK_TEST_PG when set, else a private server of their own.
// The recordset runs report the snapshot's bytes per row.
#include <benchmark/benchmark.h>

#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "shell_word.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace vesk::data {
namespace {

constexpr int kRows = 1'000'000;
// The runs read the columns by position, 0 for id to 4 for label, so a change of order here must
// be followed in each of them.
constexpr const char* kQuery = "SELECT id, x, name, kind, label FROM rows ORDER BY id";

// What the exit handler removes; plain globals, alive until after it runs.
std::string g_sqlite_file;
std::string g_pg_dir;

// An empty name means there is nothing to remove. With a server given by VESK_TEST_PG, g_pg_dir
// stays empty and that server is left running.
void RemoveDatabases() {
    if (!g_sqlite_file.empty()) std::filesystem::remove(g_sqlite_file);
    if (!g_pg_dir.empty())
        std::system(
            vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "stop", g_pg_dir).c_str());
}

struct Setup {
    std::filesystem::path sqlite_file;
    std::string pg_uri;
    std::string pg_dir; // a private server, stopped at exit
};

// Fills both databases on the first call, whichever run makes it. The runs call it before their
// timed loops, so the loading is not measured.
Setup& Shared() {
    static Setup s = [] {
        Setup setup;
        setup.sqlite_file = std::filesystem::temp_directory_path() /
                            ("vesk_bench_data_" + std::to_string(::getpid()) + ".db");
        g_sqlite_file = setup.sqlite_file.string();
        // Registered while s is still being built, so at exit s is destroyed before the handler
        // runs; the handler therefore reads the globals and not s.
        std::atexit(RemoveDatabases);
        Options create;
        create.create = true;
        // Each load inserts all the rows in one statement, which has to finish within this limit.
        create.statement_timeout = std::chrono::minutes(5);
        {
            auto db = Connection::Open("sqlite:" + setup.sqlite_file.string(), create);
            db->Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, x DOUBLE, name TEXT, "
                        "kind INTEGER, label TEXT)");
            // The counter i runs from 1 to kRows. Row 1001, for example, gets x 500.5, name 'node
            // 1001', kind 0 and label 'L1'.
            db->Execute(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kRows) +
                ") INSERT INTO rows SELECT i, i * 0.5, 'node ' || i, i % 7, "
                "'L' || (i % 1000) FROM n");
        }
        // A variable that is set but empty counts as unset.
        if (const char* uri = std::getenv("VESK_TEST_PG"); uri != nullptr && *uri != '\0') {
            setup.pg_uri = uri;
        } else {
            setup.pg_dir = "/tmp/vesk-pg-bench-" + std::to_string(::getpid());
            g_pg_dir = setup.pg_dir;
            const std::string command =
                vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "start", setup.pg_dir);
            FILE* pipe = ::popen(command.c_str(), "r");
            char line[512] = {};
            // The first line the script prints is taken as the connection URI; without one there
            // is nothing to measure, and the run ends here.
            if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr) std::abort();
            ::pclose(pipe);
            setup.pg_uri = line;
            // fgets keeps the line's newline, which must not become part of the URI.
            while (!setup.pg_uri.empty() && setup.pg_uri.back() == '\n')
                setup.pg_uri.pop_back();
        }
        auto pg = Connection::Open(setup.pg_uri, create);
        // A server given by VESK_TEST_PG may still hold the table from an earlier run; a table
        // named rows there is replaced.
        pg->Execute("DROP TABLE IF EXISTS rows");
        pg->Execute("CREATE TABLE rows (id integer PRIMARY KEY, x double precision, name text, "
                    "kind integer, label text)");
        // The same values as in SQLite, since generate_series includes both ends.
        pg->Execute("INSERT INTO rows SELECT i, i * 0.5, 'node ' || i, i % 7, 'L' || (i % 1000) "
                    "FROM generate_series(1, " +
                    std::to_string(kRows) + ") AS i");
        // Done now so that the first timed query does not bear the clean-up after the load.
        // PostgreSQL refuses VACUUM inside a transaction block.
        pg->Execute("VACUUM ANALYZE rows");
        return setup;
    }();
    return s;
}

// Time per row, in nanoseconds.
void CountRows(benchmark::State& state) {
    // The library multiplies the value by the iterations, divides by the seconds and then inverts.
    // Three iterations in 1.5 s give 0.001 * 3 / 1.5 = 0.002, inverted 500 ns per row. The seconds
    // are this thread's CPU time, so work inside the PostgreSQL server is not counted.
    state.counters["ns_per_row"] = benchmark::Counter(
        static_cast<double>(kRows) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What every run does with a value, so none is optimised away.
std::size_t Use(const Value& v) {
    // The 1 added makes a zero count too.
    return v.kind == ValueKind::Text ? v.bytes.size() : static_cast<std::size_t>(v.i) + 1;
}

void ThroughRecordset(benchmark::State& state, const std::string& target) {
    Options options;
    options.statement_timeout = std::chrono::minutes(5);
    auto db = Connection::Open(target, options);
    std::size_t sum = 0, bytes = 0;
    for (auto _ : state) {
        // A new recordset each round, so the query and the building of the snapshot are timed
        // along with the reads; the connection is shared by all rounds.
        Recordset rs = Recordset::ForQuery(*db, kQuery);
        rs.Open();
        // The query names no such columns, so these digits have to be taken as positions.
        static const char* const kFields[] = {"0", "1", "2", "3", "4"};
        for (; !rs.IsEOF(); rs.MoveNext())
            for (const char* f : kFields)
                sum += Use(rs.GetFieldValue(f).value);
        bytes = rs.MemoryBytes();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / kRows;
    CountRows(state);
}

void BM_SqliteRecordset(benchmark::State& state) {
    ThroughRecordset(state, "sqlite:" + Shared().sqlite_file.string());
}

void BM_SqliteDirect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Shared().sqlite_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::size_t sum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared inside the loop, so each round pays for the statement as well as for the rows.
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += static_cast<std::size_t>(sqlite3_column_int64(st, 0));
            sum += static_cast<std::size_t>(sqlite3_column_double(st, 1));
            sum += static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
            // The pointer is not used; the call is there for the cost of fetching the text.
            sqlite3_column_text(st, 2);
            sum += static_cast<std::size_t>(sqlite3_column_int64(st, 3));
            sqlite3_column_text(st, 4);
            sum += static_cast<std::size_t>(sqlite3_column_bytes(st, 4));
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    CountRows(state);
}

void BM_PostgresRecordset(benchmark::State& state) {
    ThroughRecordset(state, Shared().pg_uri);
}

void BM_PostgresDirect(benchmark::State& state) {
    PGconn* conn = PQconnectdb(Shared().pg_uri.c_str());
    std::size_t sum = 0;
    for (auto _ : state) {
        // The last argument asks for results as text, hence the number parsing below. The call
        // returns once the whole result is in client memory.
        PGresult* r = PQexecParams(conn, kQuery, 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            sum += static_cast<std::size_t>(std::strtoll(PQgetvalue(r, row, 0), nullptr, 10));
            sum += static_cast<std::size_t>(std::strtod(PQgetvalue(r, row, 1), nullptr));
            sum += static_cast<std::size_t>(PQgetlength(r, row, 2));
            sum += static_cast<std::size_t>(std::strtoll(PQgetvalue(r, row, 3), nullptr, 10));
            sum += static_cast<std::size_t>(PQgetlength(r, row, 4));
        }
        // Each result holds a million rows until it is cleared.
        PQclear(r);
    }
    PQfinish(conn);
    benchmark::DoNotOptimize(sum);
    CountRows(state);
}

// A fixed count keeps the library from repeating million-row rounds to settle on a number of its
// own.
BENCHMARK(BM_SqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteRecordset)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgresDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgresRecordset)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vesk::data

BENCHMARK_MAIN();
