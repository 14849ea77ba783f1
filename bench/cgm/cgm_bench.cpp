// Symbol files of 10^4, 10^5 and 10^6 elements: a generated symbol whose items cycle through
// the kinds a drawing holds (shapes of a few points, texts, rectangles, circles, arcs, ports,
// subsymbols and attribute items) written as one CGM file, aside and renamed, as a save does.
// Reported per element and as MB/s of the file written (UTF-16).
//
// The reading cases (store mode, and direct mode into a null device) read the files these
// symbols make: Generate and the file written by WriteSymbolFile are shared for them.
#include "bench_main.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "files/symbols/cgm_writer.h"
#include "files/text_file.h"
#include "graph/drawings/symbol_items.h"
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
        return AddItemAttribute(place, kItemLineColor, static_cast<int>(i % 16), 0);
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
        return AddItemAttribute(place, kItemLineWidth, 0, 0.5);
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

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_cgm");
}
