// A model of n graphic types (nodes and links under one document type, each with fields,
// a formatted label, a property and user data, each associated with the document type):
// reading its file, writing it, and reading what was written. The counters give the time per
// type, which stays flat as the model grows.
#include <benchmark/benchmark.h>

#include "objectmodel/schema/model.h"
#include "objectmodel/schema/model_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {
namespace {

std::u16string Name(std::int64_t i) {
    const std::string digits = std::to_string(i);
    std::u16string name = u"T";
    name.append(digits.begin(), digits.end());
    return name;
}

std::u16string Generated(std::int64_t types) {
    std::u16string text = u"VERSION = 220\nDOCUMENT_TYPE\n{\n   Plan\n   CVGDocument\n   NULL\n"
                          u"   NULL\n   NULL\n}\n";
    for (std::int64_t i = 0; i < types; ++i) {
        const std::u16string name = Name(i);
        text += u"GRAPHIC_TYPE\n{\n   " + name +
                (i % 2 == 0 ? u"\n   CVGNode\n" : u"\n   CVGLink\n") +
                u"   NULL\n   Net::SELECT id, zone FROM " + name +
                u"\n   id\n   ATTRIBUTE\n   {\n"
                u"      CVGAttributeField#Name#id\n      CVGAttributeField#Zone#zone\n"
                u"      CVGAttributeFormatted#Label#%s#Name\n   }\n   PROPERTY\n   {\n"
                u"      name#Label\n   }\n   USERDATA\n   {\n      Zone#Zone\n   }\n}\n";
    }
    for (std::int64_t i = 0; i < types; ++i) {
        text += u"ASSOCIATION\n{\n   Plan\n   " + Name(i) + u"\n}\n";
    }
    return text + u"END\n";
}

// The time of one run per graphic type.
void CountPerType(benchmark::State& state) {
    state.counters["per_type"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

bool ReadInto(std::u16string_view text, Model& model, benchmark::State& state) {
    std::vector<ModelFileMessage> messages;
    if (ReadModelText(text, model, messages)) return true;
    state.SkipWithError("the model did not read");
    return false;
}

void Read(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) {
        Model model;
        if (!ReadInto(text, model, state)) return;
        benchmark::DoNotOptimize(model);
    }
    CountPerType(state);
}

void BM_OpenModel(benchmark::State& state) {
    Read(state, Generated(state.range(0)));
}

void BM_SaveModel(benchmark::State& state) {
    Model model;
    if (!ReadInto(Generated(state.range(0)), model, state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteModelText(model));
    CountPerType(state);
}

void BM_ReopenModel(benchmark::State& state) {
    Model model;
    if (!ReadInto(Generated(state.range(0)), model, state)) return;
    Read(state, WriteModelText(model));
}

BENCHMARK(BM_OpenModel)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveModel)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenModel)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::schema

BENCHMARK_MAIN();
