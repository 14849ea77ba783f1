// Selection kept in step, feature attributes, geometry texts and identify, over the fixture's
// map and graphics.
#include "feature_fields.h"
#include "geometry_text.h"
#include "identify.h"
#include "link_fixture.h"
#include "messages.h"
#include "selection_sync.h"

#include <algorithm>
#include <clocale>

namespace vesk::spatial::link::testing {
namespace {

// Returns the number of the component error that f raises, or 0 when it raises nothing. Other
// exceptions pass through and fail the test.
int NumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComponentError& e) {
        return e.Number();
    }
    return 0;
}

class LinkSelection : public LinkFixture {
  protected:
    LinkSelection() {
        sync_.Initialize(Schem(), &App());
        // The map's zoom is a command looked up by name. Registering a counter under that name
        // lets the tests see when it is run.
        App().Document().Commands().Add(std::string(kZoomToSelectedFeatures), [this] { ++zooms_; });
        // Graphics a and b stand for the same valve in two documents, so one selected feature can
        // reach both. Graphic c stands for a hydrant, whose layer lies inside the nested groups.
        a_ = schematic_.Add(u"Node", u"a", u"A", u"5", u"12");
        b_ = schematic_.Add(u"Node", u"b", u"B", u"5", u"12");
        c_ = schematic_.Add(u"Link", u"c", u"A", u"7", u"40");
        schematic_.active = u"A";
    }
    gis::Map& Network() { return App().Document().MapAt(0); }
    // Searches the top layers alone. An id not found there gets the layer two groups down in the
    // last top layer, which is Hydrants, whatever the id was.
    const gis::Layer& LayerOf(gis::ClassId id) {
        for (const gis::Layer& l : Network().Layers())
            if (l.feature_class != nullptr && l.feature_class->Id() == id) return l;
        return Network().Layers().back().layers[0].layers[0];
    }
    std::vector<gis::ObjectId> Selected(gis::Map& map) {
        std::vector<gis::ObjectId> out;
        gis::SelectionCursor cursor = map.Selected();
        while (auto f = cursor.Next())
            out.push_back(f->class_id * 1000 + f->oid);
        return out;
    }
    SelectionSync sync_;
    std::shared_ptr<FakeGraphic> a_, b_, c_;
    int zooms_ = 0;
};

TEST_F(LinkSelection, MapToSchematicInEveryDocumentOrOnlyTheActiveOne) {
    Network().Select(LayerOf(kValves), Feature(kValves, 5));
    for (bool onlyActive : {false, true}) {
        sync_.selectOnlyInActiveView = onlyActive;
        sync_.SelectInSchematic();
        EXPECT_TRUE(a_->selected);
        // The first pass selects b and the second must leave it out, so the old schematic
        // selection has to be emptied before the new one is made.
        EXPECT_EQ(b_->selected, !onlyActive);
        EXPECT_FALSE(c_->selected);
    }
    EXPECT_EQ(schematic_.fits, 2);
}

// An empty map selection is carried over like any other: the graphics are unselected and the views
// are still fitted, unless the option is off.
TEST_F(LinkSelection, NothingSelectedEmptiesTheSchematicSelectionAndStillFits) {
    a_->selected = true;
    sync_.SelectInSchematic();
    EXPECT_FALSE(a_->selected);
    EXPECT_EQ(schematic_.fits, 1);
    sync_.zoomToSelectedInViews = false;
    b_->selected = true;
    sync_.SelectInSchematic();
    EXPECT_FALSE(b_->selected);
    EXPECT_EQ(schematic_.fits, 1);
}

