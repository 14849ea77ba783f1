// The dynamic builder over generated water networks written as GeoPackages (in a temporary
// folder, made once per run), build mode 1, its session the water sample's:
// - a trace of the whole network (about 10^4 and 10^5 elements) inserted into a new open
//   document, beside the same features read with OGR and the same net built through the
//   engine's C interface;
// - a second population of the same document after 1% of the trace's edges were left out,
//   beside the first.
// On a busy machine compare runs interleaved:
//   bench_dynamic --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "builders/dynamic_builder.h"
#include "builders/new_document_dialog.h"

#include "cvo/workspace.h"
#include "platform/com/registry.h"
#include "platform/gis/application.h"
#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "spatial/commands/application.h"
#include "vesk/vesk.h"
#include "water_network.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace vesk::spatial::docgen {
namespace {

// Times the builder's population of a document against reading the same features and building the
// same net directly. A generated network file is made once per size and shared by the benchmarks;
// a Session copies it, opens it, traces it and connects the builder to a workspace, so the timed
// calls only have to populate a document from the last trace. The temporary folder, the file cache
// and the process's current directory are shared state, so Sessions must not overlap. Each
// benchmark reports the traced element count beside its time.
std::filesystem::path g_dir;

// Registered from Dir() once g_dir has been constructed, so at exit it runs before g_dir is
// destroyed.
void RemoveFiles() {
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
}

// The process id keeps simultaneous runs in separate folders. A non-empty g_dir also means the
// exit handler is already registered.
std::filesystem::path Dir() {
    if (g_dir.empty()) {
        g_dir = std::filesystem::temp_directory_path() /
                ("vesk_bench_dynamic_" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveFiles);
    }
    return g_dir;
}

// The returned reference stays valid while other sizes are added, because std::map does not move
// its entries.
const std::string& Network(int elements) {
    static std::map<int, std::string> files;
    auto it = files.find(elements);
    if (it != files.end()) return it->second;
    std::filesystem::path file = Dir() / ("water_" + std::to_string(elements) + ".gpkg");
    // The first parameter is two fifths of the requested size: 10'000 gives 4'000. The size is
    // therefore only a target, and the benchmarks report the count taken from the trace.
    samples::WriteGeoPackage(*samples::BuildWaterNetwork({elements * 2 / 5, 7}), file);
    return files[elements] = file.string();
}

// Without the variable the path is relative to the current directory, so it has to be used before
// Session changes directory.
std::filesystem::path Samples() {
    const char* source = std::getenv("VESK_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "samples/spatial";
}

// Members are destroyed in reverse order of declaration, so ui, declared first, outlives the
// application, workspace and builder.
struct Session {
    explicit Session(int elements, const std::string& tag) {
        folder = Dir() / (tag + std::to_string(elements));
        // The library may run a benchmark function several times with the same tag and size, and
        // copy_file fails when its target already exists.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* f : {"water.ini", "water.par", "water.ctx", "water.mdl"})
            std::filesystem::copy_file(Samples() / f, folder / f);
        file = folder / "water.gpkg";
        // The session works on its own copy, so the cached file stays as generated for later
        // benchmarks.
        std::filesystem::copy_file(Network(elements), file);
        previous = std::filesystem::current_path();
        // Comes after the copies, whose source path may be relative.
        std::filesystem::current_path(folder);
        app = std::make_unique<gis::Application>(gis::ogr::Open(file.string()));
        app->MakeRunning();
        ext = dynamic_cast<gis::TraceExtension*>(app->FindExtension(gis::kTraceExtensionId));
        result = ext->Trace(1, {});
        com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                            reinterpret_cast<void**>(workspace.Put()));
        workspace->Initialize(text::FromUtf8((folder / "water.ini").string()));
        builder = std::make_shared<DynamicBuilder>();
        builder->Initialize(workspace.Get(), nullptr);
        workspace->OpenSession(0, 0);
        // The sample's model has the type; made as the builder would when it has not.
        workspace->GetDocumentType(u"DOCUMENT_TYPE_DYN", type.Put());
        if (!type)
            workspace.As<cvo::ICvWorkspaceBuilder>()->CreateDocumentType(u"DOCUMENT_TYPE_DYN",
                                                                         nullptr, type.Put());
    }
    // The save mode is set before the session closes, and the builder is released while the
    // workspace pointer it was given is still held. Restoring the directory lets the next Session
    // find relative sample paths again.
    ~Session() {
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        builder.reset();
        Application::Reset();
        std::filesystem::current_path(previous);
    }
    com::Ptr<cvo::ICvDocument> Open(const std::u16string& name) {
        com::Ptr<cvo::ICvDocument> doc;
        type->OpenDocument(name, com::kVariantTrue, doc.Put());
        return doc;
    }
    // Both lists are optional values, so the trace must have filled them before this is called.
    std::size_t Elements() const { return result.junctions->size() + result.edges->size(); }

    win::ScriptedUi ui;
    std::filesystem::path folder, file, previous;
    std::unique_ptr<gis::Application> app;
    // Not owned: it was obtained from app and is used only while app lives.
    gis::TraceExtension* ext = nullptr;
    gis::TraceResult result;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvDocumentType> type;
    std::shared_ptr<DynamicBuilder> builder;
};

void BM_InsertTrace(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), "insert");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter gives "doc 1", "doc 2" and so on, so every iteration asks for a document
        // name not yet used in this session.
        com::Ptr<cvo::ICvDocument> doc = s.Open(u"doc " + text::FromUtf8(std::to_string(++n)));
        state.ResumeTiming();
        s.builder->GetGenerator()->PopulateDocumentFromLastTraceTask(doc.Get());
        state.PauseTiming();
        // As many graphics as the plain side makes objects: a node per junction, a link per edge.
        com::Ptr<cvo::ICvGraphics> graphics;
        doc->GetGraphics(graphics.Put());
        std::int32_t count = 0;
        if (graphics) graphics->Count(&count);
        // Overwritten on each iteration, so the last document's count is the one reported.
        state.counters["graphics"] = count;
        doc->PutSaveMode(1);
        doc->Close();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(s.Elements());
    // A recorded user interface call turns the result into an error carrying the first call's
    // text, instead of a plain timing.
    if (!s.ui.Calls().empty()) state.SkipWithError(text::ToUtf8(s.ui.Calls()[0].text).c_str());
}

