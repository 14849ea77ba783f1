// The map host: a map document (a GeoPackage) in a window with the schematic commands on its
// toolbar and the schematic views in a pane beside the map.
//
//   vesk_maphost MAP_FILE [--open-session] [--select-layer LAYER]
//                [--print-features LAYER] [--screenshot-on-signal FILE]
//
// --open-session clicks "Open Schematic Session" once the window shows; --select-layer selects
// the features of a layer by their area; --print-features prints where the layer's features
// are, in pixels of the window, once shown; --screenshot-on-signal writes what the display
// shows of the window as a PNG on SIGUSR1.
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "spatial/commands/application.h"
#include "spatial/maphost/application.h"
#include "spatial/maphost/qt/map_window.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> g_shoot{false};

void Shoot(QWidget* window, const std::string& file) {
    QScreen* screen = window->screen();
    const QPixmap shot = screen != nullptr ? screen->grabWindow(window->winId()) : QPixmap();
    const bool saved = !shot.isNull() && shot.save(QString::fromStdString(file), "PNG");
    std::printf("screenshot %s: %s\n", file.c_str(), saved ? "written" : "failed");
    std::fflush(stdout);
}

const vesk::gis::Layer* FindLayer(const std::vector<vesk::gis::Layer>& layers,
                                  const std::string& name) {
    for (const vesk::gis::Layer& l : layers) {
        if (l.name == name) return &l;
        if (const vesk::gis::Layer* inner = FindLayer(l.layers, name)) return inner;
    }
    return nullptr;
}

// Each drawn feature of the layer inside the map, in window pixels.
void PrintFeatures(vesk::maphost::Application& app, QWidget* window, QWidget* canvas,
                   const std::string& layerName) {
    const vesk::gis::Layer* layer = FindLayer(app.FocusMap().Layers(), layerName);
    int printed = 0;
    for (const vesk::maphost::DrawnFeature& item : app.Drawing().Items()) {
        if (item.layer != layer || item.line) continue;
        const vesk::maphost::PixelPoint p = app.View().ToPixel(app.Drawing().Points()[item.first]);
        if (p.x < 10 || p.y < 10 || p.x > canvas->width() - 10 || p.y > canvas->height() - 10)
            continue;
        const QPoint at = canvas->mapTo(window, QPoint(int(p.x), int(p.y)));
        std::printf("feature %s %lld at pixel %d %d\n", layerName.c_str(),
                    static_cast<long long>(item.oid), at.x(), at.y());
        if (++printed == 20) break;
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string file, screenshot, printLayer, selectLayer;
    bool openSession = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot-on-signal") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--print-features") == 0 && i + 1 < argc)
            printLayer = argv[++i];
        else if (std::strcmp(argv[i], "--select-layer") == 0 && i + 1 < argc)
            selectLayer = argv[++i];
        else if (std::strcmp(argv[i], "--open-session") == 0)
            openSession = true;
        else
            file = argv[i];
    }
    if (file.empty()) {
        std::fprintf(stderr,
                     "usage: %s MAP_FILE [--open-session] [--select-layer LAYER] "
                     "[--print-features LAYER] [--screenshot-on-signal FILE]\n",
                     argv[0]);
        return 2;
    }
    std::string why;
    if (!vesk::win::DisplayAvailable(&why)) {
        std::fprintf(stderr, "vesk_maphost: %s; the map host needs a desktop\n", why.c_str());
        return 2;
    }
    QApplication qt(argc, argv);
    vesk::win::QtHost host;
    int code = 0;
    {
        vesk::maphost::Application app;
        app.Open(file);
        vesk::maphost::qt::MapWindow window(app, host);
        window.show();
        host.Pump();
        QApplication::processEvents();
        if (!selectLayer.empty()) {
            if (const vesk::gis::Layer* layer = FindLayer(app.FocusMap().Layers(), selectLayer)) {
                for (const vesk::maphost::DrawnFeature& item : app.Drawing().Items())
                    if (item.layer == layer)
                        if (const auto f = layer->feature_class->Find(item.oid))
                            app.FocusMap().Select(*layer, *f);
                app.SelectionChanged();
            }
        }
        if (openSession) {
            for (std::size_t i = 0; i < app.Toolbar().size(); ++i)
                if (app.Toolbar()[i].row->own == vesk::spatial::Own::OpenSession) app.Click(i);
        }
        if (!printLayer.empty()) PrintFeatures(app, &window, window.Canvas(), printLayer);
        QTimer watch;
        if (!screenshot.empty()) {
            std::signal(SIGUSR1, [](int) { g_shoot = true; });
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (g_shoot.exchange(false)) Shoot(&window, screenshot);
            });
            watch.start(50);
        }
        std::printf("the map is shown in a window; close it to end\n");
        std::fflush(stdout);
        code = host.Run();
    }
    vesk::spatial::Application::Reset();
    std::printf("window closed\n");
    return code;
}