TEST_F(LinkSelection, SchematicToMapSkipsHiddenLayersAndHonoursTheOptions) {
    a_->selected = c_->selected = true;
    // Graphic b is moved from valve 5 to valve 6, because otherwise its share in the result could
    // not be told from that of a.
    b_->data[u"FOID"] = u"6";
    b_->selected = true;
    // Main 1 has no graphic. It is there to be cleared by the first transfer.
    Network().Select(LayerOf(kMains), Feature(kMains, 1));
    sync_.SelectInMap();
    // Only the active document's graphics; the selection before is cleared.
    EXPECT_EQ(Selected(Network()), (std::vector<gis::ObjectId>{12005, 40007}));
    EXPECT_EQ(zooms_, 1);
    sync_.selectOnlyFromActiveView = false;
    sync_.zoomToSelectedInMap = false;
    App().selection_combination = 1; // adds to what is selected
    sync_.SelectInMap();
    // Valve 5 and hydrant 7 are selected a second time here and still appear once; just valve 6,
    // from the other document, is new.
    EXPECT_EQ(Selected(Network()), (std::vector<gis::ObjectId>{12005, 40007, 12006}));
    EXPECT_EQ(zooms_, 1);
    EXPECT_GT(App().Document().View().ScreenDisplay().selection_redraws, 0);

    App().selection_combination = 0;
    // The cast is sound because the map's own layer object is not const; LayerOf merely hands it
    // out as const.
    const_cast<gis::Layer&>(LayerOf(kHydrants)).visible = false;
    // A graphic passed in is used instead of the schematic's selection. Its layer is now hidden,
    // so nothing is added, yet the three features selected before are still cleared.
    sync_.SelectInMap(c_.get());
    EXPECT_TRUE(Selected(Network()).empty());
}

TEST_F(LinkSelection, WithoutApplicationOrSchematicTheComponentErrorsAreRaised) {
    SelectionSync lost;
    EXPECT_EQ(NumberOf([&] { lost.SelectInSchematic(); }), kNoApplication);
    lost.Initialize(nullptr, &App());
    EXPECT_EQ(NumberOf([&] { lost.SelectInMap(); }), kNoWorkspace);
    // The relation is made on first need: neither Initialize nor the failed call above has created
    // one.
    EXPECT_EQ(lost.GetRelation(), nullptr);
    // Selecting for a given feature without a schematic finds 0 graphics and does not raise. On
    // the way it creates the relation, as the next line shows.
    EXPECT_EQ(lost.SelectInSchematic(Feature(kValves, 5)), 0u);
    EXPECT_NE(lost.GetRelation(), nullptr);
}

class LinkFields : public LinkFixture {
  protected:
    LinkFields() {
        fields_.Initialize(Schem(), &App());
        // Same type and same name, but different documents and different features. Anything
        // remembered per graphic must take the document into account.
        g_ = schematic_.Add(u"Node", u"a", u"A", u"5-6", u"12");
        other_ = schematic_.Add(u"Node", u"a", u"B", u"6", u"12");
    }
    // The extension is found by its id and cast unchecked, so the application must offer an editor
    // under it.
    gis::Editor& Editor() {
        return *dynamic_cast<gis::Editor*>(App().FindExtension(gis::kEditorId));
    }
    FeatureFields fields_;
    std::shared_ptr<FakeGraphic> g_, other_;
};

TEST_F(LinkFields, ValuesAndCodedNamesOfTheFirstFeature) {
    // Field names ignore case. The list 5-6 names two features and the first one answers: valve 5
    // with diameter 100 + 5 = 105.
    EXPECT_EQ(fields_.GetValue(u"diameter", g_.get()), gis::Value(std::int64_t{105}));
    EXPECT_EQ(fields_.GetValueDomain(u"MATERIAL", g_.get()), u"Cast iron");
    // Valve 5 holds code 5 % 3 = 2, which the domain names Two.
    EXPECT_EQ(fields_.GetValueDomain(u"CODE", g_.get()), u"Two");
    EXPECT_EQ(fields_.GetValueDomain(u"DIAMETER", g_.get()), u""); // no domain
    // A graphic of another document with the same type and name is another graphic.
    EXPECT_EQ(fields_.GetValue(u"DIAMETER", other_.get()), gis::Value(std::int64_t{106}));
    EXPECT_EQ(fields_.GetValueDomain(u"MATERIAL", other_.get()), u""); // "PE" has no code
    // An empty field name or a null graphic gives no value, whereas a field that the class does
    // not have raises.
    EXPECT_FALSE(fields_.GetValue(u"", g_.get()));
    EXPECT_FALSE(fields_.GetValue(u"DIAMETER", nullptr));
    EXPECT_EQ(NumberOf([&] { fields_.GetValue(u"WIDTH", g_.get()); }), kFieldNotFound);
    // Asked again, because a failed search must raise the second time too and not return something
    // remembered from the first.
    EXPECT_EQ(NumberOf([&] { fields_.GetValue(u"WIDTH", g_.get()); }), kFieldNotFound);
    auto unrelated = schematic_.Add(u"Node", u"u", u"A");
    EXPECT_EQ(NumberOf([&] { fields_.GetValue(u"DIAMETER", unrelated.get()); }), kFeatureNotFound);
}

