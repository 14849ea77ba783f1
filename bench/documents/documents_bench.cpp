// Opening a document of N rows (half nodes, half links, three attributes each) from SQLite and
// from PostgreSQL, against reading the same rows through the back end's own C interface
// (sqlite3, libpq) and creating the same engine objects, with the user data the document's user
// finds on them, through the engine's C interface, in a net shown in a space as the document's
// is;
// refreshing it after 1% of the rows changed; the memory each graphic object takes.
//
// Both sides of the open ratio are timed alike: each phase runs in a process of its own, forked
// before the engine was ever opened, and is timed either on its first run in that process (cold)
// or on its second, after a first run was undone (warm). Three rounds take turns, and each phase
// keeps its fastest. The PostgreSQL runs use VESK_TEST_PG when set, else a private server.
//
// The engine's call journal is off, as a document's user has it (the session switches it off);
// VESK_BENCH_JOURNAL=1 runs every benchmark here with it on.
//
// To profile one side alone, VESK_BENCH_PHASE names it ("open" or "baseline", then ":warm" or
// ":cold"; warm when left out): only that phase runs, once, and reports its minor page faults
// too. VESK_PERF_CONTROL, "CTL,ACK", names the two fifos of
// `perf record --control=fifo:CTL,ACK -D -1`: the timed step alone is recorded. Under callgrind
// with --collect-atstart=no, only timed steps are counted.
#include <benchmark/benchmark.h>

#include "bench_child.h"
#include "cpu_time.h"

