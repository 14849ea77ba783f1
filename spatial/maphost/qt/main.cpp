// The map host: a map document (a GeoPackage) in a window with the schematic commands on its
// toolbar and the schematic views in a pane beside the map.
//
//   vesk_maphost MAP_FILE [--open-session] [--builder cgm|indb|dynamic|plugin]
//                [--select-layer LAYER]
//                [--trace-from LAYER] [--click COMMAND]... [--print-features LAYER]
//                [--screenshot-on-signal FILE] [--print-state-on-signal] [--print-toolbar]
//
// --open-session clicks "Open Schematic Session" once the window shows; --builder registers
// that document builder with the session, so that the generate commands build schematics;
// --select-layer selects the features of a layer by their area; --trace-from traces the
// network from the first junction of the layer; --click clicks the command of that name once
// the window shows (a modal dialog it opens waits for the user); --print-features prints where
// the layer's features are, in pixels of the window, once shown; --screenshot-on-signal writes
// what the display shows of the window as a PNG on SIGUSR1; --print-state-on-signal prints, on
// SIGUSR2, the text of a message box that shows, where each toolbar button is (window pixels)
// and whether it is enabled, a walk's progress bar and Cancel button while they show, the status
// pane's text, where the schematic views' pane is and how many views it holds, how
// many features the map draws, and how many features and graphics are selected on either side.
// --print-toolbar prints where each toolbar button is, in pixels of the window, and whether it
// is enabled, whenever that changes.
//
// MAP_FILE may be "PG:" and a libpq connection text naming no password (~/.pgpass holds it).
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "spatial/commands/application.h"
#include "spatial/maphost/application.h"
#include "spatial/maphost/qt/map_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::atomic<bool> g_shoot{false};
std::atomic<bool> g_print{false};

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

// What a test driving the window needs to find and count: the toolbar's buttons, the views'
// pane, and the selection on the map (chosen and drawn) and in the schematic.
void PrintState(vesk::maphost::Application& app, QWidget* window, QWidget* canvas,
                const std::string& layerName) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
            std::printf("message %s\n", box->text().simplified().toUtf8().constData());
    if (window == nullptr) {
        std::printf("state printed\n");
        std::fflush(stdout);
        return;
    }
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (button == nullptr || action->isSeparator() || !button->isVisible()) continue;
            const QPoint at = button->mapTo(window, button->rect().center());
            std::printf("button %s at pixel %d %d %s\n", action->text().toUtf8().constData(),
                        at.x(), at.y(), action->isEnabled() ? "enabled" : "disabled");
        }
    // A walk's progress bar and its Cancel button, while they show.
    if (auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progress"));
        bar != nullptr && bar->isVisible()) {
        const QRect r(bar->mapTo(window, QPoint(0, 0)), bar->size());
        std::printf("progress %d of %d \"%s\" at pixel %d %d %d %d\n", bar->value(), bar->maximum(),
                    bar->text().toUtf8().constData(), r.left(), r.top(), r.right(), r.bottom());
    }
    if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelWalk"));
        cancel != nullptr && cancel->isVisible()) {
        const QPoint at = cancel->mapTo(window, cancel->rect().center());
        std::printf("cancel button at pixel %d %d\n", at.x(), at.y());
    }
    std::printf("status %s\n",
                app.Status().empty() ? "-" : vesk::text::ToUtf8(app.Status()).c_str());
    if (auto* pane = window->findChild<QTabWidget*>(QStringLiteral("schematicViews"))) {
        const QRect r(pane->mapTo(window, QPoint(0, 0)), pane->size());
        std::printf("views %d at pixel %d %d %d %d\n", pane->count(), r.left(), r.top(), r.right(),
                    r.bottom());
    }
    if (!layerName.empty()) PrintFeatures(app, window, canvas, layerName);
    std::printf("map features drawn %zu\n", app.Drawing().Items().size());
    std::printf("map selection %zu drawn %zu\n", app.FocusMap().SelectionCount(),
                app.SelectedItems().size());
    vesk::com::Ptr<vesk::cvo::ICvWorkspace> workspace;
    vesk::com::Ptr<vesk::cvo::ICvGraphics> graphics;
    std::int32_t selected = 0;
    if (vesk::com::Succeeded(vesk::spatial::Application().CvWorkspace(&workspace)) && workspace &&
        vesk::com::Succeeded(workspace->GetSelectedGraphics(graphics.Put())) && graphics)
        graphics->Count(&selected);
    std::printf("schematic selection %d\n", selected);
    std::printf("state printed\n");
    std::fflush(stdout);
}

