// Reading generated symbol files of N elements (a mix of lines, polygons, texts, circles,
// attributes and ports): in store mode into a new symbol, and in direct mode onto a device that
// draws nothing. Reports nanoseconds per element and megabytes per second; both should stay
// flat as N grows.
#include "bench_main.h"

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "display/devices/device_dispatch.h"
#include "files/symbols/cgm_reader.h"
#include "platform/text/utf.h"
#include "store/constructors.h"
#include "vesk/vesk.h"

namespace {

using Clock = std::chrono::steady_clock;

std::u16string Generate(long n) {
    static const char* kElements[] = {
        "LINE (%d.00000,0.00000) (%d.50000,1.00000) ;\n",
        "LINECOLR %d ;\n",
        "POLYGON  (%d.00000,0.00000)  (%d.00000,1.00000)  (0.50000,2.00000) ;\n",
        "TEXT  (%d.00000,%d.00000)   FINAL 'station' ;\n",
        "CIRCLE (%d.00000,%d.00000)  1.00000 ;\n",
        "GDP -2  (%d.00000,%d.00000)  'Link Port' ;\n",
    };
    std::string text = "BEGMF 'bench.CGM';\nMFVERSION 1 ;\nBEGPIC 'bench';\nBEGPICBODY;\n";
    char line[128];
    for (long i = 0; i < n; ++i) {
        const int k = static_cast<int>(i % 1000);
        std::snprintf(line, sizeof line, kElements[i % 6], k, k);
        text += line;
    }
    text += "ENDPIC;\nENDMF;\n";
    return vesk::text::FromUtf8(text);
}

struct NullDevice : vesk::DrawingDevice {
    void Draw(vesk::DeviceDraw, const vesk::Record*, const vesk::PlacementTransform&) override {}
    void Set(vesk::DeviceSet, int, int, double, double) override {}
};

void Read(benchmark::State& state, bool direct) {
    const long n = state.range(0);
    const std::u16string text = Generate(n);
    NullDevice device;
    vesk::DrawingDevice* previous = vesk::InstallDrawingDevice(&device);
    double ns = 0;
    for (auto _ : state) {
        FSetVeskDefault(FLogRecording, 0, 0);
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            break;
        }
        vesk::CgmRead read;
        read.direct = direct;
        if (direct) read.symbol = vesk::RecCreateFIGURINE();
        const auto start = Clock::now();
        if (vesk::ParseCgmText(text, read) != 0) state.SkipWithError("the file is refused");
        ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        state.SetIterationTime(ns * 1e-9);
        FCloseVesk();
    }
    vesk::InstallDrawingDevice(previous);
    state.counters["ns_per_element"] = ns / static_cast<double>(n);
    // The file's size as 8-bit text.
    state.counters["MB_per_s"] = static_cast<double>(text.size()) / (ns * 1e-9) / 1e6;
}

void BM_CgmStore(benchmark::State& state) {
    Read(state, false);
}
void BM_CgmDirect(benchmark::State& state) {
    Read(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Iterations(3);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CgmStore)->Apply(Sizes);
BENCHMARK(BM_CgmDirect)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_cgm");
}
