// Reading generated DXF plans of 10^4, 10^5 and 10^6 entities into a symbol, reported per entity
// and as MB/s of the file. The plan mixes what background plans hold (lines, polylines of a few
// vertices, texts, circles, arcs, solids and block insertions, on a few layers, most colours by
// layer) under a header extent, so that every line and text gets its band masks. Should stay flat
// as N grows.
#include "bench_main.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "files/dxf/dxf_reader.h"
#include "store/constructors.h"
#include "vesk/vesk.h"

namespace {

using Clock = std::chrono::steady_clock;

// The text is a run of line pairs, a group code and then its value, so each piece must end with a
// newline and hold whole pairs; one line too few would shift every pair after it. The result
// depends on n alone, which keeps runs comparable.
std::string GeneratePlan(long n) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0.0\n20\n0.0\n"
                       "9\n$EXTMAX\n10\n1000.0\n20\n1000.0\n0\nENDSEC\n"
                       "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int l = 0; l < 8; ++l)
        text +=
            "0\nLAYER\n2\nL" + std::to_string(l) + "\n70\n0\n62\n" + std::to_string(l + 1) + "\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMark\n10\n0\n20\n0\n"
            "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n";
    // The longest entity, the polyline, stays well under 512 characters with three-digit
    // coordinates. A longer one would be cut by snprintf without any error here.
    char entity[512];
    for (long i = 0; i < n; ++i) {
        // Entities fill a grid of 1000 columns row by row: i = 12345 gives x = 345, y = 12. With y
        // at most 999, even a line ending at y + 1 stays within the header extent of 1000.
        const int x = static_cast<int>(i % 1000), y = static_cast<int>(i / 1000 % 1000);
        // Dividing by 7 while the kinds repeat every 8 spreads each kind over the layers: i = 7 is
        // an insertion on L1, i = 15 one on L2.
        const int layer = static_cast<int>(i / 7 % 8);
        switch (i % 8) {
        case 0:
        case 1:
            std::snprintf(entity, sizeof entity,
                          "0\nLINE\n8\nL%d\n10\n%d.25\n20\n%d.5\n30\n0.0\n11\n%d.75\n21\n%d.0\n"
                          "31\n0.0\n",
                          layer, x, y, x, y + 1);
            break;
        case 2:
            // Code 66 announces the vertices, which run until SEQEND.
            std::snprintf(entity, sizeof entity,
                          "0\nPOLYLINE\n8\nL%d\n66\n1\n10\n0\n20\n0\n0\nVERTEX\n8\nL%d\n10\n%d\n"
                          "20\n%d\n0\nVERTEX\n8\nL%d\n10\n%d.5\n20\n%d\n0\nVERTEX\n8\nL%d\n10\n"
                          "%d.5\n20\n%d.5\n0\nSEQEND\n8\nL%d\n",
                          layer, layer, x, y, layer, x, y, layer, x, y, layer);
            break;
        case 3:
            std::snprintf(entity, sizeof entity,
                          "0\nTEXT\n8\nL%d\n10\n%d.0\n20\n%d.0\n40\n0.25\n1\nRoom %ld\n", layer, x,
                          y, i);
            break;
        case 4:
            // Only circles carry a colour of their own. Here i % 8 is 4, so the value runs 4, 12,
            // up to 252 and never hits 0 or 256, which mean by block and by layer.
            std::snprintf(entity, sizeof entity,
                          "0\nCIRCLE\n8\nL%d\n62\n%d\n10\n%d.5\n20\n%d.5\n40\n0.4\n", layer,
                          static_cast<int>(i % 256), x, y);
            break;
        case 5:
            std::snprintf(entity, sizeof entity,
                          "0\nARC\n8\nL%d\n10\n%d\n20\n%d\n40\n0.5\n50\n0.0\n51\n90.0\n", layer, x,
                          y);
            break;
        case 6:
            // SOLID takes its corners in zigzag order, the third above the first; going round the
            // square would draw a bow tie.
            std::snprintf(entity, sizeof entity,
                          "0\nSOLID\n8\nL%d\n10\n%d\n20\n%d\n11\n%d.5\n21\n%d\n12\n%d\n22\n%d.5\n"
                          "13\n%d.5\n23\n%d.5\n",
                          layer, x, y, x, y, x, y, x, y);
            break;
        default:
            std::snprintf(entity, sizeof entity, "0\nINSERT\n8\nL%d\n2\nMark\n10\n%d\n20\n%d\n",
                          layer, x, y);
            break;
        }
        text += entity;
    }
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

void BM_DxfRead(benchmark::State& state) {
    const long n = state.range(0);
    const std::string plan = GeneratePlan(n);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream("plan.dxf", std::ios::binary) << plan;
    double ns = 0;
    for (auto _ : state) {
        FSetVeskDefault(FLogRecording, 0, 0);
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            break;
        }
        vesk::Record* symbol = vesk::RecCreateFIGURINE();
        const auto start = Clock::now();
        // SkipWithError does not leave the loop body, so the engine is still closed below.
        if (vesk::ReadDxfFile(u"plan.dxf", symbol) != 0) state.SkipWithError("the plan is refused");
        ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        state.SetIterationTime(ns * 1e-9);
        FCloseVesk();
    }
    // Both counters use the last round's time, not a mean over the rounds.
    state.counters["ns_per_entity"] = ns / static_cast<double>(n);
    state.counters["MB_per_s"] = static_cast<double>(plan.size()) / (ns * 1e-9) / 1e6;
}

// Manual time counts only what SetIterationTime receives, leaving opening and closing the engine
// out.
BENCHMARK(BM_DxfRead)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_engine_dxf");
}
