// The network provider over the generated water network: records from a trace and from the
// map selection, stored and refreshed through the flows.
#include "platform/gis/application.h"
#include "plugin_fixture.h"
#include "spatial/plugin/builtin_providers.h"
#include "spatial/plugin/network_provider.h"
#include "water_network.h"

namespace vesk::plugin {
namespace {

// Runs the network provider on a generated water network and checks the records it makes. The
// provider reaches the network through the host application; a request asks for the last trace or
// for the selection of the active map, and comes back cancelled or with nodes, links, a version
// and a selection text. That text lists junction and edge identifiers, and a refresh rebuilds the
// same part from it.
TEST(PluginNetworkPart, SelectionTextReadsBackAndIgnoresJunk) {
    NetworkPart part{{1, 5, 9}, {2}};
    EXPECT_EQ(FormatNetworkPart(part), "J:1,5,9;E:2");
    NetworkPart back = ParseNetworkPart(FormatNetworkPart(part));
    EXPECT_EQ(back.junctions, part.junctions);
    EXPECT_EQ(back.edges, part.edges);
    // In the first list "x" is no number, -3 is negative and 99999999999 does not fit 32 bits, so
    // 1 and 4 remain. The unknown letter Q and the empty "E:" add nothing, "5 " fails for its
    // trailing space, and 6 is kept.
    NetworkPart junk = ParseNetworkPart("J:1,x,-3,99999999999,4;Q:7;E:;E:5 ;E:6;;");
    EXPECT_EQ(junk.junctions, (std::set<std::int32_t>{1, 4}));
    EXPECT_EQ(junk.edges, (std::set<std::int32_t>{6}));
}

class PluginNetwork : public ::testing::Test {
  protected:
    PluginNetwork() : app(samples::BuildWaterNetwork({60, 7})) {
        EXPECT_EQ(RegisterBuiltInProviders(), com::S_OK);
        provider = CreateProvider("pallimorschemaplugin.network");
        EXPECT_TRUE(provider);
        // A constructor cannot use the ASSERT macros, which return from the function, so a missing
        // provider is guarded against by hand.
        if (provider) provider->SetHostApplication(&app);
        CreateNodesRecordset(nodes);
        CreateLinksRecordset(links);
    }
    const gis::Network& Network() { return *app.Document().Data().GetNetwork(); }

    // Every link's ends are among the nodes.
    void ExpectClosed() {
        // Moves both recordsets to their end, so a caller has to call MoveFirst before reading a
        // row.
        std::set<std::string> ids;
        for (nodes.MoveFirst(); !nodes.IsEOF(); nodes.MoveNext())
            ids.insert(nodes.Get("EXTERNAL_ID")->bytes);
        for (links.MoveFirst(); !links.IsEOF(); links.MoveNext()) {
            EXPECT_TRUE(ids.contains(links.Get("FROM_EID")->bytes));
            EXPECT_TRUE(ids.contains(links.Get("TO_EID")->bytes));
        }
    }

    // Declared before the provider, which is given its address: members are destroyed in reverse
    // order, so the application outlives the provider.
    gis::Application app;
    com::Ptr<GraphDataProvider> provider;
    data::MemoryRecordset nodes, links;
};

TEST_F(PluginNetwork, TraceBecomesNodesAndLinks) {
    auto* trace = dynamic_cast<gis::TraceExtension*>(app.FindExtension(gis::kTraceExtensionId));
    ASSERT_NE(trace, nullptr);
    NewDataRequest request;
    request.select_by_tracing = true;
    provider->GetNewData(request, nodes, links);
    EXPECT_TRUE(request.cancel) << "no trace yet";

    const auto start = Network().ElementIds(gis::ElementType::Junction).front();
    const gis::TraceResult& result = trace->Trace(start, {});
    // Clears the cancel flag left by the first call, along with the other fields.
    request = {};
    request.select_by_tracing = true;
    provider->GetNewData(request, nodes, links);
    ASSERT_FALSE(request.cancel);
    EXPECT_EQ(links.RowCount(), result.edges->size());
    // Nodes may outnumber the traced junctions, because both ends of each link must be present
    // even if the trace did not list them.
    EXPECT_GE(nodes.RowCount(), result.junctions->size());
    ExpectClosed();
    nodes.MoveFirst();
    EXPECT_FALSE(nodes.Get("OBJECT_CLASS_NAME")->bytes.empty());
    EXPECT_EQ(nodes.Get("X_GEO")->kind, data::ValueKind::Real);

    // A refresh from the stored text gives the same part.
    data::MemoryRecordset again_nodes, again_links;
    CreateNodesRecordset(again_nodes);
    CreateLinksRecordset(again_links);
    std::string version;
    // Starts from empty recordsets and the selection text alone, so equal counts show that the
    // text is enough to restore the part.
    provider->GetRefreshData(request.selection_set, again_nodes, again_links, version);
    EXPECT_EQ(again_nodes.RowCount(), nodes.RowCount());
    EXPECT_EQ(again_links.RowCount(), links.RowCount());
    EXPECT_EQ(version, request.version_name);
}

TEST_F(PluginNetwork, SelectionOfTheActiveMapBecomesNodesAndLinks) {
    NewDataRequest request;
    provider->GetNewData(request, nodes, links);
    EXPECT_TRUE(request.cancel) << "nothing selected";
    // An area wide enough for the whole network; the assertion keeps the counts below from being
    // compared after an empty selection.
    ASSERT_GT(app.Document().ActiveMap().SelectByArea({-1e9, -1e9, 1e9, 1e9}), 0u);
    request = {};
    provider->GetNewData(request, nodes, links);
    ASSERT_FALSE(request.cancel);
    EXPECT_EQ(nodes.RowCount(), Network().JunctionCount());
    EXPECT_EQ(links.RowCount(), Network().EdgeCount());
    ExpectClosed();
}

} // namespace
} // namespace vesk::plugin
