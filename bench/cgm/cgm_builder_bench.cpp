// The CGM builder over generated water networks written as GeoPackages (in a temporary folder,
// made once per run), with the component's defaults (build mode 1, subtypes on), its session
// the water sample's:
// - generate and open a document from a trace of the whole network (about 10^4 and 10^5
//   elements): the rows, the open through the object model, feature values and the legend;
//   beside it the same features read with OGR and the same net built through the engine's C
//   interface;
// - the same two sides as a ratio (BM_GenerateAgainstPlain, 10^4 and 10^5 junction features),
//   each side in a fresh process, with the open's CPU per element and peak memory;
// - the symbology pass over the water map (its graphic types, filters and symbol files).
// On a busy machine compare runs interleaved:
//   bench_cgm_builder --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "builders/database_builder.h"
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

#include "bench_child.h"
#include "cpu_time.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace vesk::spatial::docgen {
namespace {

std::filesystem::path g_dir;

void RemoveFiles() {
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
}

std::filesystem::path Dir() {
    if (g_dir.empty()) {
        g_dir = std::filesystem::temp_directory_path() /
                ("vesk_bench_cgm_builder_" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveFiles);
    }
    return g_dir;
}

// About 2.5 elements per junction feature.
const std::string& Network(int elements) {
    static std::map<int, std::string> files;
    auto it = files.find(elements);
    if (it != files.end()) return it->second;
    std::filesystem::path file = Dir() / ("water_" + std::to_string(elements) + ".gpkg");
    samples::WriteGeoPackage(*samples::BuildWaterNetwork({elements * 2 / 5, 7}), file);
    return files[elements] = file.string();
}

std::filesystem::path Samples() {
    const char* source = std::getenv("VESK_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "samples/spatial";
}

// A session of the water sample in a folder of its own, the CGM builder registered, the map over
// a copy of the network traced whole.
struct Session {
    explicit Session(int elements, const std::string& tag) {
        folder = Dir() / (tag + std::to_string(elements));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* f : {"water.ini", "water.par", "water.ctx", "water.mdl"})
            std::filesystem::copy_file(Samples() / f, folder / f);
        file = folder / "water.gpkg";
        std::filesystem::copy_file(Network(elements), file);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        app = std::make_unique<gis::Application>(gis::ogr::Open(file.string()));
        app->MakeRunning();
        auto* ext = dynamic_cast<gis::TraceExtension*>(app->FindExtension(gis::kTraceExtensionId));
        const gis::TraceResult& r = ext->Trace(1, {});
        traced = r.junctions->size() + r.edges->size();
        com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                            reinterpret_cast<void**>(workspace.Put()));
        workspace->Initialize(text::FromUtf8((folder / "water.ini").string()));
        builder = std::make_shared<DatabaseBuilder>();
        builder->Initialize(workspace.Get(), nullptr);
        workspace->OpenSession(0, 0);
    }
    ~Session() {
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        builder.reset();
        Application::Reset();
        std::filesystem::current_path(previous);
    }

    win::ScriptedUi ui;
    std::filesystem::path folder, file, previous;
    std::unique_ptr<gis::Application> app;
    std::size_t traced = 0;
    com::Ptr<cvo::ICvWorkspace> workspace;
    std::shared_ptr<DatabaseBuilder> builder;
};

void BM_GenerateAndOpen(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), "open");
    int n = 0;
    std::u16string name;
    const DialogRunner previous = SetDialogRunner([&](NewDocumentDialog& d) {
        d.txtDocumentName.UserTypeText(name);
        d.cmdOk.UserClick();
    });
    std::int32_t graphics = 0;
    for (auto _ : state) {
        state.PauseTiming();
        name = u"doc " + text::FromUtf8(std::to_string(++n));
        state.ResumeTiming();
        com::Ptr<cvo::ICvDocument> out;
        s.builder->CreateAndDisplayNewDocument(false, &out);
        state.PauseTiming();
        com::Ptr<cvo::ICvDocumentType> type;
        s.workspace->GetDocumentType(u"DOCUMENT_TYPE_CGM", type.Put());
        com::Ptr<cvo::ICvDocument> doc;
        if (type) type->GetDocument(name, doc.Put());
        if (doc) {
            com::Ptr<cvo::ICvGraphics> all;
            doc->GetGraphics(all.Put());
            if (all) all->Count(&graphics);
            doc->PutSaveMode(1);
            doc->Close();
        }
        state.ResumeTiming();
    }
    SetDialogRunner(previous);
    state.counters["elements"] = static_cast<double>(s.traced);
    state.counters["graphics"] = graphics;
    if (!s.ui.Calls().empty()) state.SkipWithError(text::ToUtf8(s.ui.Calls()[0].text).c_str());
}

