// The engine's windows shown through the Qt host on the offscreen platform: nodes on a grid,
// each linked to its right-hand neighbour, about N objects, in a 1600 x 1000 window.
//  - DragMoveToFrame: one mouse move of a drag of the move tool, from the Qt event to the
//    painted frame;
//  - MoveRedrawToFrame: a node moved, the incremental redraw and the painted frame;
//  - FullRedrawAlone / FullRedrawAndPaint: the engine's full redraw, then with the frame
//    painted;
//  - ExposeRepaint: the whole window exposed, repainted by the window procedure and by Qt.
#include "bench_main.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "platform/win/paint.h"
#include "platform/win/qt_host.h"
#include "vesk/vesk.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;
constexpr double kStep = 10.0;
constexpr int kKeepLinkPoints = 2059;
constexpr int kMoveSelection = 0x8;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_display_host";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Grid {
    std::unique_ptr<vesk::win::QtHost> host;
    void* net = nullptr;
    void* space = nullptr;
    std::vector<void*> nodes;
    long side = 0;
    vesk::win::Hwnd hwnd = 0;
    QWidget* widget = nullptr;

    ~Grid() {
        FCloseVesk();
        host.reset();
        QApplication::processEvents();
    }
    void* Middle() const { return nodes[static_cast<std::size_t>((side / 2) * side + side / 2)]; }
    QPoint Pixel(void* node) const {
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        int px = 0, py = 0;
        FConvertPointToPixel(space, x.real, y.real, &px, &py);
        return {px, py};
    }
};

// The grid in the window with its frame painted, or null.
std::unique_ptr<Grid> Show(long objects) {
    App();
    auto g = std::make_unique<Grid>();
    g->host = std::make_unique<vesk::win::QtHost>();
    if (FOpenVesk(nullptr) < 0) return nullptr;
    g->side = std::lround(std::sqrt(static_cast<double>(objects) / 2.0));
    g->net = FCreateNet(FObjectName, u"grid", 0);
    FSetCurrentNet(g->net);
    for (long r = 0; r < g->side; ++r)
        for (long c = 0; c < g->side; ++c)
            g->nodes.push_back(FCreateNode(static_cast<double>(c) * kStep,
                                           static_cast<double>(r) * kStep, FSymbol, u"#79", 0));
    for (long r = 0; r < g->side; ++r)
        for (long c = 0; c + 1 < g->side; ++c)
            FCreateLink(FOriginNode, g->nodes[static_cast<std::size_t>(r * g->side + c)],
                        FExtremityNode, g->nodes[static_cast<std::size_t>(r * g->side + c + 1)], 0);
    const double extent = static_cast<double>(g->side) * kStep;
    const int window = FCreateWindow(0, FVeskWindow, 0, 0, kHeight, kWidth, 0);
    g->space = FCreateSpace(-kStep, extent, -kStep, extent, FWindowNumber, window, 0);
    FAssociateNetWithSpace(g->net, g->space);
    FDisplayNet(g->net, g->space, 0);
    g->hwnd = FGetWindowHandle(window);
    g->host->Pump();
    QApplication::processEvents();
    g->widget = g->host->WidgetOf(g->hwnd);
    if (FErrorCode != 0 || g->widget == nullptr) return nullptr;
    return g;
}

// Paints what is pending now, as the next frame would.
void PaintFrame(QWidget* w) {
    QApplication::processEvents();
    w->repaint(QRect()); // an empty region: only what update() asked for is flushed
}

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
    QApplication::sendEvent(w, &e);
}

#define SHOWN_OR_SKIP(g)                                                                           \
    std::unique_ptr<Grid> g = Show(state.range(0));                                                \
    if (!g) {                                                                                      \
        state.SkipWithError("the grid could not be shown");                                        \
        return;                                                                                    \
    }

void BM_DragMoveToFrame(benchmark::State& state) {
    SHOWN_OR_SKIP(g);
    void* node = g->Middle();
    // With its links: a press on the node's middle may pick one of them.
    FSelectObject(node, g->space);
    FObjectList* links = FGetIncidentLinks(node, -1);
    for (FListCell* c = links != nullptr ? links->first : nullptr; c != nullptr; c = c->next)
        FSelectObject(c->value, g->space);
    FDeleteList(links);
    FDisplayNet(g->net, g->space, 0);
    FSetDefaultEventProcedure(g->space, kMoveSelection);
    const QPoint at = g->Pixel(node);
    Send(g->widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(g->widget, QEvent::MouseMove, at + QPoint(5, 5), Qt::LeftButton);
    PaintFrame(g->widget);
    int step = 0;
    for (auto _ : state) {
        // To and fro, so the outline stays near the node.
        const int d = 6 + (step++ & 7);
        Send(g->widget, QEvent::MouseMove, at + QPoint(d, d), Qt::LeftButton);
        PaintFrame(g->widget);
    }
    Send(g->widget, QEvent::MouseButtonRelease, at + QPoint(6, 6), Qt::NoButton);
    if (g->Pixel(node) == at) state.SkipWithError("the drag moved nothing");
}

void BM_MoveRedrawToFrame(benchmark::State& state) {
    SHOWN_OR_SKIP(g);
    void* node = g->Middle();
    long rounds = 0;
    for (auto _ : state) {
        FMoveNode(node, 0.0, (rounds++ & 1) != 0 ? -1.0 : 1.0, kKeepLinkPoints, 0);
        FDisplayNet(g->net, g->space, 0);
        PaintFrame(g->widget);
    }
    if (FErrorCode != 0) state.SkipWithError("a move or a display failed");
}

void BM_FullRedrawAlone(benchmark::State& state) {
    SHOWN_OR_SKIP(g);
    for (auto _ : state)
        FDisplayNet(g->net, g->space, FDisplayMode, 1, 0);
}

void BM_FullRedrawAndPaint(benchmark::State& state) {
    SHOWN_OR_SKIP(g);
    for (auto _ : state) {
        FDisplayNet(g->net, g->space, FDisplayMode, 1, 0);
        PaintFrame(g->widget);
    }
}

void BM_ExposeRepaint(benchmark::State& state) {
    SHOWN_OR_SKIP(g);
    for (auto _ : state) {
        vesk::win::InvalidateRect(g->hwnd, nullptr, true);
        g->host->Pump();
        g->widget->repaint();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

} // namespace

BENCHMARK(BM_DragMoveToFrame)->Apply(Sizes);
BENCHMARK(BM_MoveRedrawToFrame)->Apply(Sizes);
BENCHMARK(BM_FullRedrawAlone)->Apply(Sizes);
BENCHMARK(BM_FullRedrawAndPaint)->Apply(Sizes);
BENCHMARK(BM_ExposeRepaint)->Apply(Sizes);

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_display_host");
}
