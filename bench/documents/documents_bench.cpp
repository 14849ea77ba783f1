// Opening a document of N rows (half nodes, half links, three attributes each) from SQLite,
// against reading the same rows through the sqlite3 C interface and creating the same engine
// objects through the engine's C interface; refreshing it after 1% of the rows changed; the
// memory each graphic object takes.
#include <benchmark/benchmark.h>

#include "data/data_source_table.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/instance_tables.h"
#include "platform/data/connection.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vesk::documents {
namespace {

namespace fs = std::filesystem;

struct Fixture {
    std::string file;
    schema::Model model;
    schema::ObjectType* plan = nullptr;
};

std::string g_folder;

void Remove() {
    if (!g_folder.empty()) fs::remove_all(g_folder);
}

std::string Folder() {
    if (g_folder.empty()) {
        g_folder =
            (fs::temp_directory_path() / ("vesk_bench_documents_" + std::to_string(::getpid())))
                .string();
        fs::create_directories(g_folder);
        std::atexit(Remove);
        fs::current_path(g_folder);
        FOpenVesk(nullptr);
    }
    return g_folder;
}

// A database of n rows: n / 2 nodes on a line, and n / 2 links between neighbours.
std::string Database(int rows) {
    const std::string file = Folder() + "/net" + std::to_string(rows) + ".db";
    if (fs::exists(file)) return file;
    data::Options create;
    create.create = true;
    auto db = data::Connection::Open("sqlite:" + file, create);
    db->Execute("CREATE TABLE nodes (id TEXT, x REAL, y REAL, label TEXT)");
    db->Execute("CREATE TABLE links (id TEXT, origin TEXT, extremity TEXT, label TEXT)");
    const std::string half = std::to_string(rows / 2);
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + half +
                ") INSERT INTO nodes SELECT 'N' || i, (i % 100) * 10.0, (i / 100) * 10.0, "
                "'node ' || i FROM n");
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + half +
                ") INSERT INTO links SELECT 'L' || i, 'N' || i, 'N' || (i % " + half +
                " + 1), 'link ' || i FROM n");
    return file;
}

void UseSource(const std::string& file) {
    auto& table = objectmodel::DataSourceTable::Instance();
    table.Clear();
    objectmodel::DataSourceEntry entry;
    entry.name = u"Net";
    entry.kind = objectmodel::kDaoDatabase;
    entry.dao = true;
    entry.connection = data::Connection::Open("sqlite:" + file);
    table.Insert(u"Net", std::move(entry));
}

std::unique_ptr<Fixture> MakeModel() {
    auto f = std::make_unique<Fixture>();
    f->plan = f->model.AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGDocument");
    schema::GraphicType* node = f->model.AddGraphicType(
        u"Node", nullptr, u"id", u"Net::SELECT id, x, y, label FROM nodes", u"CVGNode");
    node->AddAttribute(u"CVGAttributeField#CVG_InitialXPosition#x");
    node->AddAttribute(u"CVGAttributeField#CVG_InitialYPosition#y");
    node->AddAttribute(u"CVGAttributeField#Label#label");
    node->AddUserData(u"Label", node->FindAttribute(u"Label", false));
    schema::GraphicType* link =
        f->model.AddGraphicType(u"Link", nullptr, u"id",
                                u"Net::SELECT id, origin, extremity, label FROM links", u"CVGLink");
    link->AddAttribute(u"CVGAttributeField#CVG_OriginNode#origin");
    link->AddAttribute(u"CVGAttributeField#CVG_ExtremityNode#extremity");
    link->AddAttribute(u"CVGAttributeField#Label#label");
    link->AddUserData(u"Label", link->FindAttribute(u"Label", false));
    f->model.Associate(f->plan, node);
    f->model.Associate(f->plan, link);
    return f;
}

