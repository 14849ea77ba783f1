// Graphic types from the map's symbology: the Valves example, names made valid, layers that
// make nothing, existing types kept, and a type's property rebuilt from its feature's layer.
#include "link_fixture.h"
#include "messages.h"
#include "platform/win/scripted_ui.h"
#include "symbology_import.h"

namespace vesk::spatial::link::testing {
namespace {

// Keeps the types in a map. Apart from HasGraphicType and CreateGraphicType, the methods look the
// type up with at, which throws for an unknown name, so using a type before it is created fails
// the test.
struct FakeBuilder final : TypeBuilder {
    struct Type {
        std::int32_t graphicClass = 0;
        std::u16string father;
        std::map<std::int32_t, std::u16string> effects;
        std::map<std::u16string, std::vector<std::pair<std::int16_t, std::u16string>>> properties;
    };
    bool HasGraphicType(std::u16string_view n) override {
        return types.contains(std::u16string(n));
    }
    void CreateGraphicType(std::u16string_view n, std::int32_t c, std::u16string_view f) override {
        // Each creation is noted here, while the map below just replaces an entry of the same
        // name. A type made twice would therefore show in order but not in types.
        order.emplace_back(n);
        types[std::u16string(n)] = {c, std::u16string(f), {}, {}};
    }
    std::int32_t GraphicClassOf(std::u16string_view t) override {
        return types.at(std::u16string(t)).graphicClass;
    }
    std::u16string FatherOf(std::u16string_view t) override {
        return types.at(std::u16string(t)).father;
    }
    void SetTypeEffect(std::u16string_view t, std::int32_t e, std::u16string_view v) override {
        types.at(std::u16string(t)).effects[e] = v;
    }
    bool HasProperty(std::u16string_view t, std::u16string_view p) override {
        return types.at(std::u16string(t)).properties.contains(std::u16string(p));
    }
    void CreateDiscreteProperty(std::u16string_view t, std::u16string_view p) override {
        // The bare index expression creates an empty property and leaves an existing one, with its
        // filters, untouched.
        types.at(std::u16string(t)).properties[std::u16string(p)];
    }
    void DeleteFilters(std::u16string_view t, std::u16string_view p) override {
        // Empties the property but keeps it. The property has to exist already, or at throws.
        types.at(std::u16string(t)).properties.at(std::u16string(p)).clear();
    }
    void AddFilter(std::u16string_view t, std::u16string_view p, std::int16_t n,
                   std::u16string_view name) override {
        // Filters are appended as they come, without a check for repeated numbers, so leftovers
        // from an earlier run stay visible to the tests.
        types.at(std::u16string(t)).properties.at(std::u16string(p)).emplace_back(n, name);
    }
    std::map<std::u16string, Type> types;
    std::vector<std::u16string> order;
};

std::shared_ptr<const gis::Renderer> UniqueValues(std::vector<std::string> values) {
    auto r = std::make_shared<gis::Renderer>();
    r->kind = gis::RendererKind::UniqueValue;
    for (std::string& v : values)
        r->values.push_back({std::move(v), "", "", {}});
    return r;
}

class LinkSymbology : public ::testing::Test {
  protected:
    LinkSymbology() {
        auto data = std::make_unique<gis::fake::Source>("symbols");
        // The return type is spelled out because a lambda without it would return a copy, and the
        // layers need the address of the class inside the source.
        auto cls = [&](gis::ClassId id, const char* name,
                       gis::FeatureType type) -> gis::FeatureClass& {
            return data->AddClass({id, name, name, "", type, gis::GeometryType::Point, "", {}}, {});
        };
        // The feature type decides the outcome: the junction class gives a node, the edge class a
        // link, and the simple class gives no graphic type.
        gis::FeatureClass& valves = cls(1, "valves", gis::FeatureType::SimpleJunction);
        gis::FeatureClass& mains = cls(2, "mains", gis::FeatureType::ComplexEdge);
        gis::FeatureClass& parcels = cls(3, "parcels", gis::FeatureType::Simple);
        // This one valve is the feature that the relation hands out in the test of rebuilding a
        // property.
        gis::Feature f;
        f.oid = 4;
        f.class_id = 1;
        data->Put(f);
        auto single = std::make_shared<gis::Renderer>();
        using L = gis::Layer;
        // Two of these layers make a type, Valves and Water Mains (2). Hidden is not visible,
        // Parcels shows a simple class, and neither Group nor the layer within it yields one.
        data->AddMap({"One",
                      {L{"Valves",
                         gis::LayerKind::Feature,
                         true,
                         &valves,
                         UniqueValues({"Gate valve", "Check/valve", "Plug", "Main-"}),
                         {}},
                       L{"Water Mains (2)", gis::LayerKind::Feature, true, &mains, single, {}},
                       L{"Hidden", gis::LayerKind::Feature, false, &mains, single, {}},
                       L{"Parcels", gis::LayerKind::Feature, true, &parcels, single, {}},
                       L{"Group",
                         gis::LayerKind::Group,
                         true,
                         nullptr,
                         nullptr,
                         {L{"Inner", gis::LayerKind::Feature, true, &mains, single, {}}}}}});
        // The layer has the name of a mains layer in the first map but shows valves. The type made
        // first stays, so it remains a link and does not become a node.
        data->AddMap(
            {"Two", {L{"Water Mains (2)", gis::LayerKind::Feature, true, &valves, single, {}}}});
        app_ = std::make_unique<gis::Application>(std::move(data));
    }
    std::unique_ptr<gis::Application> app_;
    FakeBuilder builder_;
    win::ScriptedUi ui_;
};

TEST_F(LinkSymbology, TheValvesExample) {
    SymbologyImport import(builder_, app_.get());
    import.CreateGraphicTypes();
    // The second map's layer of the same name finds its type made already.
    EXPECT_EQ(builder_.order, (std::vector<std::u16string>{u"Valves", u"Water_Mains__2_"}));
    const FakeBuilder::Type& valves = builder_.types.at(u"Valves");
    EXPECT_EQ(valves.graphicClass, kGraphicNode);
    EXPECT_EQ(valves.effects.at(kSymbolNameEffect), u"Valves_DefaultValue");
    EXPECT_EQ(valves.effects.at(kLegendNotesEffect), u"Valves");
    using Filters = std::vector<std::pair<std::int16_t, std::u16string>>;
    // Filters are numbered from 1 in the order of the renderer's values, and each name starts with
    // the type's name. Within a value the space is dropped and the slash becomes an underscore.
    // The hyphen at the end of Main- leaves nothing behind.
    EXPECT_EQ(valves.properties.at(u"Valves_Property"), (Filters{{1, u"Valves_Gatevalve"},
                                                                 {2, u"Valves_Check_valve"},
                                                                 {3, u"Valves_Plug"},
                                                                 {4, u"Valves_Main"}}));
    const FakeBuilder::Type& mains = builder_.types.at(u"Water_Mains__2_");
    EXPECT_EQ(mains.graphicClass, kGraphicLink);
    EXPECT_EQ(mains.effects.at(kLegendNotesEffect), u"Water_Mains__2_");
    // A renderer without unique values has nothing to filter by, so no property is made at all.
    EXPECT_TRUE(mains.properties.empty());
    // The import must run through without a call to the user interface being recorded.
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(LinkSymbology, NamesAreMadeValid) {
    // The flag decides what becomes of spaces: an underscore when true, nothing when false. Other
    // characters that are not allowed become an underscore either way, so the space and bracket
    // before the 2 give two underscores here and one in the next line.
    EXPECT_EQ(MakeValidName(u"Water Mains (2)", true), u"Water_Mains__2_");
    EXPECT_EQ(MakeValidName(u"Water Mains (2)", false), u"WaterMains_2_");
    EXPECT_EQ(MakeValidName(u"Vanne é", true), u"Vanne__");
}

TEST_F(LinkSymbology, APropertyIsRebuiltFromTheFeaturesLayer) {
    // Two levels are needed to see which type becomes the father of the new one.
    builder_.CreateGraphicType(u"Root", kGraphicNode, u"");
    builder_.CreateGraphicType(u"Node", kGraphicNode, u"Root");
    auto g = std::make_shared<FakeGraphic>(u"Node", u"n", u"A");
    SymbologyImport import(builder_, app_.get());
    try {
        import.InitSymbologyProperty(*g);
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Number(), kNoRelation);
    }
    // A relation that returns whatever the test puts into items. While items is empty it leads to
    // the second error, which differs from having no relation at all.
    struct One final : Relation {
        std::vector<MapLayerFeature> GetFeatures(const Graphic*) override { return items; }
        std::vector<GraphicPtr> GetGraphics(const gis::Feature&) override { return {}; }
        std::vector<MapLayerFeature> items;
    };
    auto relation = std::make_shared<One>();
    import.SetRelation(relation);
    try {
        import.InitSymbologyProperty(*g);
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Number(), kFeatureNotFound);
    }
    // The item carries the feature without a layer, so the import has to find the layer through
    // the feature's class. That is Valves, with its four values.
    relation->items.push_back({nullptr, nullptr, *app_->Document().Data().ClassById(1)->Find(4)});
    import.InitSymbologyProperty(*g, u"Kind");
    ASSERT_TRUE(builder_.HasGraphicType(u"Valves"));
    // The new type takes the father of the graphic's type, Root, and not the graphic's type Node
    // itself.
    EXPECT_EQ(builder_.FatherOf(u"Valves"), u"Root");
    // The given name replaces the type's name as the prefix of both the property and its filters,
    // hence Kind_Property and Kind_Gatevalve.
    EXPECT_EQ(builder_.types.at(u"Valves").properties.at(u"Kind_Property").size(), 4u);
    // Run again: the old filters go, the new ones are numbered from 1.
    builder_.AddFilter(u"Valves", u"Kind_Property", 9, u"stale");
    import.InitSymbologyProperty(*g, u"Kind");
    const auto& filters = builder_.types.at(u"Valves").properties.at(u"Kind_Property");
    // If the stale filter had survived there would be five, and if the run had added to the old
    // ones, nine.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters.front(), (std::pair<std::int16_t, std::u16string>{1, u"Kind_Gatevalve"}));
}

} // namespace
} // namespace vesk::spatial::link::testing
