// A small map and schematic for the link tools: classes Valves (12, points, with a coded
// material and a model-named diameter), Mains (30, lines) and Hydrants (40, shown only inside
// a group inside a group); a second map; graphics in two documents whose user data the tests
// set. Graphics and the workspace are in memory and count what is asked of them.
#pragma once

#include "platform/gis/fake.h"
#include "schematic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vesk::spatial::link::testing {

// Stands in for one drawn graphic. The tests read and set its public members directly, so a value
// put into data this way bypasses the checks of SetUserData.
struct FakeGraphic final : Graphic {
    FakeGraphic(std::u16string t, std::u16string n, std::u16string d)
        : type(std::move(t)), name(std::move(n)), document(std::move(d)) {}
    std::u16string TypeName() const override { return type; }
    std::u16string Name() const override { return name; }
    std::u16string DocumentName() const override { return document; }
    std::u16string UserData(std::u16string_view key) const override {
        // An empty key raises, but a key that was never written reads as empty text. Callers
        // therefore cannot tell a missing entry from an empty one; a test that must do so looks
        // into data itself.
        if (key.empty()) throw SchematicFailure(com::E_INVALIDARG);
        auto found = data.find(std::u16string(key));
        return found == data.end() ? u"" : found->second;
    }
    void SetUserData(std::u16string_view key, std::u16string_view value) override {
        // The check stands before the store, so a refused write leaves the old value in place.
        // Naming one key in failWrites lets a test fail the second of two writes after the first
        // has gone through.
        if (key.empty() || failWrites.contains(std::u16string(key)))
            throw SchematicFailure(com::E_INVALIDARG);
        data[std::u16string(key)] = value;
    }
    void Select() override { selected = true; }
    void Refresh() override { ++refreshes; }

    std::u16string type, name, document;
    std::map<std::u16string, std::u16string> data;
    std::set<std::u16string> failWrites;
    bool selected = false;
    int refreshes = 0;
};

// Holds the graphics in the order they were added, and the queries return them in that order. Type
// names are compared exactly here, so a tool that ignores case must do so itself.
struct FakeSchematic final : Schematic {
    std::vector<std::u16string> GraphicTypeNames() const override { return types; }
    bool HasGraphicType(std::u16string_view name) const override {
        return std::find(types.begin(), types.end(), name) != types.end();
    }
    std::vector<GraphicPtr> GraphicsOfType(std::u16string_view name) const override {
        // Counted even though the method is const, which is why typeReads is mutable. The index
        // test compares this count before and after repeated lookups.
        ++typeReads;
        std::vector<GraphicPtr> out;
        for (const auto& g : graphics)
            if (g->type == name) out.push_back(g);
        return out;
    }
    std::optional<std::u16string> ActiveDocumentName() const override { return active; }
    void UnselectAll() override {
        ++unselects;
        for (const auto& g : graphics)
            g->selected = false;
    }
    // With activeViewOnly set and no active document the result is empty, not the whole selection.
    std::vector<GraphicPtr> SelectedGraphics(bool activeViewOnly) const override {
        std::vector<GraphicPtr> out;
        for (const auto& g : graphics)
            if (g->selected && (!activeViewOnly || (active && g->document == *active)))
                out.push_back(g);
        return out;
    }
    void FitSelectionInFirstViews() override { ++fits; }
    std::uint64_t Generation() const override { return generation; }

    // Makes a graphic and, at the first use of its type, registers the type. Empty list arguments
    // leave FOID and FCID absent instead of storing empty text.
    std::shared_ptr<FakeGraphic> Add(std::u16string type, std::u16string name,
                                     std::u16string document, std::u16string oids = {},
                                     std::u16string classIds = {}) {
        // The type is registered before the strings are moved into the graphic below; afterwards
        // type would no longer hold the name.
        if (!HasGraphicType(type)) types.push_back(type);
        auto g =
            std::make_shared<FakeGraphic>(std::move(type), std::move(name), std::move(document));
        if (!oids.empty()) g->data[u"FOID"] = std::move(oids);
        if (!classIds.empty()) g->data[u"FCID"] = std::move(classIds);
        graphics.push_back(g);
        // A changed generation tells a reader that what it remembered of the graphics is out of
        // date. Writing to a graphic's user data does not change it.
        ++generation;
        return g;
    }

    std::vector<std::u16string> types;
    std::vector<std::shared_ptr<FakeGraphic>> graphics;
    std::optional<std::u16string> active;
    mutable int typeReads = 0;
    int unselects = 0, fits = 0;
    std::uint64_t generation = 1;
};

// The same numbers appear as text in the FCID lists of the tests, such as 12-30 for a valve
// followed by a main.
inline constexpr gis::ClassId kValves = 12, kMains = 30, kHydrants = 40;