// A second population of the same document with 1% of the trace's edges left out: every
// element is found by name rather than made.
void BM_SecondPopulation(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), "second");
    com::Ptr<cvo::ICvDocument> doc = s.Open(u"doc");
    s.builder->GetGenerator()->PopulateDocumentFromLastTraceTask(doc.Get());
    // value_or copies the list, so s.result keeps the full trace.
    std::vector<gis::ElementId> edges = s.result.edges.value_or(std::vector<gis::ElementId>{});
    // Each erase shifts the rest down by one, so the original positions removed are 0, 101, 202
    // and so on. With 1'000 edges, ten go and 990 remain.
    for (std::size_t i = 0; i < edges.size(); i += 100)
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
    gis::TraceResult changed = s.result;
    changed.edges = std::move(edges);
    s.ext->SetResult(changed);
    // Only the first iteration meets the document as the full trace left it; later ones repeat the
    // reduced trace over the same document.
    for (auto _ : state)
        s.builder->GetGenerator()->PopulateDocumentFromLastTraceTask(doc.Get());
    // Counts the full trace, including the edges left out of the timed populations.
    state.counters["elements"] = static_cast<double>(s.Elements());
    if (!s.ui.Calls().empty()) state.SkipWithError(text::ToUtf8(s.ui.Calls()[0].text).c_str());
}

// The same features read with OGR and the same net built through the C interface.
void BM_ReadAndBuildPlain(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::filesystem::path file = Network(elements);
    gis::Application app(gis::ogr::Open(file.string()));
    auto* ext = dynamic_cast<gis::TraceExtension*>(app.FindExtension(gis::kTraceExtensionId));
    const gis::TraceResult& result = ext->Trace(1, {});
    const gis::Network& net = ext->CurrentNetwork();
    gis::Dataset& data = app.Document().Data();
    GDALAllRegister();
    GDALDatasetUniquePtr ds(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    std::unordered_map<gis::ClassId, OGRLayer*> layers;
    auto read = [&](const gis::Element& e) {
        // The reference is to the map's own slot, null on first use, so each class's layer is
        // looked up by name once and then reused, across iterations too.
        OGRLayer*& layer = layers[e.class_id];
        if (layer == nullptr)
            layer = ds->GetLayerByName(data.ClassById(e.class_id)->Info().name.c_str());
        OGRFeatureUniquePtr f(layer->GetFeature(e.oid));
        // Keeps the compiler from treating the feature read as unused work.
        benchmark::DoNotOptimize(f.get());
    };
    for (auto _ : state) {
        // Opening and closing the engine fall inside the timed loop here, whereas BM_InsertTrace
        // pauses the clock while it opens and closes documents.
        FOpenVesk(nullptr);
        // With the journal off, the time holds no writing of a line per call.
        FSetVeskDefault(FLogRecording, 0, 0);
        FSetCurrentNet(FCreateNet(FObjectName, u"plain", 0));
        // Rebuilt each iteration, since FCloseVesk ends the life of the nodes it points to.
        std::unordered_map<gis::ElementId, void*> nodes;
        for (const gis::ElementId eid : *result.junctions) {
            read(net.At(eid, gis::ElementType::Junction));
            const gis::Point p = net.JunctionPoint(eid);
            const std::u16string name = text::FromUtf8("doc-" + std::to_string(eid));
            nodes[eid] = FCreateNode(p.x, p.y, FObjectName, name.c_str(), 0);
        }
        // Links come after all the nodes: looking up an end that has no node yet would insert a
        // null pointer and pass it on.
        for (const gis::ElementId eid : *result.edges) {
            read(net.At(eid, gis::ElementType::Edge));
            const auto [from, to] = net.EdgeEnds(eid);
            const std::u16string name = text::FromUtf8("doc-" + std::to_string(eid));
            FCreateLink(FOriginNode, nodes[from], FExtremityNode, nodes[to], FObjectName,
                        name.c_str(), 0);
        }
        FCloseVesk();
    }
    state.counters["elements"] =
        static_cast<double>(result.junctions->size() + result.edges->size());
}

BENCHMARK(BM_ReadAndBuildPlain)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertTrace)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondPopulation)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::spatial::docgen

BENCHMARK_MAIN();