#include "data/data_source_table.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/instance_tables.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "session/session.h"
#include "shell_word.h"
#include "vesk/vesk.h"

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace vesk::documents {
namespace {

namespace fs = std::filesystem;

struct Fixture {
    std::string file;
    schema::Model model;
    schema::ObjectType* plan = nullptr;
};

std::string g_folder;
std::string g_pgDir; // a private server, stopped at exit
std::string g_pgUri;

void Remove() {
    if (!g_pgDir.empty())
        std::system(vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "stop", g_pgDir).c_str());
    if (!g_folder.empty()) fs::remove_all(g_folder);
}

// The scratch folder, made current; the engine is not opened here, so that the processes
// forked for the open phases start without it.
std::string Folder() {
    if (g_folder.empty()) {
        g_folder =
            (fs::temp_directory_path() / ("vesk_bench_documents_" + std::to_string(::getpid())))
                .string();
        fs::create_directories(g_folder);
        std::atexit(Remove);
        fs::current_path(g_folder);
    }
    return g_folder;
}

bool g_engineOpen = false;

// A document's user has the call journal off (the session switches it off after opening the
// engine): every benchmark here runs so unless VESK_BENCH_JOURNAL=1 asks for it on.
void SetJournalAsUsers() {
    const char* journal = std::getenv("VESK_BENCH_JOURNAL");
    FSetVeskDefault(FLogRecording, journal != nullptr && *journal == '1' ? 1 : 0, 0);
}

void OpenEngine() {
    Folder();
    if (!g_engineOpen && FOpenVesk(nullptr) > 0) SetJournalAsUsers();
    g_engineOpen = true;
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

// The server's URI, its server started first when no VESK_TEST_PG names one; empty when none
// could be had.
std::string PostgresServer() {
    if (!g_pgUri.empty()) return g_pgUri;
    if (const char* uri = std::getenv("VESK_TEST_PG"); uri != nullptr && *uri != '\0')
        return g_pgUri = uri;
    Folder();
    g_pgDir = "/tmp/vesk-pg-docs-" + std::to_string(::getpid());
    FILE* pipe = ::popen(
        vesk::testing::PgServerCommand(VESK_PG_SERVER_SCRIPT, "start", g_pgDir).c_str(), "r");
    char line[512] = {};
    if (pipe == nullptr) return {};
    if (std::fgets(line, sizeof line, pipe) == nullptr) line[0] = 0;
    ::pclose(pipe);
    g_pgUri = line;
    while (!g_pgUri.empty() && g_pgUri.back() == '\n')
        g_pgUri.pop_back();
    return g_pgUri;
}

// The same rows as Database's in a PostgreSQL database of their own; its URI.
std::string PostgresDatabase(int rows) {
    const std::string server = PostgresServer();
    const std::size_t slash = server.find(":///");
    const std::size_t query = server.find('?');
    if (server.empty() || slash == std::string::npos) return {};
    const std::string name = "net" + std::to_string(rows);
    const std::string uri = server.substr(0, slash + 4) + name +
                            (query != std::string::npos ? server.substr(query) : std::string());
    data::Options options;
    options.statement_timeout = std::chrono::minutes(5);
    auto admin = data::Connection::Open(server, options);
    admin->Execute("DROP DATABASE IF EXISTS " + name);
    admin->Execute("CREATE DATABASE " + name);
    auto db = data::Connection::Open(uri, options);
    const std::string half = std::to_string(rows / 2);
    db->Execute("CREATE TABLE nodes (id text, x double precision, y double precision, label text)");
    db->Execute("CREATE TABLE links (id text, origin text, extremity text, label text)");
    db->Execute("INSERT INTO nodes SELECT 'N' || i, (i % 100) * 10.0, (i / 100) * 10.0, "
                "'node ' || i FROM generate_series(1, " +
                half + ") AS i");
    db->Execute("INSERT INTO links SELECT 'L' || i, 'N' || i, 'N' || (i % " + half +
                " + 1), 'link ' || i FROM generate_series(1, " + half + ") AS i");
    db->Execute("VACUUM ANALYZE nodes");
    db->Execute("VACUUM ANALYZE links");
    return uri;
}

void UseSource(const std::string& target) {
    auto& table = objectmodel::DataSourceTable::Instance();
    table.Clear();
    objectmodel::DataSourceEntry entry;
    entry.name.append(u"Net", 3);
    entry.kind = objectmodel::kDaoDatabase;
    entry.dao = true;
    entry.connection = data::Connection::Open(target);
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

const char16_t* Text(sqlite3_stmt* s, int column) {
    const void* value = sqlite3_column_text16(s, column);
    return value != nullptr ? static_cast<const char16_t*>(value) : u"";
}

// A node as the document's user gets it: placed, with the data position the layout commands and
// the user's own code read (as two user data) and the label.
void MakeNode(double x, double y, const char16_t* id, const char16_t* label) {
    void* node = FCreateNode(x, y, FObjectName, id, 0);
    FSetUserData(node, u"CVG_XPOS", 2, x);
    FSetUserData(node, u"CVG_YPOS", 2, y);
    FSetUserData(node, u"Label", 3, label);
}

void MakeLink(const char16_t* id, const char16_t* origin, const char16_t* extremity,
              const char16_t* label) {
    void* link = FCreateLink(FObjectName, id, FOriginNode, FGetObjectByName(F_NODE_TYPE, origin),
                             FExtremityNode, FGetObjectByName(F_NODE_TYPE, extremity), 0);
    FSetUserData(link, u"Label", 3, label);
}

// The rows read with the sqlite3 C interface and made into engine objects through the engine's
// C interface in the current net: each link finds its ends by name. The number of objects.
int BuildWithEngine(sqlite3* db) {
    int count = 0;
    sqlite3_stmt* nodes = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, x, y, label FROM nodes", -1, &nodes, nullptr);
    while (sqlite3_step(nodes) == SQLITE_ROW) {
        MakeNode(sqlite3_column_double(nodes, 1), sqlite3_column_double(nodes, 2), Text(nodes, 0),
                 Text(nodes, 3));
        ++count;
    }
    sqlite3_finalize(nodes);
    sqlite3_stmt* links = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, origin, extremity, label FROM links", -1, &links, nullptr);
    while (sqlite3_step(links) == SQLITE_ROW) {
        MakeLink(Text(links, 0), Text(links, 1), Text(links, 2), Text(links, 3));
        ++count;
    }
    sqlite3_finalize(links);
    return count;
}

// The same with libpq: the rows come as UTF-8 text, widened as the engine takes them.
int BuildWithEngine(PGconn* db) {
    int count = 0;
    PGresult* nodes = PQexec(db, "SELECT id, x, y, label FROM nodes");
    for (int row = 0, n = PQntuples(nodes); row < n; ++row, ++count)
        MakeNode(std::strtod(PQgetvalue(nodes, row, 1), nullptr),
                 std::strtod(PQgetvalue(nodes, row, 2), nullptr),
                 text::FromUtf8(PQgetvalue(nodes, row, 0)).c_str(),
                 text::FromUtf8(PQgetvalue(nodes, row, 3)).c_str());
    PQclear(nodes);
    PGresult* links = PQexec(db, "SELECT id, origin, extremity, label FROM links");
    for (int row = 0, n = PQntuples(links); row < n; ++row, ++count)
        MakeLink(text::FromUtf8(PQgetvalue(links, row, 0)).c_str(),
                 text::FromUtf8(PQgetvalue(links, row, 1)).c_str(),
                 text::FromUtf8(PQgetvalue(links, row, 2)).c_str(),
                 text::FromUtf8(PQgetvalue(links, row, 3)).c_str());
    PQclear(links);
    return count;
}

// libpq's URI form of a connection target.
std::string LibpqUri(const std::string& target) {
    return target.starts_with("postgresql:") ? target : "postgresql:" + target.substr(9);
}

// What the forked phases read: set before each fork.
struct PhaseSetup {
    std::string target; // "sqlite:FILE" or a PostgreSQL URI
    bool postgres = false;
    bool open = false; // the document's open, else the baseline
    bool warm = false;
};
PhaseSetup g_phase;

struct PhaseResult {
    double cpuNs = 0, wallNs = 0;
    long objects = 0;
    long faults = 0; // minor page faults in the timed step
    bool ok = false;
};

// Tells a perf run started with --control to record ("enable") or stop ("disable"), waiting
// for its answer; nothing when no VESK_PERF_CONTROL names the fifos.
void PerfControl(const char* command) {
    const char* names = std::getenv("VESK_PERF_CONTROL");
    if (names == nullptr || std::strchr(names, ',') == nullptr) return;
    const std::string control(names, std::strchr(names, ','));
    const int ctl = ::open(control.c_str(), O_WRONLY);
    const int ack = ::open(std::strchr(names, ',') + 1, O_RDONLY);
    if (ctl >= 0) {
        const std::string line = std::string(command) + "\n";
        if (::write(ctl, line.data(), line.size()) > 0 && ack >= 0) {
            char answer[8];
            [[maybe_unused]] const ssize_t n = ::read(ack, answer, sizeof answer);
        }
    }
    if (ctl >= 0) ::close(ctl);
    if (ack >= 0) ::close(ack);
}

long MinorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One phase in the present (fresh) process: the engine opened, the rows' source connected and
// the model made first, none of it timed.
PhaseResult RunPhase(long) {
    PhaseResult r;
    if (FOpenVesk(nullptr) < 0) return r;
    SetJournalAsUsers();
    const auto time = [&](auto&& step) {
        const auto wall = std::chrono::steady_clock::now();
        PerfControl("enable");
        const long faults = MinorFaults();
        CALLGRIND_TOGGLE_COLLECT;
        const double cpu = bench::ProcessCpuNs();
        r.objects = step();
        r.cpuNs = bench::ProcessCpuNs() - cpu;
        CALLGRIND_TOGGLE_COLLECT;
        r.faults = MinorFaults() - faults;
        PerfControl("disable");
        r.wallNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall)
                       .count();
    };
    if (g_phase.open) {
        UseSource(g_phase.target);
        auto f = MakeModel();
        const auto open = [&] {
            Document& document = DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D");
            document.Open(false, false);
            return static_cast<long>(document.ObjectCount());
        };
        if (g_phase.warm) {
            open();
            DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D").Close(true);
        }
        time(open);
    } else {
        sqlite3* lite = nullptr;
        PGconn* pg = nullptr;
        if (g_phase.postgres)
            pg = PQconnectdb(LibpqUri(g_phase.target).c_str());
        else
            sqlite3_open_v2(g_phase.target.substr(7).c_str(), &lite, SQLITE_OPEN_READONLY, nullptr);
        // As the document does, the net is shown in a space (without a window) before its
        // objects are made, so that each object has a graphic there too.
        void* space = nullptr;
        const auto build = [&] {
            void* net = FCreateNet(FObjectName, u"baseline", 0);
            FSetCurrentNet(net);
            space = FCreateSpace(0.0, 800.0, 0.0, 600.0, FObjectName, u"view", 0);
            FAssociateNetWithSpace(net, space);
            return static_cast<long>(pg != nullptr ? BuildWithEngine(pg) : BuildWithEngine(lite));
        };
        if (g_phase.warm) {
            build();
            FDeleteSpace(space);
            FDeleteNet(FGetCurrentNet());
        }
        time(build);
        if (lite != nullptr) sqlite3_close(lite);
        if (pg != nullptr) PQfinish(pg);
    }
    r.ok = r.objects > 0 && FErrorCode == 0;
    return r;
}

constexpr int kRounds = 3;

// range(0): rows; range(1): 0 for SQLite, 1 for PostgreSQL. Open and baseline, cold and warm,
// each in fresh processes taking turns; the fastest of the rounds of each.
void BM_OpenAgainstBaseline(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    g_phase.postgres = state.range(1) == 1;
    g_phase.target = g_phase.postgres ? PostgresDatabase(rows) : "sqlite:" + Database(rows);
    if (g_phase.target.empty()) {
        state.SkipWithError("no PostgreSQL server could be started");
        return;
    }
    if (const char* only = std::getenv("VESK_BENCH_PHASE"); only != nullptr && *only != '\0') {
        const std::string_view phase(only);
        g_phase.open = phase.starts_with("open");
        g_phase.warm = !phase.ends_with(":cold");
        PhaseResult r;
        for (auto _ : state)
            r = bench::InChild(RunPhase, rows);
        if (!r.ok) {
            state.SkipWithError("the phase failed");
            return;
        }
        state.counters["cpu_ns_per_object"] = r.cpuNs / static_cast<double>(r.objects);
        state.counters["objects"] = static_cast<double>(r.objects);
        state.counters["faults"] = static_cast<double>(r.faults);
        return;
    }
    PhaseResult best[2][2]; // [warm][open]
    bool ok = true;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
            for (int warm = 0; warm < 2; ++warm)
                for (int open = 0; open < 2; ++open) {
                    // Odd rounds start with the baseline, so neither side always goes first.
                    g_phase.warm = warm == 1;
                    g_phase.open = (open == 1) != (round % 2 == 1);
                    const PhaseResult r = bench::InChild(RunPhase, rows);
                    ok = ok && r.ok;
                    PhaseResult& b = best[warm][g_phase.open ? 1 : 0];
                    if (!b.ok || r.cpuNs < b.cpuNs) b = r;
                }
    if (!ok || best[0][1].objects != best[0][0].objects) {
        state.SkipWithError("a phase failed or the two sides made different numbers of objects");
        return;
    }
    const double objects = static_cast<double>(best[0][0].objects);
    const char* warmth[] = {"cold", "warm"};
    for (int warm = 0; warm < 2; ++warm) {
        const std::string w = warmth[warm];
        state.counters[w + "_open_cpu_ns_per_object"] = best[warm][1].cpuNs / objects;
        state.counters[w + "_baseline_cpu_ns_per_object"] = best[warm][0].cpuNs / objects;
        state.counters[w + "_open_to_baseline"] = best[warm][1].cpuNs / best[warm][0].cpuNs;
        state.counters[w + "_wall_open_to_baseline"] = best[warm][1].wallNs / best[warm][0].wallNs;
    }
    state.counters["objects"] = objects;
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
    OpenEngine();
    UseSource("sqlite:" + file);
    auto f = MakeModel();
    auto db = data::Connection::Open("sqlite:" + file);
    DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D").Open(false, false);
    // The warm open beside it, measured alike (this process's CPU time, the fastest of three).
    double open = 0;
    for (int i = 0; i < 3; ++i) {
        DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D").Close(true);
        const double start = bench::ProcessCpuNs();
        DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D").Open(false, false);
        const double took = bench::ProcessCpuNs() - start;
        if (open == 0 || took < open) open = took;
    }
    Document& document = DocumentTable::Instance().GetOrCreate(f->model, *f->plan, u"D");
    int round = 0;
    double refresh = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every hundredth node moves and changes its label.
        db->Execute("UPDATE nodes SET x = x + 1, label = 'moved " + std::to_string(++round) +
                    "' WHERE rowid % 50 = 0");
        state.ResumeTiming();
        const double start = bench::ProcessCpuNs();
        document.Refresh(false);
        refresh += bench::ProcessCpuNs() - start;
    }
    SetCounters(state, static_cast<int>(document.ObjectCount()));
    state.counters["refresh_to_warm_open"] =
        refresh / static_cast<double>(state.iterations()) / open;
    document.Close(true);
}

void BM_MemoryPerObject(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    OpenEngine();
    UseSource("sqlite:" + Database(rows));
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

// First, while no engine is open in this process: the open phases fork from it.
BENCHMARK(BM_OpenAgainstBaseline)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"rows", "postgres"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOnePercent)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerObject)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::documents

BENCHMARK_MAIN();