// The document builders' component and the schema plug-in register their classes through
// their one entry each.
extern "C" int VeskRegisterSpatialDocument();
extern "C" int VeskRegisterSchemaPlugIn();

// The builder of that name made, initialised with the session's workspace and registered; false
// with a message when it cannot be.
bool RegisterBuilder(const std::string& name) {
    const std::u16string progId = name == "cgm"       ? u"CvSpatialDocument.CvDocCGM"
                                  : name == "indb"    ? u"CvSpatialDocument.CvDocInDB"
                                  : name == "dynamic" ? u"CvSpatialDocument.CvDocDynamic"
                                  : name == "plugin"  ? u"PallimorSchemaPlugIn.PlugIn"
                                                      : u"";
    const int registered =
        name == "plugin" ? VeskRegisterSchemaPlugIn() : VeskRegisterSpatialDocument();
    if (progId.empty() || registered == 0) {
        std::fprintf(stderr,
                     "vesk_maphost: no document builder \"%s\" (cgm, indb, dynamic, plugin)\n",
                     name.c_str());
        return false;
    }
    vesk::com::Ptr<vesk::cvo::ICvWorkspace> workspace;
    vesk::spatial::Application().CvWorkspace(&workspace);
    auto builder = vesk::com::Create<vesk::com::IDispatch>(progId);
    if (!builder || !workspace) return false;
    const vesk::com::Variant args[] = {
        vesk::com::Variant::Dispatch(vesk::com::Ptr<vesk::com::IUnknown>(workspace.Get()))};
    vesk::com::Variant result;
    return !vesk::com::Failed(vesk::com::CallByName(builder.Get(), u"Initialize", args, &result));
}

// Traces the network from the first junction the layer draws, as the trace tool does.
void TraceFrom(vesk::maphost::Application& app, const std::string& layerName) {
    const vesk::gis::Layer* layer = FindLayer(app.FocusMap().Layers(), layerName);
    const vesk::gis::Network* net = app.Gis().Document().Data().GetNetwork();
    auto* trace = dynamic_cast<vesk::gis::TraceExtension*>(
        app.Gis().FindExtension(vesk::gis::kTraceExtensionId));
    if (layer != nullptr && net != nullptr && trace != nullptr) {
        for (const vesk::maphost::DrawnFeature& item : app.Drawing().Items()) {
            if (item.layer != layer) continue;
            const vesk::gis::ElementId start = net->Eid(layer->feature_class->Id(), item.oid, -1,
                                                        vesk::gis::ElementType::Junction);
            if (start == 0) continue;
            trace->SetResult(net->Trace(start, {}));
            std::printf("traced from %s %lld\n", layerName.c_str(),
                        static_cast<long long>(item.oid));
            return;
        }
    }
    std::fprintf(stderr,
                 "vesk_maphost: no junction of the layer \"%s\" is on a network: nothing traced\n",
                 layerName.c_str());
}