// The plainest way to the same net with the same libraries: OGR reading every feature table
// of the traced classes in order, then the same net built through the C interface: a node per
// traced junction, a link per traced edge between its ends' nodes. The document has more
// graphic objects (a graphic type per map layer, and the water map draws its pipes in two), but
// a graphic of a name already in the net takes over its engine object: the engine's net is this
// one.
struct Plain {
    explicit Plain(int elements)
        : file(Network(elements)), app(gis::ogr::Open(file.string())),
          ext(dynamic_cast<gis::TraceExtension*>(app.FindExtension(gis::kTraceExtensionId))),
          result(ext->Trace(1, {})), net(ext->CurrentNetwork()) {
        gis::Dataset& data = app.Document().Data();
        std::set<gis::ClassId> classes;
        for (const gis::ElementId eid : *result.junctions)
            classes.insert(net.At(eid, gis::ElementType::Junction).class_id);
        for (const gis::ElementId eid : *result.edges)
            classes.insert(net.At(eid, gis::ElementType::Edge).class_id);
        GDALAllRegister();
        ds.reset(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
        for (const gis::ClassId c : classes)
            layers.push_back(ds->GetLayerByName(data.ClassById(c)->Info().name.c_str()));
    }

    // Every feature of the tables in order, then the net; the nodes and links made.
    std::int64_t Run() {
        features = 0;
        for (OGRLayer* layer : layers) {
            layer->ResetReading();
            for (OGRFeatureUniquePtr f(layer->GetNextFeature()); f;
                 f.reset(layer->GetNextFeature())) {
                benchmark::DoNotOptimize(f.get());
                ++features;
            }
        }
        std::int64_t made = 0;
        FOpenVesk(nullptr);
        FSetVeskDefault(FLogRecording, 0, 0);
        void* netHandle = FCreateNet(FObjectName, u"plain", 0);
        FSetCurrentNet(netHandle);
        std::unordered_map<gis::ElementId, void*> nodes;
        for (const gis::ElementId eid : *result.junctions) {
            const gis::Point p = net.JunctionPoint(eid);
            const std::u16string name = text::FromUtf8("1-" + std::to_string(eid));
            nodes[eid] = FCreateNode(p.x, p.y, FObjectName, name.c_str(), 0);
            made += nodes[eid] != nullptr;
        }
        for (const gis::ElementId eid : *result.edges) {
            const auto [from, to] = net.EdgeEnds(eid);
            const std::u16string name = text::FromUtf8("1-" + std::to_string(eid));
            made += FCreateLink(FOriginNode, nodes[from], FExtremityNode, nodes[to], FObjectName,
                                name.c_str(), 0) != nullptr;
        }
        FCloseVesk();
        return made;
    }

    std::filesystem::path file;
    gis::Application app;
    gis::TraceExtension* ext;
    const gis::TraceResult& result;
    const gis::Network& net;
    GDALDatasetUniquePtr ds;
    std::vector<OGRLayer*> layers;
    std::int64_t features = 0;
};

void BM_ReadAndBuildPlain(benchmark::State& state) {
    Plain plain(static_cast<int>(state.range(0)));
    std::int64_t graphics = 0;
    for (auto _ : state)
        graphics = plain.Run();
    state.counters["elements"] =
        static_cast<double>(plain.result.junctions->size() + plain.result.edges->size());
    state.counters["graphics"] = static_cast<double>(graphics);
    state.counters["features"] = static_cast<double>(plain.features);
}

// One side of the ratio in a process of its own: its process CPU time and peak memory.
struct Side {
    bool ok = false;
    double ns = 0;
    long peakKb = 0;
    long elements = 0;
};

long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Side OpenSide(long elements) {
    Side side;
    Session s(static_cast<int>(elements), "ratio");
    const DialogRunner previous = SetDialogRunner([&](NewDocumentDialog& d) {
        d.txtDocumentName.UserTypeText(u"doc");
        d.cmdOk.UserClick();
    });
    const double start = bench::ProcessCpuNs();
    com::Ptr<cvo::ICvDocument> out;
    s.builder->CreateAndDisplayNewDocument(false, &out);
    side.ns = bench::ProcessCpuNs() - start;
    side.peakKb = PeakKb();
    side.elements = static_cast<long>(s.traced);
    SetDialogRunner(previous);
    side.ok = s.ui.Calls().empty();
    return side;
}

Side PlainSide(long elements) {
    Side side;
    Plain plain(static_cast<int>(elements));
    const double start = bench::ProcessCpuNs();
    side.ok = plain.Run() > 0;
    side.ns = bench::ProcessCpuNs() - start;
    side.peakKb = PeakKb();
    side.elements = static_cast<long>(plain.result.junctions->size() + plain.result.edges->size());
    return side;
}

// Generate and open against the plain read and build, each side in a fresh process, taking
// turns; the fastest of each side's runs. The argument counts junction features.
void BM_GenerateAgainstPlain(benchmark::State& state) {
    const long elements = state.range(0) * 5 / 2;
    Network(static_cast<int>(elements));
    double open = 0;
    double plain = 0;
    long peak = 0;
    long traced = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const Side o = bench::InChild(OpenSide, elements);
            const Side p = bench::InChild(PlainSide, elements);
            if (!o.ok || !p.ok || o.elements != p.elements) {
                state.SkipWithError("a side failed");
                return;
            }
            if (open == 0 || o.ns < open) open = o.ns;
            if (plain == 0 || p.ns < plain) plain = p.ns;
            peak = std::max(peak, o.peakKb);
            traced = o.elements;
        }
    }
    state.counters["elements"] = static_cast<double>(traced);
    state.counters["open_ms"] = open / 1e6;
    state.counters["plain_ms"] = plain / 1e6;
    state.counters["open_to_plain"] = open / plain;
    state.counters["open_ns_per_element"] = open / static_cast<double>(traced);
    state.counters["open_peak_mb"] = static_cast<double>(peak) / 1024.0;
}

// The symbology pass over the water map: its graphic types, filters and symbol files.
void BM_Symbology(benchmark::State& state) {
    Session s(2'000, "symbology");
    for (auto _ : state)
        s.builder->OnOpenSession();
    if (!s.ui.Calls().empty()) state.SkipWithError(text::ToUtf8(s.ui.Calls()[0].text).c_str());
}

BENCHMARK(BM_ReadAndBuildPlain)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAndOpen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAgainstPlain)
    ->ArgName("junctions")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbology)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::spatial::docgen

BENCHMARK_MAIN();
