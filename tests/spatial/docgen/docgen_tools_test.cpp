// The document tools: whether the map offers a selection or a trace, the network's feature
// classes, subtype texts, and the data-source test, with and without a network.
#include "docgen_fixture.h"

namespace vesk::spatial::docgen::testing {
namespace {

class DocGenTools : public DocGenFixture {};

TEST_F(DocGenTools, SelectionAndTraceAreOfferedWhenTheMapHasThem) {
    DocTools& tools = gen_->Tools();
    EXPECT_FALSE(tools.IsDocumentBySelectionEnabled());
    EXPECT_FALSE(tools.IsDocumentByTracingEnabled());
    Select("Valves", kValves, 1);
    EXPECT_TRUE(tools.IsDocumentBySelectionEnabled());
    // An empty result is enough: tracing is offered once the extension has been given one,
    // whatever it contains.
    tools.GetUtilityNetworkAnalysisExt()->SetResult({});
    EXPECT_TRUE(tools.IsDocumentByTracingEnabled());
    ASSERT_NE(tools.GetFeatureClassContainer(), nullptr);
    EXPECT_EQ(tools.GetFeatureClassContainer()->Name(), "water");

    // A map without a network has no trace extension; without an application nothing is offered.
    auto plain = std::make_unique<gis::fake::Source>("plain");
    plain->AddClass(
        {1, "poles", "Poles", "", gis::FeatureType::Simple, gis::GeometryType::Point, "", {}}, {});
    gis::Application app(std::move(plain));
    Host h;
    h.application = &app;
    DocTools none(h);
    EXPECT_EQ(none.GetUtilityNetworkAnalysisExt(), nullptr);
    EXPECT_FALSE(none.IsDocumentByTracingEnabled());
    EXPECT_EQ(none.GetFeatureClassContainer(), nullptr);
    // A host with no application set; the tools must answer no instead of reaching through the
    // null pointer.
    Host empty;
    DocTools nothing(empty);
    EXPECT_FALSE(nothing.IsDocumentBySelectionEnabled());
    EXPECT_FALSE(nothing.ExisteDataSource(u"CVSTmpDataSource"));
    // None of the questions above may bring up a message or dialog.
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(DocGenTools, DataSourcesCompareExactly) {
    // The data source is there to be found once the generator has been initialised.
    Init();
    EXPECT_TRUE(gen_->Tools().ExisteDataSource(u"CVSTmpDataSource"));
    EXPECT_FALSE(gen_->Tools().ExisteDataSource(u"cvstmpdatasource"));
}

TEST_F(DocGenTools, SubtypeTexts) {
    gis::FeatureClass* junctions = data_->ClassById(kJunctions);
    gis::FeatureClass* valves = data_->ClassById(kValves);
    struct Case {
        const char* what;
        gis::FeatureClass* cls;
        gis::ObjectId oid;
        bool mode;
        std::size_t length;
        const char* text;
    };
    // The length cuts a name to its first characters, 25 or 2 here. A code that has no name is
    // given as its number, and a class without subtypes gives an empty text.
    const Case cases[] = {
        {"mode off", valves, 1, false, 25, "?"},
        {"a class without subtypes", valves, 1, true, 25, ""},
        {"a name", junctions, 1, true, 25, "Tee"},
        {"a long name cut", junctions, 2, true, 25, "A bend of a long name, cu"},
        {"a code without a name", junctions, 4, true, 25, "7"},
        {"a shorter cut", junctions, 1, true, 2, "Te"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gis::Feature f = *c.cls->Find(c.oid);
        EXPECT_EQ(SubtypeText(*c.cls, f, c.mode, c.length), c.text);
        // The look-up by class and object id must agree with the call that is handed the feature
        // itself.
        EXPECT_EQ(SubtypeTextById(data_, c.cls->Id(), c.oid, c.mode, c.length), c.text);
    }
    // An unknown feature and an unknown class both give an empty text, not an error.
    EXPECT_EQ(SubtypeTextById(data_, kJunctions, 99, true, 25), "");
    EXPECT_EQ(SubtypeTextById(data_, 77, 1, true, 25), "");
    // With the mode off the answer is "?" before any data is touched, so even a null source will
    // do.
    EXPECT_EQ(SubtypeTextById(nullptr, kJunctions, 1, false, 25), "?");
}

} // namespace
} // namespace vesk::spatial::docgen::testing