void SetCounters(benchmark::State& state, int objects) {
    state.counters["objects"] = objects;
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OpenDocument(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    UseSource(Database(rows));
    auto f = MakeModel();
    std::size_t count = 0;
    for (auto _ : state) {
        Document& document = DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D");
        document.Open(false, false);
        count = document.ObjectCount();
        state.PauseTiming();
        document.Close(true);
        state.ResumeTiming();
    }
    SetCounters(state, static_cast<int>(count));
}

const char16_t* Text(sqlite3_stmt* s, int column) {
    const void* value = sqlite3_column_text16(s, column);
    return value != nullptr ? static_cast<const char16_t*>(value) : u"";
}

// The rows read with the sqlite3 C interface and made into engine objects through the engine's
// C interface in the current net: each link finds its ends by name. The number of objects.
int BuildWithEngine(sqlite3* db) {
    const auto text = Text;
    int count = 0;
    sqlite3_stmt* nodes = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, x, y, label FROM nodes", -1, &nodes, nullptr);
    while (sqlite3_step(nodes) == SQLITE_ROW) {
        void* node = FCreateNode(sqlite3_column_double(nodes, 1), sqlite3_column_double(nodes, 2),
                                 FObjectName, text(nodes, 0), 0);
        FSetUserData(node, u"Label", 3, text(nodes, 3));
        ++count;
    }
    sqlite3_finalize(nodes);
    sqlite3_stmt* links = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, origin, extremity, label FROM links", -1, &links, nullptr);
    while (sqlite3_step(links) == SQLITE_ROW) {
        void* origin = FGetObjectByName(F_NODE_TYPE, text(links, 1));
        void* extremity = FGetObjectByName(F_NODE_TYPE, text(links, 2));
        void* link = FCreateLink(FObjectName, text(links, 0), FOriginNode, origin, FExtremityNode,
                                 extremity, 0);
        FSetUserData(link, u"Label", 3, text(links, 3));
        ++count;
    }
    sqlite3_finalize(links);
    return count;
}

void BM_SqliteAndEngineBaseline(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database(rows).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int count = 0;
    for (auto _ : state) {
        void* net = FCreateNet(FObjectName, u"baseline", 0);
        FSetCurrentNet(net);
        count = BuildWithEngine(db);
        state.PauseTiming();
        FDeleteNet(net);
        state.ResumeTiming();
    }
    sqlite3_close(db);
    SetCounters(state, count);
}

// Only reading the rows with the sqlite3 C interface: the least any refresh that must read every
// row again can cost.
void BM_SqliteReadOnly(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database(rows).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::size_t seen = 0;
    for (auto _ : state) {
        for (const char* query : {"SELECT id, x, y, label FROM nodes",
                                  "SELECT id, origin, extremity, label FROM links"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, query, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int column = 0; column < 4; ++column)
                    seen += std::char_traits<char16_t>::length(Text(s, column));
            }
            sqlite3_finalize(s);
        }
    }
    benchmark::DoNotOptimize(seen);
    sqlite3_close(db);
    SetCounters(state, rows);
}

void BM_RefreshOnePercent(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string file = Database(rows);
    UseSource(file);
    auto f = MakeModel();
    auto db = data::Connection::Open("sqlite:" + file);
    Document& document = DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D");
    document.Open(false, false);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every hundredth node moves and changes its label.
        db->Execute("UPDATE nodes SET x = x + 1, label = 'moved " + std::to_string(++round) +
                    "' WHERE rowid % 50 = 0");
        state.ResumeTiming();
        document.Refresh(false);
    }
    SetCounters(state, static_cast<int>(document.ObjectCount()));
    document.Close(true);
}

void BM_MemoryPerObject(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    UseSource(Database(rows));
    auto f = MakeModel();
    double perObject = 0, layerPerObject = 0;
    for (auto _ : state) {
        // Heap bytes in use: the engine's records and the object layer's objects together.
        const std::size_t before = mallinfo2().uordblks;
        Document& document = DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D");
        document.Open(false, false);
        const std::size_t after = mallinfo2().uordblks;
        const double count = static_cast<double>(std::max<std::size_t>(document.ObjectCount(), 1));
        perObject = static_cast<double>(after - before) / count;
        // What the object layer adds: the same rows built again by the engine alone.
        document.Close(true);
        const std::size_t engineBefore = mallinfo2().uordblks;
        void* net = FCreateNet(FObjectName, u"alone", 0);
        FSetCurrentNet(net);
        sqlite3* db = nullptr;
        sqlite3_open_v2(Database(rows).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        BuildWithEngine(db);
        sqlite3_close(db);
        layerPerObject =
            perObject - static_cast<double>(mallinfo2().uordblks - engineBefore) / count;
        FDeleteNet(net);
    }
    state.counters["bytes_per_object"] = perObject;
    state.counters["layer_bytes_per_object"] = layerPerObject;
}

BENCHMARK(BM_OpenDocument)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteAndEngineBaseline)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOnePercent)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerObject)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::documents

BENCHMARK_MAIN();