TEST_F(LinkFields, ModelNamesNameFields) {
    fields_.useModelName = true;
    // With the separator in use any whole part of the model name will do; with exact matching just
    // the full name does. A separator of two colons does not occur in DIAMETER:SIZE, so the name
    // stays in one piece and size does not match. A field without a model name is found by its own
    // name.
    struct Case {
        std::u16string separator, name;
        bool exact, found;
    };
    // DIAMETER's model name is "DIAMETER:SIZE"; MATERIAL has none.
    const Case cases[] = {
        {u":", u"size", false, true},   {u":", u"diameter", false, true},
        {u":", u"IZE", false, false},   {u":", u"material", false, true},
        {u":", u"size", true, false},   {u":", u"diameter:size", true, true},
        {u"::", u"size", false, false},
    };
    for (const Case& c : cases) {
        // A new object for each case has its options set before the first lookup, so nothing found
        // under other options can play a part.
        FeatureFields fresh;
        fresh.Initialize(Schem(), &App());
        fresh.useModelName = true;
        fresh.useExactModelName = c.exact;
        fresh.modelNameSeparator = c.separator;
        // NumberOf gives 0 when nothing was raised, which here means that the field was found.
        EXPECT_EQ(NumberOf([&] { fresh.GetValue(c.name, g_.get()); }) == 0, c.found)
            << std::string(c.name.begin(), c.name.end());
    }
}

TEST_F(LinkFields, SetValueIsOneNamedOperationUndoneOnFailure) {
    EXPECT_EQ(NumberOf([&] { fields_.SetValue(u"DIAMETER", g_.get(), std::int64_t{1}); }),
              kNotEditing);
    FeatureFields noApp;
    // Without an application there is no editor to ask, which is reported differently from an
    // editor that is not editing.
    EXPECT_EQ(NumberOf([&] { noApp.SetValue(u"DIAMETER", g_.get(), std::int64_t{1}); }), kNoEditor);

    Editor().StartEditing();
    // The field holds integers, so 250.4 is stored as 250.
    fields_.SetValue(u"DIAMETER", g_.get(), 250.4);
    EXPECT_EQ(Class(kValves).Find(5)->values[0], gis::Value(std::int64_t{250}));
    EXPECT_EQ(fields_.GetValue(u"DIAMETER", g_.get()), gis::Value(std::int64_t{250}));
    // This is the name used when the caller gives none. A successful edit also refreshes the
    // graphic once and invalidates the map display once.
    EXPECT_EQ(Editor().Operations(), std::vector<std::string>{"Attribute Update"});
    EXPECT_EQ(g_->refreshes, 1);
    EXPECT_EQ(Editor().GetDisplay().invalidated.size(), 1u);

    // Too long for the field: refused by the store, the operation undone, nothing written.
    EXPECT_ANY_THROW(
        fields_.SetValue(u"MATERIAL", g_.get(), std::string("far too long"), "Rename"));
    // An operation left open would draw later edits into it. The text has 12 characters and the
    // field takes 8, so the store refuses it after the operation has begun.
    EXPECT_FALSE(App().Document().Data().InOperation());
    EXPECT_EQ(Class(kValves).Find(5)->values[1], gis::Value(std::string("CI")));
    EXPECT_ANY_THROW(fields_.SetValue(u"DIAMETER", g_.get(), std::string("wide")));
    // Neither refused edit left an entry, so the list still holds just the first update.
    EXPECT_EQ(Editor().Operations().size(), 1u);
    Editor().StopEditing(true);
    EXPECT_EQ(Class(kValves).Find(5)->values[0], gis::Value(std::int64_t{250}));
}

