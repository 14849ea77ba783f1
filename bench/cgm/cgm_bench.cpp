// CGM symbol files of 10^4, 10^5 and 10^6 elements, reported per element and as MB/s.
//
// Writing: a generated symbol whose items cycle through the kinds a drawing holds (shapes of a
// few points, texts, rectangles, circles, arcs, ports, subsymbols and attribute items) written
// as one CGM file, aside and renamed, as a save does (MB/s of the UTF-16 file).
//
// Reading: generated files (a mix of lines, polygons, texts, circles, attributes and ports) in
// store mode into a new symbol, and in direct mode onto a device that draws nothing (MB/s of the
// file as 8-bit text). Both should stay flat as N grows.
#include "bench_main.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "display/devices/device_dispatch.h"
#include "files/symbols/cgm_reader.h"
#include "files/symbols/cgm_writer.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_items.h"
#include "platform/text/utf.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace {

using namespace vesk;

// One element: one item of the symbol, drawable or attribute.
void AddElement(ItemPlace& place, long i) {
    const double x = static_cast<double>(i % 1000);
    const double y = static_cast<double>(i / 1000);
    switch (i % 10) {
    case 0: {
        Record* line = AddShapeItem(place, kItemPolyline);
        for (int k = 0; k < 4; ++k)
            AppendShapePoint(line, x + k, y - k);
        return;
    }
    case 1:
        AddItemAttribute(place, kItemLineColor, static_cast<int>(i % 16), 0);
        return;
    case 2: {
        Record* polygon = AddShapeItem(place, kItemPolygon);
        for (int k = 0; k < 3; ++k)
            AppendShapePoint(polygon, x + k, y + k * 0.5);
        return;
    }
    case 3:
        return AddTextItem(place, x, y, u"station 12");
    case 4:
        return AddRectangleItem(place, x, y, x + 2.5, y + 1.25);
    case 5:
        return AddCircleItem(place, x, y, 0.75);
    case 6:
        return AddArcItem(place, x, y, 1, 0, 0, 1, 0.5);
    case 7:
        return AddPortItem(place, kItemLinkPort, x, y);
    case 8:
        AddSubsymbolItem(place, u"mark", u"#65", x, y, 1.0, 30.0);
        return;
    default:
        AddItemAttribute(place, kItemLineWidth, 0, 0.5);
        return;
    }
}

Record* Generate(long n) {
    Record* symbol = RecCreateFIGURINE();
    RecSetString(symbol, A_FIGURINE_NOM, u"generated");
    ItemPlace place = ItemPlaceAt(symbol, 0);
    for (long i = 0; i < n; ++i)
        AddElement(place, i);
    return symbol;
}

// The bytes written, or 0 when the save failed.
std::uintmax_t WriteSymbolFile(Record* symbol, const std::u16string& path) {
    TextFile* file = OpenTextFile(path, kTextFileWrite);
    if (file == nullptr) return 0;
    Record* const symbols[] = {symbol};
    WriteCgmFile(nullptr, symbols, u"generated", *file, 0, 0);
    if (!CloseTextFile(file)) return 0;
    return std::filesystem::file_size(std::filesystem::path(u"generated.CGM"));
}

void BM_CgmWrite(benchmark::State& state) {
    const long n = state.range(0);
    FOpenVesk(nullptr);
    FSetVeskDefault(FLogRecording, 0, 0);
    Record* symbol = Generate(n);
    std::uintmax_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bytes = WriteSymbolFile(symbol, u"generated.CGM");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (bytes == 0) state.SkipWithError("the file could not be written");
    }
    FCloseVesk();
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ns_per_element"] = seconds * 1e9 / (rounds * static_cast<double>(n));
    state.counters["MB_per_s"] = static_cast<double>(bytes) * rounds / seconds / 1e6;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_CgmWrite)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using Clock = std::chrono::steady_clock;

std::u16string GenerateText(long n) {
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
    const std::u16string text = GenerateText(n);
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
