// Generated documents over generated water networks written as GeoPackages (in a temporary
// folder, made once per run), with the component's defaults (build mode 1, subtypes on):
// - the rows of a document from a trace of the whole network (about 10^4 and 10^5 elements),
//   beside the same feature reads with OGR alone and the same INSERTs through sqlite3;
// - a refresh of such a document after 1% of its features were deleted, beside its full build.
// On a busy machine compare runs interleaved:
//   bench_docgen --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "generator.h"
#include "schema.h"

#include "platform/gis/application.h"
#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "water_network.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_set>

namespace vesk::spatial::docgen {
namespace {

// Stays empty until Dir() makes the folder, which is how RemoveFiles knows whether there is
// anything to delete.
std::filesystem::path g_dir;

// Runs at exit. The handler is registered after g_dir was constructed, so it runs before g_dir is
// destroyed and can still read the path.
void RemoveFiles() {
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
}

// Makes the folder on the first call and returns the same path afterwards, so the exit handler is
// registered once. The process id in the name keeps simultaneous runs apart.
std::filesystem::path Dir() {
    if (g_dir.empty()) {
        g_dir = std::filesystem::temp_directory_path() /
                ("vesk_bench_docgen_" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveFiles);
    }
    return g_dir;
}

// About 2.5 elements per junction feature.
int JunctionsFor(int elements) {
    // Multiplies before dividing, since the arithmetic is in integers: 10,000 elements give 20,000
    // / 5 = 4,000 junctions, and 100,000 give 40,000.
    return elements * 2 / 5;
}

// Builds and writes the network on the first request for a size, then answers from the map. The
// returned reference stays valid because a std::map does not move its entries when others are
// added.
const std::string& Network(int junctions) {
    static std::map<int, std::string> files;
    auto it = files.find(junctions);
    if (it != files.end()) return it->second;
    std::filesystem::path file = Dir() / ("water_" + std::to_string(junctions) + ".gpkg");
    samples::WriteGeoPackage(*samples::BuildWaterNetwork({junctions, 7}), file);
    return files[junctions] = file.string();
}

// Keeps connections by name in memory. An unknown name gives null, a second Add under the same
// name replaces the first, and the integer passed to Add is ignored.
class Sources final : public DataSources {
  public:
    bool Exists(std::u16string_view n) override { return map_.contains(std::u16string(n)); }
    std::shared_ptr<data::Connection> Connection(std::u16string_view n) override {
        auto it = map_.find(std::u16string(n));
        return it == map_.end() ? nullptr : it->second;
    }
    void Add(std::u16string_view n, std::int32_t, std::shared_ptr<data::Connection> c) override {
        map_[std::u16string(n)] = std::move(c);
    }

  private:
    std::map<std::u16string, std::shared_ptr<data::Connection>> map_;
};

// A map application over a copy of the network's file, traced whole, and a generator with its
// database in a folder of its own.
struct Setup {
    // The order matters: the file is copied before the application opens it, and the trace runs
    // before any benchmark asks for the last result.
    explicit Setup(int elements, const std::string& tag) {
        // The library runs a benchmark more than once: each run starts afresh.
        folder = Dir() / (tag + std::to_string(elements));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        file = folder / "water.gpkg";
        // Works on a copy because BM_Refresh deletes features, while the file from Network() is
        // shared by later set-ups of the same size.
        std::filesystem::copy_file(Network(JunctionsFor(elements)), file,
                                   std::filesystem::copy_options::overwrite_existing);
        app = std::make_unique<gis::Application>(gis::ogr::Open(file.string()));
        auto* ext = dynamic_cast<gis::TraceExtension*>(app->FindExtension(gis::kTraceExtensionId));
        const gis::TraceResult& r = ext->Trace(1, {});
        traced = r.junctions->size() + r.edges->size();
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before ReadSessionSettings is given its path.
        std::ofstream(folder / "session.ini") << "[SCHEMATIC_WORKSPACE]\n";
        Host h;
        // The host gets bare pointers to members of this Setup, so both must outlive the
        // generator; the order of the members below sees to that.
        h.application = app.get();
        h.data_sources = &sources;
        h.session_open = [] { return true; };
        generator = std::make_unique<Generator>(h);
        generator->Initialize(
            ReadSessionSettings(text::FromUtf8((folder / "session.ini").string())));
    }
    // The name is "doc " and the number, so the caller must pass a new number for a new document.
    // BM_Refresh relies on this form: its handle answers "doc 1".
    std::int32_t NewDocument(int n) {
        return generator->PrepareRecord(u"doc " + text::FromUtf8(std::to_string(n))).id;
    }
    void Empty(std::int32_t id) { generator->DeleteDocumentObjects(id); }

