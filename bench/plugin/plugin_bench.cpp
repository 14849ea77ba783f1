// Storing a schema of 5*10^4 nodes and 5*10^4 links into a fresh SQLite file: through the
// plug-in's store, and as the same INSERTs through sqlite3 itself (one transaction, each
// statement prepared once). The same on PostgreSQL (VESK_TEST_PG names the server; without it
// those two are skipped) against libpq itself. Then saving the positions of 10^5 graphics.
#include <benchmark/benchmark.h>

#include "spatial/plugin/positions.h"
#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/schema_store.h"
#include "spatial/plugin/schema_tables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace vesk::plugin {
namespace {

// Fills two recordsets in memory once, then stores them by two routes per database: StoreSchema,
// and prepared INSERTs through the database's own C interface. Both routes use tables made by
// CreateSchemaTables, and the raw ones take their columns from NodeFields and LinkFields. Store
// iterations begin with fresh tables, made while the timer is paused. BM_SavePositions stores once
// and then saves repeatedly from a BenchDocument whose names carry the stored schema's id. An
// iteration handles kEach nodes and kEach links, hence the 2 * kEach in the item counts.
constexpr int kEach = 50'000;

// Named('N', 7) gives N7 and Named('N', 7, "-3") gives N7-3. BM_RawLibpqInserts also uses it with
// '$' to write parameter marks such as $1.
std::string Named(char kind, int k, const std::string& suffix = {}) {
    std::string name(1, kind);
    name += std::to_string(k);
    name += suffix;
    return name;
}

// The process id keeps two runs at the same time apart. Within one run the SQLite benchmarks share
// the path, so each removes the file when it ends. Removing a file that does not exist is not an
// error here.
std::filesystem::path FreshFile() {
    auto path = std::filesystem::temp_directory_path() /
                ("vesk_bench_plugin_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    return path;
}

// Returns an open connection to a database that has the schema tables and no rows. The create
// option lets Open make the file that FreshFile or the caller has just removed.
std::unique_ptr<data::Connection> OpenFresh(const std::filesystem::path& path) {
    data::Options options;
    options.create = true;
    options.statement_timeout = std::chrono::minutes(5);
    auto db = data::Connection::Open("sqlite:" + path.string(), options);
    CreateSchemaTables(*db);
    return db;
}

struct Records {
    data::MemoryRecordset nodes, links;
    // The columns are created first, since the loop sets values by column name.
    Records() {
        CreateNodesRecordset(nodes);
        CreateLinksRecordset(links);
        for (int k = 0; k < kEach; ++k) {
            nodes.AddNew();
            nodes.SetText("EXTERNAL_ID", Named('N', k));
            nodes.SetText("OBJECT_CLASS_NAME", "Junction");
            nodes.SetInt("OBJECT_OID", k);
            nodes.SetReal("X_GEO", k * 0.5);
            nodes.SetReal("Y_GEO", k * 0.25);
            links.AddNew();
            links.SetText("EXTERNAL_ID", Named('L', k));
            links.SetText("OBJECT_CLASS_NAME", "Pipe");
            links.SetInt("OBJECT_OID", k);
            links.SetText("FROM_EID", Named('N', k));
            // The links form a ring: L0 runs from N0 to N1, and the modulo brings L49999 back from
            // N49999 to N0, so no link names a node that is not stored.
            links.SetText("TO_EID", Named('N', (k + 1) % kEach));
            links.SetText("LIST_POINTS", "0;");
        }
    }
};

// Built at the first call, which the benchmarks make before their loops, so filling the recordsets
// is not timed. The recordsets are shared and keep a cursor, so a reader has to start with
// MoveFirst, as Insert does.
Records& Shared() {
    static Records records;
    return records;
}

void BM_StoreSchema(benchmark::State& state) {
    Records& r = Shared();
    const auto path = FreshFile();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's connection ended with its loop body, so the file is closed by
        // the time it is removed.
        std::filesystem::remove(path);
        auto db = OpenFresh(path);
        state.ResumeTiming();
        StoreResult result = StoreSchema(db.get(), &r.nodes, &r.links, {"Water", "Bench", "", ""},
                                         -1, [](const std::string&) {});
        // A store that fails early would look fast, so it is reported as an error instead of a
        // time.
        if (!result.stored) state.SkipWithError("not stored");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 2 * kEach);
}
BENCHMARK(BM_StoreSchema)->Unit(benchmark::kMillisecond);

// The same rows as the store writes them, bound column by column.
void Insert(sqlite3_stmt* stmt, data::MemoryRecordset& records,
            const std::array<RecordField, kRecordFieldCount>& fields) {
    for (records.MoveFirst(); !records.IsEOF(); records.MoveNext()) {
        // The first parameter is SCHEMA_ID. The caller has just inserted a single KVR_SCHEMA row
        // into a fresh file, and the nodes and links are tied to it by this fixed 1; the
        // PostgreSQL version reads the id back instead.
        sqlite3_bind_int(stmt, 1, 1);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // Values are read by position, so the recordset's columns must stand in the same order
            // as the fields that InsertSql listed. Text is bound with SQLITE_STATIC, which makes
            // no copy; that holds because the cursor moves on only after the step.
            const data::OwnedValue* v = records.Get(k);
            // SQLite counts parameters from 1 and the first is the schema id, so field 0 goes to
            // parameter 2.
            const int at = static_cast<int>(k) + 2;
            if (v->kind == data::ValueKind::Int)
                sqlite3_bind_int64(stmt, at, v->i);
            else if (v->kind == data::ValueKind::Real)
                sqlite3_bind_double(stmt, at, v->r);
            else if (v->kind == data::ValueKind::Text)
                sqlite3_bind_text(stmt, at, v->bytes.data(), static_cast<int>(v->bytes.size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt, at);
        }
        sqlite3_step(stmt);
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, but the next row overwrites them all, with nulls where it has no value.
        sqlite3_reset(stmt);
    }
}

// For a table T with fields A and B this gives INSERT INTO T (SCHEMA_ID, A, B) VALUES (?, ?, ?).
// The marks start with one for SCHEMA_ID, so their number is the field count plus one.
std::string InsertSql(const char* table, const std::array<RecordField, kRecordFieldCount>& f) {
    std::string sql = std::string("INSERT INTO ") + table + " (SCHEMA_ID", marks = "?";
    for (const RecordField& field : f) {
        sql += ", " + std::string(field.name);
        marks += ", ?";
    }
    return sql + ") VALUES (" + marks + ")";
}

void BM_RawSqliteInserts(benchmark::State& state) {
    Records& r = Shared();
    const auto path = FreshFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        // The returned connection is dropped at once: it is needed just to create the tables, and
        // the file is then opened again through sqlite3.
        OpenFresh(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        state.ResumeTiming();
        // Without an explicit transaction SQLite would commit after each INSERT, and the commits
        // would dominate the time.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME) VALUES ('Water', "
                     "'Bench')",
                     nullptr, nullptr, nullptr);
        for (auto [table, fields, records] : {std::tuple{"KVR_NODES", &NodeFields(), &r.nodes},
                                              std::tuple{"KVR_LINKS", &LinkFields(), &r.links}}) {
            sqlite3_stmt* stmt = nullptr;
            const std::string sql = InsertSql(table, *fields);
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
            Insert(stmt, *records, *fields);
            // sqlite3_close refuses a connection that still has prepared statements, so the
            // statement is finalized inside the loop.
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        // The timer has to run again before the body ends, because the next iteration starts by
        // pausing it.
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 2 * kEach);
}
BENCHMARK(BM_RawSqliteInserts)->Unit(benchmark::kMillisecond);

// PostgreSQL: the tables made afresh in a schema of the benchmark's own.
const char* PgUri() {
    const char* uri = std::getenv("VESK_TEST_PG");
    // An empty variable counts as unset, so callers need to test for null alone.
    return uri != nullptr && *uri != '\0' ? uri : nullptr;
}

// Three statements in one string, which PQexec accepts in a single call. BM_StoreSchemaPostgres
// runs the same three one at a time through Execute.
constexpr const char* kPgFresh = "DROP SCHEMA IF EXISTS vesk_bench_plugin CASCADE; CREATE SCHEMA "
                                 "vesk_bench_plugin; SET search_path TO vesk_bench_plugin";

void BM_StoreSchemaPostgres(benchmark::State& state) {
    if (PgUri() == nullptr) return state.SkipWithError("VESK_TEST_PG is not set");
    Records& r = Shared();
    data::Options options;
    options.statement_timeout = std::chrono::minutes(5);
    auto db = data::Connection::Open(PgUri(), options);
    for (auto _ : state) {
        state.PauseTiming();
        // The search path belongs to the connection, so the tables made next and the rows stored
        // by StoreSchema on this same connection both land in the benchmark's schema.
        for (const char* sql :
             {"DROP SCHEMA IF EXISTS vesk_bench_plugin CASCADE", "CREATE SCHEMA vesk_bench_plugin",
              "SET search_path TO vesk_bench_plugin"})
            db->Execute(sql);
        CreateSchemaTables(*db);
        state.ResumeTiming();
        StoreResult result = StoreSchema(db.get(), &r.nodes, &r.links, {"Water", "Bench", "", ""},
                                         -1, [](const std::string&) {});
        if (!result.stored) state.SkipWithError("not stored");
    }
    // Leaves the server without the benchmark's schema; CASCADE takes the tables with it.
    db->Execute("DROP SCHEMA IF EXISTS vesk_bench_plugin CASCADE");
    state.SetItemsProcessed(state.iterations() * 2 * kEach);
}
BENCHMARK(BM_StoreSchemaPostgres)->Unit(benchmark::kMillisecond);

// The same rows through libpq: one transaction, each statement prepared once, values as text.
void BM_RawLibpqInserts(benchmark::State& state) {
    if (PgUri() == nullptr) return state.SkipWithError("VESK_TEST_PG is not set");
    Records& r = Shared();
    PGconn* conn = PQconnectdb(PgUri());
    // PQexec returns a result that the caller has to free, even for commands without rows.
    auto run = [conn](const char* sql) { PQclear(PQexec(conn, sql)); };
    for (auto _ : state) {
        state.PauseTiming();
        run(kPgFresh);
        {
            // The tables come from the plug-in's own definitions, through a second connection that
            // closes with this block. It sets the search path again because the one set on conn
            // does not apply to it.
            auto db = data::Connection::Open(PgUri());
            db->Execute("SET search_path TO vesk_bench_plugin");
            CreateSchemaTables(*db);
        }
        state.ResumeTiming();
        run("BEGIN");
        PGresult* made = PQexec(conn, "INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME) "
                                      "VALUES ('Water', 'Bench') RETURNING SCHEMA_ID");
        // The id is copied into a string before PQclear frees the result it points into.
        const std::string id = PQgetvalue(made, 0, 0);
        PQclear(made);
        int n = 0;
        for (auto [table, fields, records] : {std::tuple{"KVR_NODES", &NodeFields(), &r.nodes},
                                              std::tuple{"KVR_LINKS", &LinkFields(), &r.links}}) {
            std::string sql = InsertSql(table, *fields);
            int number = 0;
            // Turns the marks of InsertSql into libpq's numbered ones: (?, ?, ?) becomes ($1, $2,
            // $3). The search goes on from the place just replaced, and the new text holds no
            // question mark, so the loop ends.
            for (std::size_t at = sql.find('?'); at != std::string::npos; at = sql.find('?', at))
                sql.replace(at, 1, Named('$', ++number));
            std::string name = "insert";
            name += std::to_string(n++);
            PQclear(PQprepare(conn, name.c_str(), sql.c_str(), 0, nullptr));
            // The strings own the text and the second vector points into them. Index 0 is the
            // schema id, the same for all rows, so field k sits at k + 1.
            std::vector<std::string> texts(fields->size() + 1);
            std::vector<const char*> values(fields->size() + 1);
            texts[0] = id;
            for (records->MoveFirst(); !records->IsEOF(); records->MoveNext()) {
                values[0] = texts[0].c_str();
                for (std::size_t k = 0; k < fields->size(); ++k) {
                    const data::OwnedValue* v = records->Get(k);
                    std::string& t = texts[k + 1];
                    if (v->kind == data::ValueKind::Int) {
                        t = std::to_string(v->i);
                    } else if (v->kind == data::ValueKind::Real) {
                        char buffer[32];
                        // Seventeen significant digits are enough for a double to be read back
                        // unchanged. The longest such text has 24 characters, which fits the
                        // buffer.
                        std::snprintf(buffer, sizeof buffer, "%.17g", v->r);
                        t = buffer;
                    } else if (v->kind == data::ValueKind::Text) {
                        t.assign(v->bytes.data(), v->bytes.size());
                    }
                    // The pointer is taken after the string is assigned, because an assignment may
                    // move its buffer. A null pointer sends SQL NULL, so text left over from an
                    // earlier row is not sent.
                    values[k + 1] = v->kind == data::ValueKind::Null ? nullptr : t.c_str();
                }
                // With no formats given, libpq takes the parameters as text, and without lengths
                // it reads them up to their terminating zero.
                PQclear(PQexecPrepared(conn, name.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0));
            }
        }
        run("COMMIT");
    }
    run("DROP SCHEMA IF EXISTS vesk_bench_plugin CASCADE");
    PQfinish(conn);
    state.SetItemsProcessed(state.iterations() * 2 * kEach);
}
BENCHMARK(BM_RawLibpqInserts)->Unit(benchmark::kMillisecond);

// A document whose every node and link graphic is drawn, by name.
class BenchDocument final : public SchemaDocument {
  public:
    // For id 3 and k of 2, node N2-3 lies at (3, 5) and link L2-3 has the vertices (2, 2) and (3,
    // 8). The third member of a node's place is left empty.
    explicit BenchDocument(int id) : id_(std::to_string(id)) {
        for (int k = 0; k < kEach; ++k) {
            places_[Named('N', k, "-" + id_)] = {k * 1.5, k * 2.5, std::nullopt};
            vertices_[Named('L', k, "-" + id_)] = {{k * 1.0, 2.0}, {3.0, k * 4.0}};
        }
    }
    // ID_SCHEMA is the one attribute this document has; it returns the id that the graphics' names
    // end in.
    std::optional<std::string> Attribute(std::string_view name) const override {
        if (name == "ID_SCHEMA") return id_;
        return std::nullopt;
    }
    // Both lists are empty, so a graphic can be reached just by asking Node or LinkVertices for
    // its name.
    std::vector<std::string> NodeNames() const override { return {}; }
    std::vector<std::string> LinkNames() const override { return {}; }
    std::optional<std::string> UserData(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    void SetUserData(std::string_view, std::string_view, std::string) override {}
    std::optional<NodePlace> Node(std::string_view name) const override {
        // The maps are keyed by std::string, so the view is copied for the lookup. An unknown name
        // gives an empty result.
        auto it = places_.find(std::string(name));
        if (it == places_.end()) return std::nullopt;
        return it->second;
    }
    void MoveNode(std::string_view, double, double) override {}
    void SetNodeRotation(std::string_view, double) override {}
    std::optional<std::vector<Vertex>> LinkVertices(std::string_view name) const override {
        auto it = vertices_.find(std::string(name));
        if (it == vertices_.end()) return std::nullopt;
        return it->second;
    }
    void AddLinkVertices(std::string_view, const std::vector<Vertex>&) override {}
    ViewScalings Scalings() const override { return {}; }
    void SetScalings(const ViewScalings&) override {}

  private:
    std::string id_;
    std::unordered_map<std::string, NodePlace> places_;
    std::unordered_map<std::string, std::vector<Vertex>> vertices_;
};

void BM_SavePositions(benchmark::State& state) {
    Records& r = Shared();
    const auto path = FreshFile();
    auto db = OpenFresh(path);
    StoreResult stored = StoreSchema(db.get(), &r.nodes, &r.links, {"Water", "Bench", "", ""}, -1,
                                     [](const std::string&) {});
    // Made after the store, because the names must end in the id that the store returned.
    BenchDocument doc(stored.schema_id);
    for (auto _ : state) {
        // Nothing is put back between iterations: the same positions are saved again for the same
        // schema.
        SaveResult saved = SavePositions(*db, doc, [](const std::string&) {});
        if (!saved.saved) state.SkipWithError("not saved");
    }
    // The connection is closed before its file is removed.
    db.reset();
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 2 * kEach);
}
BENCHMARK(BM_SavePositions)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::plugin
BENCHMARK_MAIN();
