// Reading a field attribute of the graphics of an open document of N rows, one graphic after
// another: each read finds the graphic's row by its key among the rows its type's query gave,
// so the time of a read stays the same as N grows.
#include <benchmark/benchmark.h>

#include "data/data_source_table.h"
#include "documents/document.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "platform/data/connection.h"
#include "vesk/vesk.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vesk::documents {
namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path made =
            fs::temp_directory_path() / ("vesk_bench_reads_" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] { fs::remove_all(Folder()); });
        fs::current_path(made);
        FOpenVesk(nullptr);
        return made;
    }();
    return folder;
}

// A source "Net" over n stations with a name each.
void UseStations(int n) {
    const std::string file = (Folder() / ("stations" + std::to_string(n) + ".db")).string();
    data::Options create;
    create.create = true;
    std::shared_ptr<data::Connection> db = data::Connection::Open("sqlite:" + file, create);
    db->Execute("CREATE TABLE IF NOT EXISTS stations (id TEXT, name TEXT)");
    db->Execute("DELETE FROM stations");
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(n) +
                ") INSERT INTO stations SELECT 'S' || i, 'station ' || i FROM n");
    auto& table = objectmodel::DataSourceTable::Instance();
    table.Clear();
    objectmodel::DataSourceEntry entry;
    entry.name = std::u16string(u"Net");
    entry.kind = objectmodel::kDaoDatabase;
    entry.dao = true;
    entry.connection = std::move(db);
    table.Insert(u"Net", std::move(entry));
}

void BM_ReadFieldAttributeOfEachGraphic(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    UseStations(n);
    schema::Model model;
    schema::ObjectType* plan = model.AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGDocument");
    schema::GraphicType* station = model.AddGraphicType(
        u"Station", nullptr, u"id", u"Net::SELECT id, name FROM stations", u"CVGNode");
    station->AddAttribute(u"CVGAttributeField#Name#name");
    model.Associate(plan, station);
    Document& document = DocumentTable::Instance().GetOrCreate(model, *plan, u"D");
    document.Open(false, false);
    std::vector<const GraphicObject*> graphics;
    document.ForEachObject([&](GraphicObject& object) { graphics.push_back(&object); });
    if (graphics.empty()) {
        state.SkipWithError("no graphics loaded");
        return;
    }
    // The first read runs the query; the loop measures the reads that follow.
    benchmark::DoNotOptimize(graphics.front()->AttributeValue(u"Name"));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(graphics[next]->AttributeValue(u"Name"));
        next = next + 1 == graphics.size() ? 0 : next + 1;
    }
    state.counters["graphics"] = static_cast<double>(graphics.size());
    document.Close(true);
}

BENCHMARK(BM_ReadFieldAttributeOfEachGraphic)->Arg(1'000)->Arg(10'000)->Arg(100'000);

} // namespace
} // namespace vesk::documents

BENCHMARK_MAIN();