// The map data: features 1..20 in each class; layers Valves, Mains, a group holding a group
// holding Hydrants; a second map showing Mains again.
inline std::unique_ptr<gis::fake::Source> MakeMapData() {
    auto data = std::make_unique<gis::fake::Source>("network");
    gis::ClassInfo valves{kValves,
                          "Valves",
                          "Valves",
                          "VALVE:ISOLATION",
                          gis::FeatureType::SimpleJunction,
                          gis::GeometryType::Point,
                          "",
                          {}};
    gis::Field diameter{"DIAMETER", "", gis::FieldType::Integer, 0, std::nullopt, "DIAMETER:SIZE"};
    // The domain mixes an integer code with a text code. The features below hold CI, which has a
    // name, or PE, which has none, so both outcomes of a lookup occur.
    gis::Field material{
        "MATERIAL",
        "",
        gis::FieldType::Text,
        8,
        gis::CodedDomain{"Materials",
                         {{std::int64_t{1}, "Steel"}, {std::string("CI"), "Cast iron"}}},
        ""};
    gis::Field code{"CODE",
                    "",
                    gis::FieldType::Integer,
                    0,
                    gis::CodedDomain{"Codes", {{std::int64_t{1}, "One"}, {std::int64_t{2}, "Two"}}},
                    ""};
    // The references returned by AddClass are kept past later calls and end up as pointers in the
    // layers, so the classes must stay where they are while the source lives.
    gis::FeatureClass& v = data->AddClass(valves, {diameter, material, code});
    gis::ClassInfo mains{
        kMains, "Mains", "Mains", "", gis::FeatureType::SimpleEdge, gis::GeometryType::Polyline,
        "",     {}};
    gis::FeatureClass& m =
        data->AddClass(mains, {{"NAME", "", gis::FieldType::Text, 30, std::nullopt, ""}});
    gis::ClassInfo hydrants{kHydrants,
                            "Hydrants",
                            "Hydrants",
                            "",
                            gis::FeatureType::SimpleJunction,
                            gis::GeometryType::Point,
                            "",
                            {}};
    gis::FeatureClass& h = data->AddClass(hydrants, {});
    for (gis::ObjectId oid = 1; oid <= 20; ++oid) {
        gis::Feature f;
        f.oid = oid;
        f.shape = gis::Geometry::MakePoint({double(oid), double(-oid)});
        // The values follow the order of the fields given to AddClass: diameter, material, code.
        // Valve 5 has 105, CI and 5 % 3 = 2; valve 6 has 106, PE and 0.
        f.values = {std::int64_t{100 + oid}, std::string(oid % 2 ? "CI" : "PE"),
                    std::int64_t{oid % 3}};
        f.class_id = kValves;
        data->Put(f);
        gis::Feature line;
        line.oid = oid;
        line.shape = gis::Geometry::MakePolyline();
        line.shape.AppendPoint({0, double(oid)});
        line.shape.AppendPoint({10, double(oid)});
        line.values = {std::string("main ") + std::to_string(oid)};
        gis::Feature hydrant;
        hydrant.oid = oid;
        hydrant.shape = gis::Geometry::MakePoint({5, 5});
        // Put takes the class from the feature's class id.
        line.class_id = kMains;
        hydrant.class_id = kHydrants;
        data->Put(line);
        data->Put(hydrant);
    }
    (void)v;
    gis::Layer valveLayer{"Valves", gis::LayerKind::Feature, true, &v, nullptr, {}};
    gis::Layer mainLayer{"Mains", gis::LayerKind::Feature, true, &m, nullptr, {}};
    gis::Layer hydrantLayer{"Hydrants", gis::LayerKind::Feature, true, &h, nullptr, {}};
    // The groups are built from the inside out, because each takes a copy of the layer it holds. A
    // change to hydrantLayer after this line would not reach the map.
    gis::Layer inner{"Inner", gis::LayerKind::Group, true, nullptr, nullptr, {hydrantLayer}};
    gis::Layer outer{"Outer", gis::LayerKind::Group, true, nullptr, nullptr, {inner}};
    data->AddMap({"Network", {valveLayer, mainLayer, outer}});
    data->AddMap({"Overview", {mainLayer}});
    return data;
}

class LinkFixture : public ::testing::Test {
  protected:
    LinkFixture() : app_(std::make_unique<gis::Application>(MakeMapData())) {}
    gis::Application& App() { return *app_; }
    // The fixture's schematic, not owned by those it is handed to.
    std::shared_ptr<Schematic> Schem() { return {std::shared_ptr<Schematic>(), &schematic_}; }
    // The result of the lookup is dereferenced unchecked, so the id must be one of the three class
    // constants. Feature below likewise needs an object id from 1 to 20.
    gis::FeatureClass& Class(gis::ClassId id) { return *app_->Document().Data().ClassById(id); }
    gis::Feature Feature(gis::ClassId id, gis::ObjectId oid) { return *Class(id).Find(oid); }

    // Members of a derived fixture are destroyed before these two, so the tools declared there
    // never outlive the application and schematic they were initialized with.
    std::unique_ptr<gis::Application> app_;
    FakeSchematic schematic_;
};

} // namespace vesk::spatial::link::testing