TEST_F(LinkFields, AFeatureOfOtherDataIsNotEdited) {
    gis::fake::Source other("other");
    // The foreign class agrees with the document's in id, name, object id and field. Comparing ids
    // would therefore take its feature for valve 5 of the document.
    gis::FeatureClass& foreign =
        other.AddClass({kValves,
                        "Valves",
                        "Valves",
                        "",
                        gis::FeatureType::Simple,
                        gis::GeometryType::Point,
                        "",
                        {}},
                       {{"DIAMETER", "", gis::FieldType::Integer, 0, std::nullopt, ""}});
    gis::Feature f;
    f.oid = 5;
    f.class_id = kValves;
    f.values = {std::int64_t{1}};
    other.Put(f);
    struct Foreign final : Relation {
        std::vector<MapLayerFeature> GetFeatures(const Graphic*) override {
            return {{nullptr, &layer, *layer.feature_class->Find(5)}};
        }
        std::vector<GraphicPtr> GetGraphics(const gis::Feature&) override { return {}; }
        gis::Layer layer;
    };
    auto relation = std::make_shared<Foreign>();
    relation->layer.feature_class = &foreign;
    fields_.SetRelation(relation);
    Editor().StartEditing();
    // Refused although editing is on: the editing session covers the document's data, not the
    // other source. Neither source may be changed under the other's ids.
    EXPECT_EQ(NumberOf([&] { fields_.SetValue(u"DIAMETER", g_.get(), std::int64_t{2}); }),
              kFeatureNotFound);
    EXPECT_EQ(foreign.Find(5)->values[0], gis::Value(std::int64_t{1}));
    Editor().StopEditing(false);
}

TEST(LinkGeometry, TextsOfPointsSegmentsAndLines) {
    gis::Geometry line = gis::Geometry::MakePolyline();
    line.AppendPoint({0, 0});
    line.AppendPoint({1.5, 2});
    line.AppendPoint({-3, 1e20});
    // Two separate paths of one segment each, to show how a gap between paths is treated in the
    // expected text.
    gis::Geometry two = gis::Geometry::MakePolyline();
    two.AppendPoint({0, 0});
    two.AppendPoint({1, 1});
    two.StartPath();
    two.AppendPoint({5, 5});
    two.AppendPoint({6, 7});
    // A point is written as x;y without a count. A line starts with the number of segments plus
    // one, then its first point, then the end of each segment. So the two paths give 3 with 0;0,
    // 1;1 and 6;7, and the start of the second path, 5;5, does not appear. Numbers have up to 15
    // significant digits and an exponent of at least two digits.
    const std::pair<gis::Geometry, std::u16string> cases[] = {
        {gis::Geometry::MakePoint({10.5, -3}), u"10.5;-3"},
        {gis::Geometry::MakePoint({1.0 / 3, 0.00001}), u"0.333333333333333;1E-05"},
        {line, u"3;0;0;1.5;2;-3;1E+20;"},
        {two, u"3;0;0;1;1;6;7;"},
        {gis::Geometry::MakePolyline(), u"0;"},
    };
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later call to setlocale may overwrite the text that the pointer
    // refers to.
    const std::string saved = before != nullptr ? before : "C";
    // Under a comma locale the decimal points become commas; nothing else changes.
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, locale) == nullptr) continue; // not installed
        const bool comma = std::localeconv()->decimal_point[0] == ',';
        for (const auto& [g, text] : cases) {
            std::u16string expected = text;
            if (comma) std::replace(expected.begin(), expected.end(), u'.', u',');
            EXPECT_EQ(GeometryText(g), expected) << locale;
            // The same geometry goes through its binary form and must give the same text.
            EXPECT_EQ(GeometryTextOfWkb(g.ToWkb()), expected) << locale;
        }
    }
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/setup installs it";
    EXPECT_EQ(GeometryText(gis::Geometry::MakePoint({10.5, -3})), u"10,5;-3");
    // The locale belongs to the whole process, so later tests would write commas if it were not
    // put back.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(LinkGeometry, BytesThatHoldNoGeometryRaise1004) {
    gis::Geometry line = gis::Geometry::MakePolyline();
    line.AppendPoint({0, 0});
    line.AppendPoint({1, 2});
    std::vector<std::uint8_t> wkb = line.ToWkb();
    // Losing three bytes cuts into the last coordinate, so the header is valid but the data ends
    // too early.
    std::vector<std::uint8_t> truncated(wkb.begin(), wkb.end() - 3);
    std::vector<std::uint8_t> huge = wkb;
    // These four bytes hold the count, after one byte for the byte order and four for the type.
    // Set to 0xFF they read the same in either byte order. The count has to be checked against the
    // bytes present before memory is taken for it.
    huge[5] = huge[6] = huge[7] = huge[8] = 0xFF; // a point count of four thousand million
    // Well formed, little endian, type 3 and no rings. It is refused for its type, as the text
    // form covers points and lines.
    const std::vector<std::uint8_t> polygon = {1, 3, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& bytes : {truncated, huge, polygon, std::vector<std::uint8_t>{}})
        EXPECT_EQ(NumberOf([&] { GeometryTextOfWkb(bytes); }), kNoGeometry);
    // A GeoPackage blob: header, no envelope, then the WKB.
    std::vector<std::uint8_t> blob = {'G', 'P', 0, 1, 0, 0, 0, 0};
    // The header takes eight bytes: two letters, version, flags and a four-byte reference system
    // id. The reader must skip them before it finds the byte order mark of the geometry.
    blob.insert(blob.end(), wkb.begin(), wkb.end());
    EXPECT_EQ(GeometryTextOfWkb(blob), u"2;0;0;1;2;");
}

