// The link tools over a generated water network of 10^5 junctions: a schematic of one graphic
// per pipe (about 10^5) relates to the pipes through its user data.
// - the feature index of the whole schematic, built on its own;
// - map to schematic: 10^3 selected pipes, index built;
// - schematic to map: 10^3 selected graphics;
// - 10^5 attribute reads, each of another graphic, from the GeoPackage, beside OGR reading the
//   same field of the same features by object id.
#include <benchmark/benchmark.h>

#include "feature_fields.h"
#include "platform/gis/ogr.h"
#include "relation_lists.h"
#include "selection_sync.h"
#include "user_data_relation.h"
#include "water_network.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace vesk::spatial::link {
namespace {

// A graphic held in memory that ties itself to a pipe through two user data keys: FOID gives the
// object id and FCID the class id, both as text. Any other key gives an empty string, and writes
// are dropped, so the ties made in TheWorld() stay fixed.
struct Node final : Graphic {
    std::u16string name, oid, cls;
    bool selected = false;
    std::u16string TypeName() const override { return u"Pipe"; }
    std::u16string Name() const override { return name; }
    std::u16string DocumentName() const override { return u"Network"; }
    std::u16string UserData(std::u16string_view key) const override {
        return key == u"FOID" ? oid : key == u"FCID" ? cls : u"";
    }
    void SetUserData(std::u16string_view, std::u16string_view) override {}
    void Select() override { selected = true; }
    void Refresh() override {}
};

// A schematic with a single graphic type and a single document, backed by a plain vector. Its
// selection is nothing but the flag in each node, which the benchmarks also set and clear
// directly.
struct Document final : Schematic {
    std::vector<std::shared_ptr<Node>> nodes;
    std::vector<std::u16string> GraphicTypeNames() const override { return {u"Pipe"}; }
    bool HasGraphicType(std::u16string_view n) const override { return n == u"Pipe"; }
    // Ignores the type asked for and copies a shared pointer per node into a new vector, so each
    // call costs time in proportion to the whole document.
    std::vector<GraphicPtr> GraphicsOfType(std::u16string_view) const override {
        return {nodes.begin(), nodes.end()};
    }
    std::optional<std::u16string> ActiveDocumentName() const override { return u"Network"; }
    void UnselectAll() override {
        for (auto& n : nodes)
            n->selected = false;
    }
    // Scans every node whatever the size of the selection; the argument has no effect.
    std::vector<GraphicPtr> SelectedGraphics(bool) const override {
        std::vector<GraphicPtr> out;
        for (const auto& n : nodes)
            if (n->selected) out.push_back(n);
        return out;
    }
    void FitSelectionInFirstViews() override {}
    // Constant, so a caller comparing generations sees an unchanged document, even after the
    // selection changes.
    std::uint64_t Generation() const override { return 1; }
};

std::filesystem::path g_dir;

void RemoveFiles() {
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
}

// What the benchmarks share. The pipes and layer pointers are looked up through app and are only
// usable while it keeps its document open.
struct World {
    std::string file;
    std::unique_ptr<gis::Application> app;
    std::shared_ptr<Document> schematic = std::make_shared<Document>();
    gis::FeatureClass* pipes = nullptr;
    const gis::Layer* layer = nullptr;
};

// Builds the world on the first call and returns the same one afterwards. The library may call a
// benchmark function several times while it settles on an iteration count, and none of those calls
// repeats the generation. The object is not deleted, so references to it hold until the process
// ends.
World& TheWorld() {
    static World* world = [] {
        auto* w = new World;
        g_dir = std::filesystem::temp_directory_path() /
                ("vesk_bench_link_" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveFiles);
        w->file = (g_dir / "water.gpkg").string();
        samples::WriteGeoPackage(*samples::BuildWaterNetwork({100'000, 7}), w->file);
        w->app = std::make_unique<gis::Application>(gis::ogr::Open(w->file));
        w->pipes = w->app->Document().Data().ClassByName("pipes");
        // The layer is matched by the identity of its feature class, not by name. It stays null if
        // no layer shows the pipes, and BM_MapToSchematic dereferences it.
        for (const gis::Layer& l : w->app->Document().ActiveMap().Layers())
            if (l.feature_class == w->pipes) w->layer = &l;
        gis::Feature f;
        // All nodes share one class id, so its text is made once.
        const std::u16string cls = DecimalText(w->pipes->Id());
        // One node per pipe, in the order the search returns them: the pipe with object id 42 gets
        // FOID 42 and the name P42.
        for (auto cursor = w->pipes->Search(); cursor->Next(f);) {
            auto n = std::make_shared<Node>();
            n->oid = DecimalText(f.oid);
            n->name = u"P" + n->oid;
            n->cls = cls;
            w->schematic->nodes.push_back(std::move(n));
        }
        return w;
    }();
    return *world;
}

void BM_IndexBuild(benchmark::State& state) {
    World& w = TheWorld();
    // Fetched before the loop, so finding the pipe is not part of the timing.
    const gis::Feature first = *w.pipes->Find(1);
    for (auto _ : state) {
        // A new relation each round, so no index is carried over. Looking up a single pipe is
        // enough to make the relation usable, and its destruction is timed too.
        UserDataRelation relation;
        relation.Initialize(w.schematic, w.app.get());
        benchmark::DoNotOptimize(relation.GetGraphics(first));
    }
    state.counters["graphics"] = static_cast<double>(w.schematic->nodes.size());
}

void BM_MapToSchematic(benchmark::State& state) {
    World& w = TheWorld();
    gis::Map& map = w.app->Document().ActiveMap();
    map.ClearSelection();
    // Takes object ids 50, 100 and so on up to 50 000, spreading the thousand pipes over the file
    // instead of taking neighbours. Each of these ids has to exist, as the result of Find is
    // dereferenced unchecked.
    for (gis::ObjectId oid = 1; oid <= 1000; ++oid)
        map.Select(*w.layer, *w.pipes->Find(oid * 50));
    SelectionSync sync;
    sync.Initialize(w.schematic, w.app.get());
    sync.SelectInSchematic(); // builds the index
    std::size_t selected = 0;
    for (auto _ : state) {
        sync.SelectInSchematic();
        // This count is inside the timed loop and walks all the nodes, so the figure includes one
        // full scan per round.
        selected = w.schematic->SelectedGraphics(false).size();
    }
    state.counters["selected"] = static_cast<double>(selected);
    map.ClearSelection();
}

void BM_SchematicToMap(benchmark::State& state) {
    World& w = TheWorld();
    // Nodes selected by an earlier benchmark would otherwise be carried to the map along with the
    // thousand chosen here.
    w.schematic->UnselectAll();
    for (std::size_t i = 0; i < 1000; ++i)
        w.schematic->nodes[i * 50]->selected = true;
    SelectionSync sync;
    sync.Initialize(w.schematic, w.app.get());
    std::size_t selected = 0;
    for (auto _ : state) {
        sync.SelectInMap();
        selected = w.app->Document().ActiveMap().SelectionCount();
    }
    state.counters["selected"] = static_cast<double>(selected);
    // The world is shared, so both selections are emptied for whichever benchmark comes next.
    w.schematic->UnselectAll();
    w.app->Document().ActiveMap().ClearSelection();
}

constexpr std::size_t kReads = 100'000;

void BM_GetValue(benchmark::State& state) {
    World& w = TheWorld();
    FeatureFields fields;
    fields.Initialize(w.schematic, w.app.get());
    // Keeps the index within the nodes if the network has fewer pipes than kReads; the counter
    // then reports the smaller number.
    const std::size_t n = std::min(kReads, w.schematic->nodes.size());
    std::int64_t sum = 0;
    for (auto _ : state) {
        // Each read names another graphic, so a value remembered for the previous one is no help.
        // A missing value, or one that is not a 64-bit integer, is left out of the sum.
        for (std::size_t i = 0; i < n; ++i)
            if (auto v = fields.GetValue(u"diameter", w.schematic->nodes[i].get()))
                if (auto* d = std::get_if<std::int64_t>(&*v)) sum += *d;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["reads"] = static_cast<double>(n);
}

void BM_GetValuePlainOgr(benchmark::State& state) {
    World& w = TheWorld();
    GDALAllRegister();
    GDALDatasetUniquePtr ds(GDALDataset::Open(w.file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    OGRLayer* layer = ds->GetLayerByName("pipes");
    // The field name is resolved once here, whereas BM_GetValue passes the name with each read.
    const int field = layer->GetLayerDefn()->GetFieldIndex("diameter");
    const std::size_t n = std::min(kReads, w.schematic->nodes.size());
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            // Nodes count from 0 and object ids from 1, so i = 0 reads feature 1. Both benchmarks
            // read the same pipes only while the ids run from 1 without gaps in search order. An
            // id that is not found gives null and is skipped.
            OGRFeatureUniquePtr f(layer->GetFeature(static_cast<GIntBig>(i + 1)));
            if (f) sum += f->GetFieldAsInteger64(field);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["reads"] = static_cast<double>(n);
}

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapToSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchematicToMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetValuePlainOgr)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::spatial::link

BENCHMARK_MAIN();