// Each toolbar button's class name, state and centre in window pixels, printed when any of
// them changed since the last print.
void PrintToolbar(QMainWindow* window, std::string& last) {
    std::string text;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (button == nullptr || action->objectName().isEmpty()) continue;
            const QPoint at = button->mapTo(window, button->rect().center());
            text += "button " + action->objectName().toStdString() +
                    (action->isEnabled() ? " enabled" : " disabled") +
                    (action->isChecked() ? " checked" : "") + " at pixel " +
                    std::to_string(at.x()) + " " + std::to_string(at.y()) + "\n";
        }
    if (text == last) return;
    last = text;
    std::printf("toolbar\n%s", text.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string file, screenshot, printLayer, selectLayer, builder, traceLayer;
    std::vector<std::string> clicks;
    bool openSession = false, printState = false, printToolbar = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot-on-signal") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--print-features") == 0 && i + 1 < argc)
            printLayer = argv[++i];
        else if (std::strcmp(argv[i], "--select-layer") == 0 && i + 1 < argc)
            selectLayer = argv[++i];
        else if (std::strcmp(argv[i], "--builder") == 0 && i + 1 < argc)
            builder = argv[++i];
        else if (std::strcmp(argv[i], "--trace-from") == 0 && i + 1 < argc)
            traceLayer = argv[++i];
        else if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc)
            clicks.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--open-session") == 0)
            openSession = true;
        else if (std::strcmp(argv[i], "--print-state-on-signal") == 0)
            printState = true;
        else if (std::strcmp(argv[i], "--print-toolbar") == 0)
            printToolbar = true;
        else
            file = argv[i];
    }
    if (file.empty()) {
        std::fprintf(stderr,
                     "usage: %s MAP_FILE [--open-session] [--builder cgm|indb|dynamic|plugin] "
                     "[--select-layer LAYER] "
                     "[--trace-from LAYER] [--click COMMAND]... [--print-features LAYER] "
                     "[--screenshot-on-signal FILE] [--print-state-on-signal] [--print-toolbar]\n",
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
    // The forms the components open (document choice, object creation) show as Qt dialogs.
    vesk::forms::QtDialogPresenter dialogs;
    int code = 0;
    {
        vesk::maphost::Application app;
        // From the start: a message the opening shows is printed too.
        vesk::maphost::qt::MapWindow* shown = nullptr;
        QTimer printing;
        if (printState) {
            std::signal(SIGUSR2, [](int) { g_print = true; });
            QObject::connect(&printing, &QTimer::timeout, [&] {
                if (g_print.exchange(false))
                    PrintState(app, shown, shown != nullptr ? shown->Canvas() : nullptr,
                               printLayer);
            });
            printing.start(50);
            std::printf("the state is printed on SIGUSR2\n");
            std::fflush(stdout);
        }
        app.Open(file);
        app.Gis().MakeRunning();
        vesk::maphost::qt::MapWindow window(app, host);
        shown = &window;
        std::string toolbar;
        if (printToolbar) {
            // After the window has shown the new states (the hook the window set runs first).
            const std::function<void()> shown = app.onToolbarChanged;
            app.onToolbarChanged = [&, shown] {
                shown();
                QTimer::singleShot(0, &window, [&] { PrintToolbar(&window, toolbar); });
            };
        }
        window.show();
        host.Pump();
        QApplication::processEvents();
        if (printToolbar) QTimer::singleShot(0, &window, [&] { PrintToolbar(&window, toolbar); });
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
        if (!builder.empty() && RegisterBuilder(builder)) {
            std::printf("document builder %s registered\n", builder.c_str());
            app.RefreshToolbar();
        }
        if (!traceLayer.empty()) TraceFrom(app, traceLayer);
        if (!printLayer.empty()) PrintFeatures(app, &window, window.Canvas(), printLayer);
        // Clicked once the loop runs, each after the one before has returned: a modal dialog
        // waits for the user.
        std::function<void(std::size_t)> clickFrom = [&](std::size_t c) {
            if (c >= clicks.size()) return;
            const std::u16string wanted = vesk::text::FromUtf8(clicks[c]);
            for (std::size_t i = 0; i < app.Toolbar().size(); ++i)
                if (app.Toolbar()[i].row->nameLiteral == wanted) {
                    std::printf("clicking %s\n", clicks[c].c_str());
                    std::fflush(stdout);
                    app.Click(i);
                    std::printf("clicked %s\n", clicks[c].c_str());
                    std::fflush(stdout);
                }
            QTimer::singleShot(300, [&clickFrom, c] { clickFrom(c + 1); });
        };
        QTimer::singleShot(300, [&clickFrom] { clickFrom(0); });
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
