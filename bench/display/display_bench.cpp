// Displaying a net in an engine window on the headless host, with the engine's defaults (the
// journal on): nodes on a grid, each drawn as a circle symbol and linked to its right-hand
// neighbour, about N objects in all, drawn into a window of 2000 x 2000 pixels, and at 10^6 also
// into the live window's default 900 x 600 and into 1000 x 1000. Reports the first display,
// a full redraw, and an incremental redraw after one node moved (which should stay flat as N
// grows); beside them the cairo floor: a plain cairo program drawing the same circles and lines
// into an image of the same size, and the ratios to it. Figures are CPU time.
#include "bench_child.h"
#include "bench_main.h"
#include "cpu_time.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <cairo.h>

#include <benchmark/benchmark.h>

#include "platform/win/headless_host.h"
#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;
using vesk::bench::NsSince;
using vesk::bench::ProcessCpuNs;

constexpr int kKeepLinkPoints = 2059;
constexpr int kLargestSide = 2000;
constexpr double kStep = 10.0;
constexpr double kRadius = 3.0;
constexpr const char16_t* kSymbol = u"BENCHCIRCLE";

// A screen that holds the whole window.
vesk::win::ScreenMetrics Screen() {
    vesk::win::ScreenMetrics m;
    m.widthPx = m.heightPx = 2 * kLargestSide;
    return m;
}

// The window's size in pixels.
struct Backing {
    int width = kLargestSide, height = kLargestSide;
};

struct GridNet {
    void* net = nullptr;
    void* space = nullptr;
    std::vector<void*> nodes;
    long side = 0;
};

long SideOf(long objects) {
    return std::lround(std::sqrt(static_cast<double>(objects) / 2.0));
}

// The node symbol: one circle about its reference point, saved as a symbol file of the (scratch)
// symbol folder by a drawing that goes again.
bool MakeCircleSymbol() {
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(drawing, 0, FCircle, 0.0, 0.0, kRadius, 0);
    const int saved = FSaveDrawing(drawing, kSymbol, 0);
    FDeleteDrawing(drawing);
    return saved == 1;
}

// A side x side grid of nodes, each linked to its right-hand neighbour: about 2 side^2 objects.
// The net is shown once; the CPU time of that first display is kept.
bool BuildGrid(long objects, GridNet& g, double* firstDisplayNs = nullptr, Backing b = {}) {
    if (FOpenVesk(nullptr) < 0) return false;
    g.side = SideOf(objects);
    g.net = FCreateNet(FObjectName, u"grid", 0);
    FSetCurrentNet(g.net);
    if (!MakeCircleSymbol()) return false;
    g.nodes.assign(static_cast<std::size_t>(g.side * g.side), nullptr);
    for (long r = 0; r < g.side; ++r)
        for (long c = 0; c < g.side; ++c)
            g.nodes[static_cast<std::size_t>(r * g.side + c)] =
                FCreateNode(static_cast<double>(c) * kStep, static_cast<double>(r) * kStep, FSymbol,
                            kSymbol, 0);
    for (long r = 0; r < g.side; ++r)
        for (long c = 0; c + 1 < g.side; ++c)
            FCreateLink(FOriginNode, g.nodes[static_cast<std::size_t>(r * g.side + c)],
                        FExtremityNode, g.nodes[static_cast<std::size_t>(r * g.side + c + 1)], 0);
    const double extent = static_cast<double>(g.side) * kStep;
    // FVeskWindow takes the height before the width.
    const int window = FCreateWindow(0, FVeskWindow, 0, 0, b.height, b.width, 0);
    g.space = FCreateSpace(-kStep, extent, -kStep, extent, FWindowNumber, window, 0);
    FAssociateNetWithSpace(g.net, g.space);
    const double start = ProcessCpuNs();
    FDisplayNet(g.net, g.space, 0);
    if (firstDisplayNs != nullptr) *firstDisplayNs = ProcessCpuNs() - start;
    int width = 0, height = 0;
    FGetEffectiveDisplayArea(window, &width, &height);
    return FErrorCode == 0 && g.space != nullptr && width == b.width && height == b.height;
}

// Builds and shows the grid, or tells the benchmark why not.
bool Shown(benchmark::State& state, GridNet& g, double* firstDisplayNs = nullptr) {
    if (BuildGrid(state.range(0), g, firstDisplayNs)) return true;
    state.SkipWithError("the grid could not be built and shown");
    FCloseVesk();
    return false;
}

// The same picture drawn by cairo alone: the backing cleared, a filled circle for each node (a
// symbol's circle is filled by default) and a one-pixel line for each link, with the grey
// antialiasing the engine's window draws with;
// nanoseconds of CPU time of the fastest of the rounds.
double CairoFloorNs(long side, int rounds, Backing b) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_width(cr, 1.0);
    // The space is square: it fills the window's smaller side.
    const double scale = std::min(b.width, b.height) / (static_cast<double>(side) * kStep + kStep);
    const auto px = [&](long i) {
        return std::floor((static_cast<double>(i) * kStep + kStep) * scale);
    };
    // The engine fills the ellipse of a box 2k + 1 pixels wide, k the rounded radius: even a
    // circle under a pixel across is one pixel.
    const double radius = std::floor(kRadius * scale + 0.5) + 0.5;
    double fastest = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = ProcessCpuNs();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (long r = 0; r < side; ++r)
            for (long c = 0; c < side; ++c) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, px(c) + 0.5, px(side - 1 - r) + 0.5, radius, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        for (long r = 0; r < side; ++r)
            for (long c = 0; c + 1 < side; ++c) {
                const double y = px(side - 1 - r) + 0.5;
                cairo_move_to(cr, px(c) + 0.5, y);
                cairo_line_to(cr, px(c + 1) + 0.5, y);
                cairo_stroke(cr);
            }
        cairo_surface_flush(surface);
        const double ns = ProcessCpuNs() - start;
        if (round == 0 || ns < fastest) fastest = ns;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return fastest;
}

