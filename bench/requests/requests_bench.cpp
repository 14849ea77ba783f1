// Reading every field of 10^5 rows of five fields through a query request (field text with the
// context looked up first) against the recordset it sits on, and finding rows by key.
#include <benchmark/benchmark.h>

#include "data/data_source_table.h"
#include "data/query_request.h"
#include "platform/data/recordset.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vesk::objectmodel {
namespace {

constexpr int kRows = 100'000;
// The column names here must match the field lists in the loops below; BM_RequestFieldText repeats
// the same query as UTF-16 text.
constexpr const char* kQuery = "SELECT id, x, name, kind, label FROM rows ORDER BY id";

std::string g_file;

void Remove() {
    if (!g_file.empty()) std::filesystem::remove(g_file);
}

std::shared_ptr<data::Connection> Database() {
    static std::shared_ptr<data::Connection> db = [] {
        g_file = (std::filesystem::temp_directory_path() /
                  ("vesk_bench_requests_" + std::to_string(::getpid()) + ".db"))
                     .string();
        // Exit work runs in reverse order of registration. The static connection pointer finishes
        // initializing after this line, so it is released before Remove deletes the file, while
        // g_file, constructed earlier, is still alive.
        std::atexit(Remove);
        data::Options create;
        create.create = true;
        std::shared_ptr<data::Connection> c = data::Connection::Open("sqlite:" + g_file, create);
        c->Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, x DOUBLE, name TEXT, "
                   "kind INTEGER, label TEXT)");
        // One statement generates ids 1 to kRows. Row 1234 gets x = 617, name 'node 1234', kind 2
        // (1234 % 7) and label 'L234'.
        c->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kRows) +
                   ") INSERT INTO rows SELECT i, i * 0.5, 'node ' || i, i % 7, "
                   "'L' || (i % 1000) FROM n");
        DataSourceEntry entry;
        entry.name = std::u16string(u"Net");
        entry.kind = kAdoWithParameters;
        entry.connection = c;
        // Requests reach this connection through the "Net::" prefix of their text, so they read
        // the same database as the plain recordset.
        DataSourceTable::Instance().Insert(u"Net", entry);
        return c;
    }();
    return db;
}

void BM_RecordsetFieldText(benchmark::State& state) {
    auto db = Database();
    auto rs = data::Recordset::ForQuery(*db, kQuery);
    const char* fields[] = {"id", "x", "name", "kind", "label"};
    for (auto _ : state) {
        // Opening inside the loop puts the cursor back on the first row, so running the query is
        // part of the measured time.
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext())
            for (const char* f : fields)
                benchmark::DoNotOptimize(rs.GetFieldText(f));
    }
    // An item is a row, not a field: each one stands for five field reads.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetFieldText)->Unit(benchmark::kMillisecond);

void BM_RequestFieldText(benchmark::State& state) {
    // Called for its side effect: "Net" must be registered before the request is opened.
    Database();
    QueryRequest request(std::u16string(u"Net::") + u"SELECT id, x, name, kind, label FROM rows "
                                                    u"ORDER BY id",
                         nullptr);
    const char16_t* fields[] = {u"id", u"x", u"name", u"kind", u"label"};
    for (auto _ : state) {
        request.Open();
        for (; !request.IsEOF(); request.MoveNext())
            for (const char16_t* f : fields)
                benchmark::DoNotOptimize(request.GetFieldText(f));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RequestFieldText)->Unit(benchmark::kMillisecond);

// Keys spread over the table: each find costs the same whatever the table's size.
void BM_RequestFindByKey(benchmark::State& state) {
    Database();
    // Declared before the request, which receives its address, so it outlives it.
    const std::vector<std::u16string> key{u"id"};
    QueryRequest request(u"Net::SELECT id, name FROM rows", &key);
    request.Open();
    int i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 100000, so the steps visit every row before repeating one.
        // After 12 steps i is 95028, and the 13th wraps to 2947. Adding 1 below maps 0..99999 onto
        // the ids 1..100000, so each search is for a key that exists.
        i = (i + 7919) % kRows;
        const std::string text = std::to_string(i + 1);
        // The text holds only ASCII digits, so widening it character by character gives valid
        // UTF-16. This conversion is inside the timed loop.
        benchmark::DoNotOptimize(request.FindByKey(std::u16string(text.begin(), text.end())));
    }
}
BENCHMARK(BM_RequestFindByKey);

} // namespace
} // namespace vesk::objectmodel

BENCHMARK_MAIN();
