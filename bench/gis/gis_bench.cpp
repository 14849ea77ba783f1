// The map platform over generated water networks written as GeoPackages (in a temporary
// folder, made once per run):
// - every feature of the 10^5 network read through the roles, beside plain OGR reading the
//   same values and shapes;
// - a trace over the whole 10^5 network (about 2.5 * 10^5 elements);
// - a rectangle selection among the 10^4 network's features.
#include <benchmark/benchmark.h>

#include "platform/gis/application.h"
#include "platform/gis/ogr.h"
#include "water_network.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace vesk::gis {
namespace {

// Stays empty until Network() creates the folder, and that emptiness is what both Network() and
// RemoveFiles() test.
std::filesystem::path g_dir;

// Runs at normal process exit. It is registered after g_dir was constructed, so it runs before
// g_dir is destroyed and can still read the path.
void RemoveFiles() {
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
}

// Generates the file for a junction count at the first request and returns the remembered path
// afterwards, so benchmarks of the same size share one file. Callers ask for it before their timed
// loop, which keeps generation out of the figures. The returned reference survives later
// insertions because std::map does not move its elements.
const std::string& Network(int junctions) {
    static std::map<int, std::string> files;
    auto it = files.find(junctions);
    if (it != files.end()) return it->second;
    if (g_dir.empty()) {
        // The process id keeps two runs at the same time out of each other's folder.
        g_dir = std::filesystem::temp_directory_path() /
                ("vesk_bench_gis_" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveFiles);
    }
    std::filesystem::path file = g_dir / ("water_" + std::to_string(junctions) + ".gpkg");
    // The path is remembered only after the write has returned, so an exception here leaves no
    // entry for a half-written file.
    samples::WriteGeoPackage(*samples::BuildWaterNetwork({junctions, 7}), file);
    return files[junctions] = file.string();
}

void BM_ReadAllThroughRoles(benchmark::State& state) {
    auto data = ogr::Open(Network(100'000));
    std::int64_t features = 0;
    double sum = 0;
    for (auto _ : state) {
        // The count restarts with each pass, so the counter reports one pass; sum runs on over all
        // passes and only keeps the reads from being optimised away.
        features = 0;
        Feature f;
        for (int i = 0; i < data->ClassCount(); ++i) {
            for (auto cursor = data->ClassAt(i).Search(); cursor->Next(f);) {
                ++features;
                // A shape without points has no point 0 to read and adds nothing.
                if (f.shape.PointCount()) sum += f.shape.PointAt(0).x;
                for (const Value& v : f.values)
                    if (auto* d = std::get_if<double>(&v)) sum += *d;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["features"] = static_cast<double>(features);
}

// What the roles do, straight on OGR: every field as its type, every point of the shape.
void BM_ReadAllPlainOgr(benchmark::State& state) {
    // GDAL must have its drivers registered before Open can recognise a GeoPackage.
    GDALAllRegister();
    GDALDatasetUniquePtr ds(
        GDALDataset::Open(Network(100'000).c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    std::int64_t features = 0;
    double sum = 0;
    const char* classes[] = {"junctions", "valves", "hydrants", "pipes", "mains"};
    for (auto _ : state) {
        features = 0;
        for (const char* name : classes) {
            OGRLayer* layer = ds->GetLayerByName(name);
            // A layer keeps its read position, so without the rewind a pass would depend on where
            // the previous one stopped.
            layer->ResetReading();
            OGRFeatureDefn* defn = layer->GetLayerDefn();
            // GetNextFeature hands ownership to the caller: each reset destroys the previous
            // feature, and a null result ends the loop.
            for (OGRFeatureUniquePtr f(layer->GetNextFeature()); f;
                 f.reset(layer->GetNextFeature())) {
                ++features;
                for (int k = 0; k < defn->GetFieldCount(); ++k) {
                    if (!f->IsFieldSetAndNotNull(k)) continue;
                    switch (defn->GetFieldDefn(k)->GetType()) {
                    case OFTReal:
                        sum += f->GetFieldAsDouble(k);
                        break;
                    case OFTString:
                        // The text is copied into a string of its own, because OGR returns a
                        // pointer to storage it keeps.
                        benchmark::DoNotOptimize(std::string(f->GetFieldAsString(k)));
                        break;
                    default:
                        benchmark::DoNotOptimize(f->GetFieldAsInteger64(k));
                    }
                }
                // The geometry still belongs to f, so g must not be used after the next reset.
                const OGRGeometry* g = f->GetGeometryRef();
                if (!g) continue;
                // Flattening drops the Z and M variants, so a point with a height also takes this
                // branch.
                if (wkbFlatten(g->getGeometryType()) == wkbPoint) {
                    sum += g->toPoint()->getX();
                } else {
                    // Whatever is not a point is taken as a line string, so the five classes must
                    // hold no other geometry.
                    const OGRLineString* line = g->toLineString();
                    std::vector<double> xy;
                    for (int p = 0; p < line->getNumPoints(); ++p) {
                        xy.push_back(line->getX(p));
                        xy.push_back(line->getY(p));
                    }
                    sum += xy[0];
                }
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["features"] = static_cast<double>(features);
}

void BM_TraceWholeNetwork(benchmark::State& state) {
    auto data = ogr::Open(Network(100'000));
    const gis::Network& net = *data->GetNetwork();
    const ElementId barriers[] = {500, 5000, 50000};
    std::size_t elements = 0;
    for (auto _ : state) {
        TraceResult r = net.Trace(1, barriers);
        // Overwritten rather than added up, so the counter gives the size of one trace. The result
        // is built and destroyed inside the loop, and both are timed.
        elements = r.junctions->size() + r.edges->size();
    }
    state.counters["elements"] = static_cast<double>(elements);
}

void BM_SelectRectangle(benchmark::State& state) {
    Application app(ogr::Open(Network(10'000)));
    Map& map = app.Document().ActiveMap();
    // A tenth of the extent each way: about one per cent of the features.
    Envelope area{1'000'000 + 4'000, 6'000'000 + 4'000, 1'000'000 + 5'000, 6'000'000 + 5'000};
    std::size_t selected = 0;
    for (auto _ : state) {
        // Each round starts from an empty selection, and the clearing is part of the measured
        // time.
        map.ClearSelection();
        selected = map.SelectByArea(area);
    }
    state.counters["selected"] = static_cast<double>(selected);
}

// Benchmarks run in registration order by default, so this one usually generates the large file,
// before its loop starts.
BENCHMARK(BM_ReadAllPlainOgr)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAllThroughRoles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TraceWholeNetwork)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SelectRectangle)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace vesk::gis

BENCHMARK_MAIN();