// First display and later redraws in one fresh process per round (forked before this process
// ever opened the engine, so that it starts as a program opening a net does), the cairo floor in
// another; the two take turns, three rounds, and each figure keeps its fastest round, so that a
// busy machine's slow rounds do not count.
struct DisplayFigures {
    double firstNs = 0, redrawNs = 0, floorNs = 0;
    long objects = 0;
    bool ok = false;
};

int RedrawRounds(long objects) {
    return objects >= 1'000'000 ? 3 : 8;
}

struct DisplayCase {
    long objects = 0;
    Backing backing;
};

DisplayFigures DisplayPhase(DisplayCase c) {
    const long objects = c.objects;
    DisplayFigures f;
    vesk::win::HeadlessHost host(Screen());
    GridNet g;
    if (!BuildGrid(objects, g, &f.firstNs, c.backing)) return f;
    for (int round = 0; round < RedrawRounds(objects); ++round) {
        const double start = ProcessCpuNs();
        FDisplayNet(g.net, g.space, FDisplayMode, 1, 0);
        const double ns = ProcessCpuNs() - start;
        if (round == 0 || ns < f.redrawNs) f.redrawNs = ns;
    }
    f.objects = g.side * g.side + g.side * (g.side - 1);
    f.ok = FErrorCode == 0;
    FCloseVesk();
    return f;
}

DisplayFigures FloorPhase(DisplayCase c) {
    DisplayFigures f;
    f.floorNs = CairoFloorNs(SideOf(c.objects), RedrawRounds(c.objects), c.backing);
    f.ok = f.floorNs > 0;
    return f;
}

void BM_FullRedraw(benchmark::State& state) {
    constexpr int kRounds = 3;
    const DisplayCase c{state.range(0),
                        {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))}};
    DisplayFigures best;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            const DisplayFigures shown = vesk::bench::InChild(DisplayPhase, c);
            const DisplayFigures floor = vesk::bench::InChild(FloorPhase, c);
            if (!shown.ok || !floor.ok) {
                state.SkipWithError("the grid could not be built and shown");
                return;
            }
            if (round == 0 || shown.firstNs < best.firstNs) best.firstNs = shown.firstNs;
            if (round == 0 || shown.redrawNs < best.redrawNs) best.redrawNs = shown.redrawNs;
            if (round == 0 || floor.floorNs < best.floorNs) best.floorNs = floor.floorNs;
            best.objects = shown.objects;
        }
    state.counters["objects"] = static_cast<double>(best.objects);
    state.counters["fastest_redraw_cpu_ms"] = best.redrawNs / 1e6;
    state.counters["first_display_cpu_ms"] = best.firstNs / 1e6;
    state.counters["cairo_floor_cpu_ms"] = best.floorNs / 1e6;
    state.counters["redraw_to_floor"] = best.floorNs > 0 ? best.redrawNs / best.floorNs : 0.0;
    state.counters["first_to_redraw"] = best.redrawNs > 0 ? best.firstNs / best.redrawNs : 0.0;
}

void BM_IncrementalRedraw(benchmark::State& state) {
    vesk::win::HeadlessHost host(Screen());
    GridNet g;
    if (!Shown(state, g)) return;
    const long middle = (g.side / 2) * g.side + g.side / 2;
    void* node = g.nodes[static_cast<std::size_t>(middle)];
    double moveNs = 0;
    long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = Clock::now();
        // Moves are relative: up one unit, then back.
        FMoveNode(node, 0.0, (rounds & 1) != 0 ? -1.0 : 1.0, kKeepLinkPoints, 0);
        moveNs += NsSince(start, 1);
        ++rounds;
        state.ResumeTiming();
        FDisplayNet(g.net, g.space, 0);
    }
    if (FErrorCode != 0) state.SkipWithError("a move or a display failed");
    state.counters["move_ns"] = rounds > 0 ? moveNs / static_cast<double>(rounds) : 0.0;
    FCloseVesk();
}

} // namespace

// First: its phases fork from this process before it ever opens the engine.
// Objects, then the window's width and height: every size in the largest window, and the
// largest net also in the live window's default size and in a square of 1000.
BENCHMARK(BM_FullRedraw)
    ->Args({10'000, kLargestSide, kLargestSide})
    ->Args({100'000, kLargestSide, kLargestSide})
    ->Args({1'000'000, kLargestSide, kLargestSide})
    ->Args({1'000'000, 900, 600})
    ->Args({1'000'000, 1000, 1000})
    ->ArgNames({"n", "width", "height"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalRedraw)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_display");
}
