// Reading one link's points from a table of the points of every link, as the table grows
// (an index on the link key, as a points table has), and a query attribute's value per object.
#include <benchmark/benchmark.h>

#include "data/data_source_table.h"
#include "objectmodel/schema/attribute_values.h"
#include "objectmodel/schema/model.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace vesk::schema {
namespace {

// Kept at namespace scope because the exit handler takes no arguments and has to find the path
// here.
std::string g_file;

void Remove() {
    if (!g_file.empty()) std::filesystem::remove(g_file);
}

// Links 1..n with four points each.
void Fill(std::int64_t links) {
    // The connection is opened and registered as Net once; later calls with another size only
    // replace the table. Repeated calls with the same size return at once.
    static std::shared_ptr<data::Connection> db;
    static std::int64_t filled = -1;
    if (filled == links) return;
    if (!db) {
        g_file = (std::filesystem::temp_directory_path() /
                  ("vesk_bench_model_values_" + std::to_string(::getpid()) + ".db"))
                     .string();
        // Registered after g_file and db were constructed, so the handler runs before their
        // destructors and the path is still valid.
        std::atexit(Remove);
        data::Options create;
        create.create = true;
        db = data::Connection::Open("sqlite:" + g_file, create);
        objectmodel::DataSourceEntry entry;
        entry.name = std::u16string(u"Net");
        entry.kind = objectmodel::kDaoDatabase;
        entry.connection = db;
        objectmodel::DataSourceTable::Instance().Insert(u"Net", entry);
    }
    db->Execute("DROP TABLE IF EXISTS points");
    db->Execute("CREATE TABLE points (link INTEGER, seq INTEGER, x INTEGER, y INTEGER)");
    db->Execute("CREATE INDEX points_link ON points (link)");
    // i runs from 0 to links * 4 - 1, and integer division groups it by four. Link 7 gets i = 24
    // to 27: seq 1 to 4, x 24 to 27, y 48 to 54.
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(links * 4 - 1) +
                ") INSERT INTO points SELECT i / 4 + 1, i % 4 + 1, i, i * 2 FROM n");
    // Set last, once the table is complete.
    filled = links;
}

// Answers any field request with its name, so the key looked up for the link is "7". It holds the
// type by reference, so the model must outlive it.
class Link : public EvaluatedObject {
  public:
    Link(const ObjectType& type, std::u16string name) : type_(type), name_(std::move(name)) {}
    const ObjectType& Type() const override { return type_; }
    std::u16string Name() const override { return name_; }
    std::optional<std::u16string> FieldText(std::u16string_view) override { return name_; }

  private:
    const ObjectType& type_;
    std::u16string name_;
};

// Link 7 has four points at both sizes, so a difference in time comes from the table growing from
// 4000 to 400000 rows.
void BM_PointListOfOneLink(benchmark::State& state) {
    Fill(state.range(0));
    Model model;
    GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    pipe->AddAttribute(u"CVGAttributeListPoints#Points#Net::points#x#y#seq#link");
    Link link(*pipe, u"7");
    const Attribute& points = *pipe->FindAttribute(u"Points", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(AttributeValue(points, link));
}
BENCHMARK(BM_PointListOfOneLink)->Arg(1'000)->Arg(100'000);

void BM_QueryAttribute(benchmark::State& state) {
    Fill(state.range(0));
    Model model;
    GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    pipe->AddAttribute(u"CVGAttributeField#Id#link");
    // The one placeholder in the query pairs with the Id attribute named after it; for link 7 the
    // count is 4.
    pipe->AddAttribute(u"CVGAttributeExecuteQuery#Count#Net::SELECT COUNT(*) AS n FROM points "
                       u"WHERE link = ?#Id:N#n");
    Link link(*pipe, u"7");
    const Attribute& count = *pipe->FindAttribute(u"Count", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(AttributeValue(count, link));
}
BENCHMARK(BM_QueryAttribute)->Arg(1'000)->Arg(100'000);

} // namespace
} // namespace vesk::schema

// The supplied main does no cleanup of its own, so the database file is removed by the exit
// handler.
BENCHMARK_MAIN();
