// The shapefile export of 10^5 node graphics (the junctions of a generated water network, with
// their related features and rotations), beside OGR copying the same 10^5 points with the same
// six fields from the network's GeoPackage into a shapefile, as ogr2ogr does.
#include <benchmark/benchmark.h>

#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "schematic.h"
#include "shapefile_export.h"
#include "water_network.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace vesk::spatial::link {
namespace {

namespace fs = std::filesystem;

// Empty until TheFixture first runs. It is constructed before main, so it is still alive when the
// exit handler registered there reads it.
fs::path g_dir;

// Runs at exit. The empty test covers a run in which no benchmark built the fixture.
void RemoveFiles() {
    if (!g_dir.empty()) fs::remove_all(g_dir);
}

constexpr int kGraphics = 100'000;

// The same junctions in two forms: the GeoPackage that OGR reads, and the in-memory document that
// the exporter takes.
struct Fixture {
    std::string file;
    ExportDocument document;
};

// Built by whichever benchmark asks first and reused afterwards, outside both timed loops. The
// fixture itself is not freed; the files go through RemoveFiles.
Fixture& TheFixture() {
    static Fixture* f = [] {
        auto* out = new Fixture;
        // The process id keeps two runs at the same time out of each other's folder.
        g_dir = fs::temp_directory_path() / ("vesk_bench_export_" + std::to_string(::getpid()));
        fs::create_directories(g_dir);
        std::atexit(RemoveFiles);
        out->file = (g_dir / "water.gpkg").string();
        auto data = samples::BuildWaterNetwork({kGraphics, 7});
        samples::WriteGeoPackage(*data, out->file);
        // The 90.0 here and the ownRotation of 15 below add up to the 105.0 that BM_OgrCopyPoints
        // writes as Rotation.
        ExportType junctions{u"Junctions", kGraphicNode, true, 90.0, {}, {}};
        gis::FeatureClass& cls = *data->ClassByName("junctions");
        gis::Feature f;
        for (auto cursor = cls.Search(); cursor->Next(f);) {
            ExportGraphic g;
            // Object 12 becomes J12, the name the OGR copy builds from the feature id.
            g.name = u"J" + text::FromUtf8(std::to_string(f.oid));
            g.at = {f.shape.PointAt(0).x, f.shape.PointAt(0).y};
            g.ownRotation = 15;
            g.feature = std::make_pair(cls.Id(), f.oid);
            junctions.graphics.push_back(std::move(g));
        }
        out->document.types.push_back(std::move(junctions));
        return out;
    }();
    return *f;
}

void BM_ExportShapefiles(benchmark::State& state) {
    Fixture& f = TheFixture();
    const fs::path folder = g_dir / "export";
    for (auto _ : state) {
        ExportShapefiles(f.document, folder, [] { return true; });
    }
    state.counters["graphics"] = static_cast<double>(f.document.types[0].graphics.size());
}

void BM_OgrCopyPoints(benchmark::State& state) {
    Fixture& f = TheFixture();
    // The drivers must be registered before the GeoPackage is opened and the shapefile driver is
    // looked up.
    GDALAllRegister();
    GDALDatasetUniquePtr source(
        GDALDataset::Open(f.file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    OGRLayer* in = source->GetLayerByName("junctions");
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    const fs::path folder = g_dir / "ogr";
    std::int64_t copied = 0;
    for (auto _ : state) {
        // Clears the previous round's output so that Create starts afresh; this removal counts in
        // the time.
        fs::remove_all(folder);
        // Closed at the end of the round, so writing out the shapefile is timed too. The dataset
        // owns the layer created below.
        GDALDatasetUniquePtr out(driver->Create(folder.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        const char* options[] = {"ENCODING=UTF-8", nullptr};
        OGRLayer* layer =
            out->CreateLayer("junctions", nullptr, wkbPoint, const_cast<char**>(options));
        // The order matters: SetField below addresses these by position, from 0 for IDNODE to 5
        // for Rotation.
        struct {
            const char* name;
            OGRFieldType type;
            int width;
        } fields[] = {{"IDNODE", OFTString, 30},
                      {"FeatureCID", OFTInteger, 9},
                      {"FeatureOID", OFTInteger, 9},
                      {"X", OFTReal, 24},
                      {"Y", OFTReal, 24},
                      {"Rotation", OFTReal, 24}};
        for (const auto& d : fields) {
            OGRFieldDefn defn(d.name, d.type);
            defn.SetWidth(d.width);
            if (d.type == OFTReal) defn.SetPrecision(15);
            layer->CreateField(&defn);
        }
        copied = 0;
        // The previous round left the layer at its end; without the rewind, later rounds would
        // copy nothing.
        in->ResetReading();
        for (OGRFeatureUniquePtr src(in->GetNextFeature()); src; src.reset(in->GetNextFeature())) {
            // Takes the layer's definition, so the six fields must already have been created.
            OGRFeature row(layer->GetLayerDefn());
            const OGRPoint* p = src->GetGeometryRef()->toPoint();
            std::string name = "J";
            name += std::to_string(src->GetFID());
            row.SetField(0, name.c_str());
            row.SetField(1, 1);
            row.SetField(2, static_cast<int>(src->GetFID()));
            row.SetField(3, p->getX());
            row.SetField(4, p->getY());
            row.SetField(5, 105.0);
            // SetGeometry copies the point, which stays owned by src.
            row.SetGeometry(p);
            if (layer->CreateFeature(&row) == OGRERR_NONE) ++copied;
        }
    }
    // The count is reset each round, so this is the last round's number, not a total.
    state.counters["features"] = static_cast<double>(copied);
}

BENCHMARK(BM_ExportShapefiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OgrCopyPoints)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::spatial::link

BENCHMARK_MAIN();
