// An edit in a view of 10^4 nodes, each linked to its right-hand neighbour, to the painted
// frame, on Qt's offscreen platform: in an engine window of its own (the engine alone, as
// bench_display_host measures it) and in a view window of the designer's main window, where
// the engine adopts the window the designer made.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "designer/shell/main_window.h"
#include "platform/win/qt_host.h"
#include "platform/win/window.h"
#include "vesk/vesk.h"

namespace {

using namespace vesk;
using namespace vesk::designer::shell;

// Builds the same grid in one of two windows and times moving its middle node, displaying the net
// and handling the paint. Show() does the set-up and returns null unless the drawing widget has
// exactly the agreed size, so both variants paint equally many pixels. Edit() runs the timed loop
// on the result, and the Grid's destructor closes the engine and the windows, so a run starts from
// a new engine.
constexpr double kStep = 10.0;
constexpr int kKeepLinkPoints = 2059;
// Both windows show the net in a client area of this size.
constexpr int kWidth = 900, kHeight = 600;

QApplication& App() {
    // Static because QApplication keeps referring to argc and argv for as long as it lives, and
    // this one is never deleted.
    static int argc = 1;
    static char name[] = "bench_designer_view";
    static char* argv[] = {name, nullptr};
    // The platform is chosen in the environment before the constructor runs, which is when Qt
    // reads it.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class NoSettings final : public SettingsStore {
  public:
    std::u16string Get(std::u16string_view, std::u16string_view absent) override {
        return std::u16string(absent);
    }
    void Save(std::u16string_view, std::u16string_view) override {}
};

struct Grid {
    std::unique_ptr<win::QtHost> host;
    NoSettings settings;
    std::unique_ptr<qt::MainWindow> main;
    void* net = nullptr;
    void* space = nullptr;
    void* middle = nullptr;
    QWidget* widget = nullptr;

    // The engine closes first, while its window still exists; then the main window goes, and last
    // the host it was built on. The final pass handles events left over. This also runs when Show
    // gives up halfway.
    ~Grid() {
        FCloseVesk();
        main.reset();
        host.reset();
        QApplication::processEvents();
    }
};

// The grid drawn in a window of the engine's own, or in a view window of the designer.
std::unique_ptr<Grid> Show(long side, bool inDesigner) {
    App();
    auto g = std::make_unique<Grid>();
    g->host = std::make_unique<win::QtHost>();
    if (FOpenVesk(nullptr) < 0) return nullptr;
    g->net = FCreateNet(FObjectName, u"grid", 0);
    FSetCurrentNet(g->net);
    std::vector<void*> nodes;
    // Row by row, so node (r, c) is at index r * side + c, which the links and the middle node
    // rely on.
    for (long r = 0; r < side; ++r)
        for (long c = 0; c < side; ++c)
            nodes.push_back(FCreateNode(static_cast<double>(c) * kStep,
                                        static_cast<double>(r) * kStep, FSymbol, u"#79", 0));
    // The last column has no right-hand neighbour: side 100 gives 100 x 99 = 9 900 links.
    for (long r = 0; r < side; ++r)
        for (long c = 0; c + 1 < side; ++c)
            FCreateLink(FOriginNode, nodes[static_cast<std::size_t>(r * side + c)], FExtremityNode,
                        nodes[static_cast<std::size_t>(r * side + c + 1)], 0);
    // For side 100 this is index 5050, at (500, 500). It has a link on either side, so a move
    // redraws two links as well.
    g->middle = nodes[static_cast<std::size_t>((side / 2) * side + side / 2)];
    int window = 0;
    win::Hwnd hwnd = 0;
    if (inDesigner) {
        g->main = std::make_unique<qt::MainWindow>(*g->host, g->settings);
        g->main->resize(kWidth + 400, kHeight + 400);
        g->main->show();
        // Lets the main window finish its layout before a view is placed in it.
        QApplication::processEvents();
        hwnd = g->main->CreateViewWindow(std::make_shared<ViewWindow>(u"grid", u"grid"));
        QWidget* surface = g->host->WidgetOf(hwnd);
        // The surface lies two levels inside the child window. The child grows by what the surface
        // lacks: with a surface of 500 x 300 in a child of 520 x 340, it becomes 920 x 640.
        QWidget* child = surface != nullptr ? surface->parentWidget()->parentWidget() : nullptr;
        if (child != nullptr)
            child->resize(child->size() + QSize(kWidth, kHeight) - surface->size());
        QApplication::processEvents();
        window = FCreateWindow(0, FExternalWindow, hwnd, 0);
    } else {
        // The height comes before the width here.
        window = FCreateWindow(0, FVeskWindow, 0, 0, kHeight, kWidth, 0);
        hwnd = FGetWindowHandle(window);
        win::Rect client;
        win::GetClientRect(hwnd, &client);
        win::Rect outer;
        win::GetWindowRect(hwnd, &outer);
        // Corrects the outer size by what the client area is off: 910 outside with 890 inside
        // becomes 920.
        win::MoveWindow(hwnd, 0, 0, outer.Width() + kWidth - client.Width(),
                        outer.Height() + kHeight - client.Height(), true);
    }
    // For side 100 the space runs from -10 to 1000 and the nodes from 0 to 990, a margin of one
    // step all round.
    const double extent = static_cast<double>(side) * kStep;
    g->space = FCreateSpace(-kStep, extent, -kStep, extent, FWindowNumber, window, FObjectName,
                            u"grid", 0);
    FAssociateNetWithSpace(g->net, g->space);
    FDisplayNet(g->net, g->space, 0);
    g->host->Pump();
    QApplication::processEvents();
    g->widget = g->host->WidgetOf(hwnd);
    if (FErrorCode != 0 || g->widget == nullptr) return nullptr;
    // A window of another size would paint a different number of pixels and spoil the comparison.
    if (g->widget->size() != QSize(kWidth, kHeight)) return nullptr;
    return g;
}

// Runs inside the timed loop, so events queued by the display count towards the frame.
void PaintFrame(QWidget* w) {
    QApplication::processEvents();
    w->repaint(QRect());
}

void Edit(benchmark::State& state, bool inDesigner) {
    std::unique_ptr<Grid> g = Show(state.range(0), inDesigner);
    if (!g) {
        state.SkipWithError("the grid could not be shown");
        return;
    }
    long rounds = 0;
    for (auto _ : state) {
        // Moves are relative and alternate +1 and -1, so the node does not drift however many
        // rounds run.
        FMoveNode(g->middle, 0.0, (rounds++ & 1) != 0 ? -1.0 : 1.0, kKeepLinkPoints, 0);
        FDisplayNet(g->net, g->space, 0);
        PaintFrame(g->widget);
    }
    if (FErrorCode != 0) state.SkipWithError("a move or a display failed");
    state.counters["nodes"] = static_cast<double>(state.range(0) * state.range(0));
}

void BM_EditToFrameEngineAlone(benchmark::State& state) {
    Edit(state, false);
}
void BM_EditToFrameInDesignerView(benchmark::State& state) {
    Edit(state, true);
}

// The argument is the side of the grid, so 100 means 10 000 nodes.
BENCHMARK(BM_EditToFrameEngineAlone)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_EditToFrameInDesignerView)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