    // Declared first, so it exists before the application and the generator and outlasts them. The
    // benchmarks read its recorded calls to notice a message that was shown.
    win::ScriptedUi ui;
    std::filesystem::path folder, file;
    std::unique_ptr<gis::Application> app;
    std::size_t traced = 0;
    Sources sources;
    // Declared last, so it is destroyed first, while the application and the sources it was given
    // still exist.
    std::unique_ptr<Generator> generator;
};

void BM_TraceRows(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)), "gen");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating the document record and emptying it afterwards are kept off the clock; the time
        // is that of filling the document alone.
        const std::int32_t id = s.NewDocument(++n);
        state.ResumeTiming();
        s.generator->PopulateDocumentFromLastTraceTask(id);
        state.PauseTiming();
        s.Empty(id);
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(s.traced);
    // This path expects no message at all, so the first one shown is reported as the reason for
    // the failure.
    if (!s.ui.Calls().empty()) state.SkipWithError(text::ToUtf8(s.ui.Calls()[0].text).c_str());
}

// The same rows by hand: the network's elements, the features whose subtype is wanted read
// with OGR, the rows inserted through one prepared sqlite3 statement per table in one
// transaction.
void BM_TraceRowsPlain(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)), "plain");
    GDALAllRegister();
    // A second dataset on the same file, separate from the application's; GDAL's drivers must be
    // registered before it can be opened.
    GDALDatasetUniquePtr ds(GDALDataset::Open(s.file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    auto* ext = dynamic_cast<gis::TraceExtension*>(s.app->FindExtension(gis::kTraceExtensionId));
    const gis::Network& net = ext->CurrentNetwork();
    const gis::TraceResult& result = *ext->LastResult();
    gis::Dataset& data = s.app->Document().Data();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the open fails if the file is absent, so the Setup above has to
    // come first.
    sqlite3_open_v2((s.folder / "MySchematic.mdb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // In WAL mode, synchronous = NORMAL syncs at checkpoints rather than at each commit. The
    // synchronous setting holds for this connection alone.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt *node = nullptr, *link = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CVIT_NODE (DOCID, EID, CLASSID, OID, SUBID, X, Y, STATE, "
                       "SUBTYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &node, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CVIT_LINK (DOCID, EID, CLASSID, OID, SUBID, FROMEID, FROMCID, "
                       "FROMOID, FROMSID, TOEID, TOCID, TOOID, TOSID, STATE, SUBTYPE) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &link, nullptr);
    // A class without subtypes gives an empty text and costs no feature read. Otherwise the
    // feature is fetched by its id and its code turned into a name; a code 3 that has no name
    // gives "3".
    auto subtype = [&](gis::ClassId c, gis::ObjectId oid) {
        const gis::FeatureClass* cls = data.ClassById(c);
        if (!cls->HasSubtypes()) return std::string();
        OGRLayer* layer = ds->GetLayerByName(cls->Info().name.c_str());
        OGRFeatureUniquePtr f(layer->GetFeature(oid));
        const std::int64_t code =
            f->GetFieldAsInteger64(f->GetFieldIndex(cls->Info().subtype_field.c_str()));
        std::string name = cls->SubtypeName(code);
        return name.empty() ? std::to_string(code) : name;
    };
    // The reset makes the statement ready for the next row. It does not clear the bound values, so
    // the loops bind all the parameters again for each row.
    auto step = [&](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int32_t id = s.NewDocument(++n);
        state.ResumeTiming();
        // Takes the write lock at once instead of at the first INSERT, and spares a commit per
        // row.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::unordered_set<std::int64_t> members;
        std::unordered_set<gis::ElementId> traced(result.junctions->begin(),
                                                  result.junctions->end());
        for (gis::ElementId eid : *result.junctions) {
            const gis::Element& e = net.At(eid, gis::ElementType::Junction);
            // Several junction elements can belong to one feature, and the first alone gives a
            // row. The key joins feature and class: oid 2 in class 5 gives 2,000,006 + 5 =
            // 2,000,011. Keys stay distinct while class ids lie between 0 and 1,000,002.
            if (!members.insert(e.oid * 1000003 + e.class_id).second) continue;
            const gis::Point p = net.JunctionPoint(eid);
            const std::string text = subtype(e.class_id, e.oid);
            sqlite3_bind_int(node, 1, id);
            sqlite3_bind_int(node, 2, eid);
            sqlite3_bind_int(node, 3, e.class_id);
            sqlite3_bind_int64(node, 4, e.oid);
            sqlite3_bind_int(node, 5, e.sub_id);
            sqlite3_bind_double(node, 6, p.x);
            sqlite3_bind_double(node, 7, p.y);
            sqlite3_bind_int(node, 8, 1);
            // SQLITE_TRANSIENT makes sqlite copy the text, since the binding outlives this local
            // string.
            sqlite3_bind_text(node, 9, text.c_str(), -1, SQLITE_TRANSIENT);
            step(node);
        }
        std::unordered_set<gis::ElementId> edges;
        for (gis::ElementId eid : *result.edges) {
            const gis::Element& e = net.At(eid, gis::ElementType::Edge);
            // Edges are told apart by element id, not by feature as junctions are, so a feature
            // with several edges gets a row for each.
            if (!edges.insert(eid).second) continue;
            const auto [from, to] = net.EdgeEnds(eid);
            // The result is not stored; DoNotOptimize keeps the compiler from dropping the
            // lookups, so their cost stays in the time.
            benchmark::DoNotOptimize(traced.contains(from) && traced.contains(to));
            const gis::Element& a = net.At(from, gis::ElementType::Junction);
            const gis::Element& b = net.At(to, gis::ElementType::Junction);
            const std::string text = subtype(e.class_id, e.oid);
            // The order must match the columns of the INSERT. Parameters count from 1, so
            // values[0] goes to parameter 1 and values[13] to 14, which leaves 15 for the subtype
            // text.
            const std::int64_t values[] = {id,         eid,        e.class_id, e.oid,    e.sub_id,
                                           a.eid,      a.class_id, a.oid,      a.sub_id, b.eid,
                                           b.class_id, b.oid,      b.sub_id,   1};
            for (int i = 0; i < 14; ++i)
                sqlite3_bind_int64(link, i + 1, values[i]);
            sqlite3_bind_text(link, 15, text.c_str(), -1, SQLITE_TRANSIENT);
            step(link);
        }
        // Committed on the clock, so the time includes writing the transaction. It must also end
        // before Empty(), which changes the same database through the generator.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        s.Empty(id);
        state.ResumeTiming();
    }
    // Both statements must be finalized first, as sqlite3_close refuses to close a connection that
    // still has some.
    sqlite3_finalize(node);
    sqlite3_finalize(link);
    sqlite3_close(db);
    state.counters["elements"] = static_cast<double>(s.traced);
}

// A document of the whole trace refreshed after 1% of its pipes were deleted: every other row
// is written again, the deleted ones marked.
void BM_Refresh(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)), "refresh");
    const std::int32_t id = s.NewDocument(1);
    s.generator->PopulateDocumentFromLastTraceTask(id);
    gis::Dataset& data = s.app->Document().Data();
    gis::FeatureClass* pipes = data.ClassByName("pipes");
    // A hundredth of junctions and edges together: 10,000 traced elements give 100 deletions, of
    // the even ids 2 to 200.
    const std::int64_t count = static_cast<std::int64_t>(s.traced) / 100;
    data.StartEditing();
    for (std::int64_t oid = 1; oid <= count; ++oid)
        pipes->Delete(oid * 2);
    data.StopEditing(true);
    // The least a refresh needs from an open document: the name of the one filled above and the
    // default type. It reports no graphics and its Refresh does nothing, so no drawing enters the
    // time.
    struct Doc final : DocumentHandle {
        std::u16string Name() const override { return u"doc 1"; }
        std::u16string TypeName() const override { return std::u16string(kDefaultDocType); }
        std::int32_t GraphicCount(std::int32_t) const override { return 0; }
        void Refresh() override {}
    } doc;
    for (auto _ : state) {
        // Queues the yes for the question the coming refresh asks, one answer per iteration.
        s.ui.AnswerMessageBox(win::IDYES);
        s.generator->RefreshDocument(doc);
    }
    state.counters["elements"] = static_cast<double>(s.traced);
    // One question per refresh is expected, so five iterations must leave five calls; a sixth
    // would mean that another message was shown.
    if (static_cast<std::int64_t>(s.ui.Calls().size()) != state.iterations())
        state.SkipWithError(text::ToUtf8(s.ui.Calls().back().text).c_str());
}

// The argument is the number of elements aimed at; the "elements" counter gives the number really
// traced. Both trace benchmarks take the same sizes, so their times can be compared directly.
BENCHMARK(BM_TraceRowsPlain)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceRows)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::spatial::docgen

BENCHMARK_MAIN();