class LinkIdentify : public LinkFixture {
  protected:
    LinkIdentify() {
        identify_.Initialize(Schem(), &App());
        // Notes the number of layers in each dialog, so the length of shown_ is the number of
        // dialogs opened.
        App().on_identify = [this](const gis::IdentifyDialog& d) {
            shown_.push_back(d.layers.size());
        };
    }
    Identify identify_;
    std::vector<std::size_t> shown_;
};

TEST_F(LinkIdentify, ADialogEachTimeOrTheAttributeWindowWhileEditing) {
    auto two = schematic_.Add(u"Node", u"a", u"A", u"5-6", u"12");
    auto none = schematic_.Add(u"Node", u"b", u"A");
    identify_.Show(two.get());
    identify_.Show(none.get());
    identify_.Show(nullptr);
    // Features 5 and 6 give two entries, and a graphic without features still opens an empty
    // dialog. The null graphic opens none, so there are two numbers for three calls.
    EXPECT_EQ(shown_, (std::vector<std::size_t>{2, 0}));

    auto& editor = *dynamic_cast<gis::Editor*>(App().FindExtension(gis::kEditorId));
    auto& window =
        *dynamic_cast<gis::AttributeWindow*>(editor.FindExtension(gis::kAttributeWindowId));
    editor.StartEditing();
    // Something is selected beforehand so that the next call can be seen to clear it.
    App().Document().View().FocusMap().Select(App().Document().ActiveMap().Layers()[1],
                                              Feature(kMains, 1));
    // While editing, a graphic without features empties the map selection and leaves the attribute
    // window closed.
    identify_.Show(none.get());
    EXPECT_EQ(App().Document().View().FocusMap().SelectionCount(), 0u);
    EXPECT_FALSE(window.visible);
    identify_.Show(two.get());
    EXPECT_EQ(App().Document().View().FocusMap().SelectionCount(), 2u);
    EXPECT_TRUE(window.visible);
    // Still the two dialogs from before editing began: the attribute window takes their place
    // during an edit.
    EXPECT_EQ(shown_.size(), 2u);
    editor.StopEditing(false);
    Identify lost;
    EXPECT_EQ(NumberOf([&] { lost.Show(two.get()); }), kNoApplication);
}

} // namespace
} // namespace vesk::spatial::link::testing
