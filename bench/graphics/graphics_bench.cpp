// A graphic's automation object finds its graphic again on every call: making the object of a
// node by name, reading its X and listing its links should cost the same in a document of 10³
// nodes as in one of 10⁵.
#include <benchmark/benchmark.h>

#include "data/data_source_table.h"
#include "documents/document.h"
#include "documents/instance_tables.h"
#include "graphic_factories.h"
#include "layers.h"
#include "platform/data/connection.h"
#include "vesk/vesk.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace vesk::cvo {
namespace {

namespace fs = std::filesystem;

std::string g_folder;

void Remove() {
    if (!g_folder.empty()) fs::remove_all(g_folder);
}

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A document of n nodes on a grid, each linked to the next; the types are named after the
// size ("Node1000"), so that documents of every size stay open side by side.
void OpenDocument(int nodes) {
    static std::map<int, std::unique_ptr<schema::Model>> open;
    static schema::Model* current = nullptr;
    if (g_folder.empty()) {
        g_folder =
            (fs::temp_directory_path() / ("vesk_bench_graphics_" + std::to_string(::getpid())))
                .string();
        fs::create_directories(g_folder);
        std::atexit(Remove);
        fs::current_path(g_folder);
        FOpenVesk(nullptr);
        TypesLayers layers;
        layers.model = [] { return current; };
        SetTypesLayers(std::move(layers));
    }
    auto& model = open[nodes];
    if (model) {
        current = model.get();
        return;
    }
    const std::string n = std::to_string(nodes);
    const std::string file = g_folder + "/net" + n + ".db";
    data::Options create;
    create.create = true;
    auto db = data::Connection::Open("sqlite:" + file, create);
    db->Execute("CREATE TABLE nodes (id TEXT, x REAL, y REAL)");
    db->Execute("CREATE TABLE links (id TEXT, origin TEXT, extremity TEXT)");
    db->Execute("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
                ") INSERT INTO nodes SELECT 'N' || i, (i % 100) * 10.0, (i / 100) * 10.0 FROM s");
    db->Execute("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
                ") INSERT INTO links SELECT 'L' || i, 'N' || i, 'N' || (i % " + n + " + 1) FROM s");
    const std::u16string source = Wide("Net" + n);
    objectmodel::DataSourceEntry entry;
    entry.name = source;
    entry.kind = objectmodel::kDaoDatabase;
    entry.dao = true;
    entry.connection = data::Connection::Open("sqlite:" + file);
    objectmodel::DataSourceTable::Instance().Insert(source, std::move(entry));

    model = std::make_unique<schema::Model>();
    current = model.get();
    schema::ObjectType* plan = model->AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGDocument");
    schema::GraphicType* node = model->AddGraphicType(
        Wide("Node" + n), nullptr, u"id", source + u"::SELECT id, x, y FROM nodes", u"CVGNode");
    node->AddAttribute(u"CVGAttributeField#CVG_InitialXPosition#x");
    node->AddAttribute(u"CVGAttributeField#CVG_InitialYPosition#y");
    schema::GraphicType* link =
        model->AddGraphicType(Wide("Link" + n), nullptr, u"id",
                              source + u"::SELECT id, origin, extremity FROM links", u"CVGLink");
    link->AddAttribute(u"CVGAttributeField#CVG_OriginNode#origin");
    link->AddAttribute(u"CVGAttributeField#CVG_ExtremityNode#extremity");
    model->Associate(plan, node);
    model->Associate(plan, link);
    documents::DocumentTable::Instance()
        .GetOrCreate(*model, *plan, Wide("D" + n))
        .Open(false, false);
}

std::u16string NodeName(int i) {
    std::string name = "N";
    name.append(std::to_string(i));
    return Wide(name);
}

// Nodes visited in a scattered order, so that a larger document cannot hide in the caches
// less than a real host's calls would.
constexpr int kStride = 7919;

void BM_NodeX(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    OpenDocument(nodes);
    const std::u16string type = Wide("Node" + std::to_string(nodes));
    int i = 0;
    double x = 0;
    for (auto _ : state) {
        const auto node = MakeGraphicByName(type, NodeName(i + 1)).As<ICvNode>();
        node->GetX(&x);
        benchmark::DoNotOptimize(x);
        i = (i + kStride) % nodes;
    }
}
BENCHMARK(BM_NodeX)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_IncidentLinks(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    OpenDocument(nodes);
    const std::u16string type = Wide("Node" + std::to_string(nodes));
    int i = 0;
    for (auto _ : state) {
        const auto node = MakeGraphicByName(type, NodeName(i + 1)).As<ICvNode>();
        ICvLinks* links = nullptr;
        node->GetIncidentLinks(-1, &links);
        links->Release();
        i = (i + kStride) % nodes;
    }
}
BENCHMARK(BM_IncidentLinks)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
} // namespace vesk::cvo

BENCHMARK_MAIN();
