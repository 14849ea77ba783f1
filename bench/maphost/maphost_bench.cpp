// The map host over a generated water network of about 10^5 features, written as a GeoPackage
// in a temporary folder once per run, in a 1600x1000 window:
// - a redraw of every feature;
// - the feedback of a click: the selection found, the 61 commands asked again, the kept
//   picture of the map and the selection's marks drawn;
// - asking all 61 commands for their state and texts, with the schematic session open.
#include <benchmark/benchmark.h>

#include "spatial/commands/application.h"
#include "spatial/maphost/application.h"
#include "spatial/maphost/qt/map_painter.h"
#include "water_network.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace vesk::maphost {
namespace {

namespace fs = std::filesystem;

constexpr int kJunctions = 40'000; // about 10^5 features with the pipes and mains
constexpr int kWidth = 1600, kHeight = 1000;

fs::path g_dir;
std::unique_ptr<Application> g_app;

void RemoveFiles() {
    if (!g_dir.empty()) fs::remove_all(g_dir);
}

// The samples folder: from the checkout named in VESK_SOURCE_DIR, else beside the build folder
// holding this program.
fs::path Samples() {
    if (const char* top = std::getenv("VESK_SOURCE_DIR")) return fs::path(top) / "samples";
    return fs::read_symlink("/proc/self/exe").parent_path() / "../../../../samples";
}

// The map opened once, in its own folder with the water session beside it.
Application& Map() {
    std::unique_ptr<Application>& app = g_app;
    if (app) return *app;
    g_dir = fs::temp_directory_path() / ("vesk_bench_maphost_" + std::to_string(::getpid()));
    fs::create_directories(g_dir);
    std::atexit(RemoveFiles);
    for (const char* ext : {".ini", ".par", ".ctx", ".mdl"})
        fs::copy_file(Samples() / "spatial" / (std::string("water") + ext),
                      g_dir / (std::string("water") + ext));
    samples::WriteGeoPackage(*samples::BuildWaterNetwork({kJunctions, 7}), g_dir / "water.gpkg");
    fs::current_path(g_dir);
    app = std::make_unique<Application>();
    app->View().Resize(kWidth, kHeight);
    app->Open(g_dir / "water.gpkg");
    return *app;
}

void BM_Redraw(benchmark::State& state) {
    Application& app = Map();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        qt::PaintMap(painter, app);
        qt::PaintSelection(painter, app);
    }
    state.counters["features"] = static_cast<double>(app.Drawing().Items().size());
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_ClickSelectionFeedback(benchmark::State& state) {
    Application& app = Map();
    QImage base(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&base);
        qt::PaintMap(painter, app);
    }
    QImage shown(kWidth, kHeight, QImage::Format_RGB32);
    // Points of the drawing in turn, so each click finds a feature somewhere else.
    const auto& items = app.Drawing().Items();
    std::size_t next = 0, found = 0;
    for (auto _ : state) {
        const DrawnFeature& item = items[next];
        next = (next + 7919) % items.size();
        found += app.SelectAt(app.View().ToPixel(app.Drawing().Points()[item.first]));
        QPainter painter(&shown);
        painter.drawImage(0, 0, base);
        qt::PaintSelection(painter, app);
    }
    state.counters["selected"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClickSelectionFeedback)->Unit(benchmark::kMillisecond);

void BM_RefreshAllCommands(benchmark::State& state) {
    Application& app = Map();
    static bool opened = false;
    if (!opened) {
        for (std::size_t i = 0; i < app.Toolbar().size(); ++i)
            if (app.Toolbar()[i].row->own == spatial::Own::OpenSession) app.Click(i);
        opened = true;
    }
    for (auto _ : state)
        app.RefreshToolbar();
    std::size_t enabled = 0;
    for (const ToolbarButton& b : app.Toolbar())
        enabled += b.enabled ? 1 : 0;
    state.counters["enabled"] = static_cast<double>(enabled);
}
BENCHMARK(BM_RefreshAllCommands)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::maphost

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vesk::maphost::g_app.reset();
    vesk::spatial::Application::Reset();
    return 0;
}
