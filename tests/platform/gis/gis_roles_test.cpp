// One suite over the fake, the GeoPackage and PostGIS: each must give back the generated
// network whole, with the same answers.
#include "gis_sources.h"
#include "platform/gis/application.h"

#include <algorithm>
#include <set>

namespace vesk::gis::testing {
namespace {

using Reference = std::unique_ptr<fake::Source>;

// Runs one suite against three backends and holds the answers against a reference network built in
// memory. Open, from SourceTest, gives the source under test; Expected builds the reference on its
// first call and shares it from then on, so tests may only read it. All and ExpectSameFeature
// compare the two sides feature by feature. The first tests read classes, features, network,
// traces and maps; the later ones select and edit, and those that edit open with Open(true). Names
// and counts written into the tests come from the generated sample and must change with it.
const Reference& Expected() {
    static const Reference reference = samples::BuildWaterNetwork();
    return reference;
}

// Collects the features in the order the cursor gives them. Next fills the same f each time, so
// the copy made by push_back is what keeps a row. Callers compare two such lists by index, which
// also requires both sources to give the same order.
std::vector<Feature> All(FeatureClass& c) {
    std::vector<Feature> out;
    Feature f;
    for (auto cursor = c.Search(); cursor->Next(f);)
        out.push_back(f);
    return out;
}

// Every check is an EXPECT, so a feature that differs in several parts reports all of them at
// once.
void ExpectSameFeature(const Feature& want, const Feature& got) {
    EXPECT_EQ(want.class_id, got.class_id);
    EXPECT_EQ(want.oid, got.oid);
    EXPECT_EQ(want.values, got.values) << "class " << want.class_id << " oid " << want.oid;
    EXPECT_EQ(want.shape, got.shape) << "class " << want.class_id << " oid " << want.oid;
}

// Adds nothing to SourceTest; a type of its own names the suite and lets the instantiation at the
// end give it the backends.
class GisRoles : public SourceTest {};

TEST_P(GisRoles, ContainerListsTheClassesWithTheirFieldsSubtypesAndDomains) {
    auto data = Open();
    EXPECT_EQ(data->Name(), "water");
    // Fatal, because the loop below asks for five classes by position.
    ASSERT_EQ(data->ClassCount(), 5);
    struct Want {
        ClassId id;
        const char* name;
        FeatureType type;
        GeometryType geometry;
        const char* model;
    };
    // Rows stand in container order as well as in id order. The loop uses both: ClassAt(i) must
    // have row i's id, and ClassById must give the very same object, compared by address.
    const Want want[] = {
        {1, "junctions", FeatureType::SimpleJunction, GeometryType::Point, "JUNCTION"},
        {2, "valves", FeatureType::SimpleJunction, GeometryType::Point, "VALVE"},
        {3, "hydrants", FeatureType::SimpleJunction, GeometryType::Point, ""},
        {4, "pipes", FeatureType::SimpleEdge, GeometryType::Polyline, "PIPE"},
        {5, "mains", FeatureType::ComplexEdge, GeometryType::Polyline, "MAIN"}};
    for (int i = 0; i < 5; ++i) {
        const ClassInfo& info = data->ClassAt(i).Info();
        EXPECT_EQ(info.id, want[i].id);
        EXPECT_EQ(info.name, want[i].name);
        EXPECT_EQ(info.type, want[i].type);
        EXPECT_EQ(info.geometry, want[i].geometry);
        EXPECT_EQ(info.model_name, want[i].model);
        EXPECT_EQ(data->ClassById(want[i].id), &data->ClassAt(i));
    }
    // Names match whole but in any letter case: "PIPES" finds pipes, "pipe" finds nothing. An
    // unknown id or name gives null and does not throw.
    EXPECT_EQ(data->ClassByName("PIPES"), data->ClassById(4));
    EXPECT_EQ(data->ClassById(6), nullptr);
    EXPECT_EQ(data->ClassByName("pipe"), nullptr);

    FeatureClass& junctions = *data->ClassById(1);
    EXPECT_EQ(junctions.Info().alias, "Junctions");
    // Positions count from 0 over the data fields. The fid column is the row's id and not a field,
    // so asking for it gives -1.
    EXPECT_EQ(junctions.FieldIndex("MATERIAL"), 1);
    EXPECT_EQ(junctions.FieldIndex("fid"), -1);
    EXPECT_EQ(junctions.Fields()[2].type, FieldType::Double);
    EXPECT_TRUE(junctions.HasSubtypes());
    EXPECT_EQ(junctions.SubtypeName(3), "Cap");
    // A code without a subtype gives an empty name, not an error.
    EXPECT_EQ(junctions.SubtypeName(9), "");
    EXPECT_FALSE(data->ClassById(2)->HasSubtypes());

    // Domain codes are typed values: text "CI" for a material, the integer 0 for a valve status. A
    // code that came back as text in place of an integer would fail the comparison.
    const auto& material = junctions.Fields()[1].domain;
    ASSERT_TRUE(material.has_value());
    EXPECT_EQ(material->name, "Material");
    ASSERT_EQ(material->values.size(), 3u);
    EXPECT_EQ(material->values[2].name, "Cast iron");
    EXPECT_EQ(material->values[2].code, Value(std::string("CI")));
    const auto& status = data->ClassById(2)->Fields()[1].domain;
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->values[0].code, Value(std::int64_t{0}));
    EXPECT_EQ(status->values[1].name, "Open");
    EXPECT_EQ(data->ClassById(2)->Fields()[0].alias, "Valve type");
}

TEST_P(GisRoles, EveryFeatureReadsBackAsGenerated) {
    auto data = Open();
    for (int i = 0; i < Expected()->ClassCount(); ++i) {
        FeatureClass& want = Expected()->ClassAt(i);
        // Classes are paired by id, not by position, so their order in the container plays no part
        // here.
        FeatureClass& got = *data->ClassById(want.Id());
        std::vector<Feature> a = All(want), b = All(got);
        ASSERT_EQ(a.size(), b.size()) << want.Info().name;
        EXPECT_EQ(got.Count(), static_cast<std::int64_t>(a.size()));
        for (std::size_t k = 0; k < a.size(); ++k)
            ExpectSameFeature(a[k], b[k]);
        auto found = got.Find(a.back().oid);
        ASSERT_TRUE(found.has_value());
        ExpectSameFeature(a.back(), *found);
        // An id 1000 past the last one read gives an empty optional and no error.
        EXPECT_FALSE(got.Find(a.back().oid + 1000).has_value());
    }
    // Subtype codes come from the subtype field; nulls stay null.
    FeatureClass& junctions = *data->ClassById(1);
    auto first = junctions.Find(1);
    ASSERT_TRUE(first);
    // The code is an optional and is dereferenced on the next line, hence the fatal check.
    ASSERT_TRUE(junctions.SubtypeCode(*first));
    EXPECT_FALSE(junctions.SubtypeName(*junctions.SubtypeCode(*first)).empty());
    EXPECT_TRUE(IsNull(first->values[1])) << "the generator leaves every 17th material unknown";
}

TEST_P(GisRoles, NetworkAnswersElementQueriesBothWays) {
    auto data = Open();
    const Network* net = data->GetNetwork();
    ASSERT_NE(net, nullptr);
    const Network& want = *Expected()->GetNetwork();
    // The network must point back at the container it was opened from, the same object and not an
    // equal one.
    EXPECT_EQ(net->Container(), data.get());
    EXPECT_EQ(net->JunctionCount(), want.JunctionCount());
    EXPECT_EQ(net->EdgeCount(), want.EdgeCount());
    for (ElementType type : {ElementType::Junction, ElementType::Edge}) {
        for (ElementId eid : want.ElementIds(type)) {
            const Element& w = want.At(eid, type);
            const Element& g = net->At(eid, type);
            ASSERT_EQ(std::tie(w.class_id, w.oid, w.sub_id), std::tie(g.class_id, g.oid, g.sub_id))
                << eid;
            // Asks the reverse question, from class, object and sub-id back to the element id.
            // With At above, each element of the reference is checked in both directions, and the
            // equal counts leave no room for extra elements.
            EXPECT_EQ(net->Eid(g.class_id, g.oid, g.sub_id, type), eid);
        }
    }
    // The two lookups fail in different ways: At throws for an id that is not of the type asked
    // for, while Eid gives 0 when no element matches. Callers of Eid must therefore test for 0
    // before they pass the result on.
    EXPECT_THROW(net->At(1, ElementType::Edge), NotFound);
    EXPECT_EQ(net->Eid(1, 999999, -1, ElementType::Junction), 0);

    // A junction's point is its feature's point.
    const Element& j = net->At(10, ElementType::Junction);
    auto jf = data->ClassById(j.class_id)->Find(j.oid);
    ASSERT_TRUE(jf);
    EXPECT_EQ(jf->shape.PointAt(0), net->JunctionPoint(10));

    // The main: six edge elements along its sub-ids, each span ending where the next begins.
    auto main = net->ComplexEdge(5, 1);
    ASSERT_EQ(main.size(), 6u);
    for (std::size_t i = 0; i < main.size(); ++i) {
        EXPECT_EQ(net->At(main[i], ElementType::Edge).sub_id, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_EQ(net->EdgeEnds(main[i - 1]).second, net->EdgeEnds(main[i]).first);
        }
    }
    // With -1 as sub-id, a complex edge answers with its first element. Sub-ids count from 1 and
    // the list from 0, so sub-id 4 is main[3].
    EXPECT_EQ(net->Eid(5, 1, -1, ElementType::Edge), main[0]);
    EXPECT_EQ(net->Eid(5, 1, 4, ElementType::Edge), main[3]);
    // The self-loop: the last pipe starts and ends at one junction.
    ElementId loop = net->Eid(4, data->ClassById(4)->Count(), -1, ElementType::Edge);
    auto [from, to] = net->EdgeEnds(loop);
    EXPECT_EQ(from, to);
}

TEST_P(GisRoles, TraceIsTheSameWalkOnEverySource) {
    auto data = Open();
    const Network& net = *data->GetNetwork();
    const ElementId barriers[] = {20, 21, 40};
    TraceResult got = net.Trace(1, barriers);
    TraceResult want = Expected()->GetNetwork()->Trace(1, barriers);
    // Both parts of the result may be absent, so they are tested before they are dereferenced.
    ASSERT_TRUE(got.junctions && got.edges);
    // Compares the elements reached and not just how many there are.
    EXPECT_EQ(*got.junctions, *want.junctions);
    EXPECT_EQ(*got.edges, *want.edges);
    // Without barriers the generated network is one piece.
    TraceResult all = net.Trace(1, {});
    EXPECT_EQ(all.junctions->size(), net.JunctionCount());
    EXPECT_EQ(all.edges->size(), net.EdgeCount());
    // A barrier stops the walk and is itself left out of the junctions reached.
    for (ElementId b : barriers)
        EXPECT_EQ(std::count(got.junctions->begin(), got.junctions->end(), b), 0);
}

TEST_P(GisRoles, MapsLayersAndRenderersComeBackAsDrawn) {
    auto data = Open();
    ASSERT_EQ(data->Maps().size(), 2u);
    const MapDef& map = data->Maps()[0];
    EXPECT_EQ(map.name, "Water network");
    EXPECT_EQ(data->Maps()[1].name, "Overview");
    ASSERT_EQ(map.layers.size(), 2u);
    const Layer& group = map.layers[0];
    EXPECT_EQ(group.kind, LayerKind::Group);
    std::vector<std::string> names;
    for (const Layer& l : group.layers)
        names.push_back(l.name);
    // Order counts here: the later tests pick layers of this group by position, 2 for Valves and 3
    // for Hydrants.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Mains", "Pipes", "Valves", "Hydrants", "Junctions"}));
    // One class, two layers, two renderers.
    const Layer& pipes = group.layers[1];
    const Layer& by_material = map.layers[1];
    EXPECT_EQ(pipes.feature_class, by_material.feature_class);
    EXPECT_EQ(pipes.feature_class, data->ClassById(4));
    EXPECT_FALSE(by_material.visible);

    ASSERT_TRUE(pipes.renderer);
    const Renderer& breaks = *pipes.renderer;
    EXPECT_EQ(breaks.kind, RendererKind::ClassBreaks);
    EXPECT_EQ(breaks.field, "diameter");
    // Fatal, since breaks up to index 3 are read below.
    ASSERT_EQ(breaks.breaks.size(), 4u);
    EXPECT_EQ(breaks.breaks[1].label, "101 - 150");
    EXPECT_EQ(breaks.breaks[3].upper, 300);
    EXPECT_EQ(breaks.breaks[2].symbol.kind, SymbolKind::SimpleLine);
    EXPECT_EQ(breaks.breaks[2].symbol.style, 2);
    EXPECT_EQ(breaks.breaks[2].symbol.width, 3);

    const Renderer& valves = *group.layers[2].renderer;
    EXPECT_EQ(valves.kind, RendererKind::UniqueValue);
    EXPECT_EQ(valves.fields, std::vector<std::string>{"valve_type"});
    ASSERT_EQ(valves.values.size(), 3u);
    // Gives a pointer, null when the value is not listed. "Plug" gives null although this renderer
    // has a default symbol in use, so falling back to the default is the caller's part.
    const RenderedValue* butterfly = valves.FindValue("Butterfly");
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(butterfly->label, "Butterfly valve");
    EXPECT_EQ(butterfly->heading, "Valve type");
    EXPECT_EQ(butterfly->symbol.kind, SymbolKind::CharacterMarker);
    EXPECT_EQ(butterfly->symbol.font, "Liberation Sans");
    EXPECT_EQ(butterfly->symbol.code, 66);
    EXPECT_EQ(butterfly->symbol.color, 0x00FF00u);
    EXPECT_EQ(valves.FindValue("Plug"), nullptr);
    EXPECT_EQ(valves.values[2].symbol.length, 10);
    EXPECT_EQ(valves.values[2].symbol.angle, 90);
    ASSERT_TRUE(valves.default_symbol);
    EXPECT_TRUE(valves.use_default);
    // The default symbol is itself made of two symbols, so nested parts have to come back too, and
    // in their order.
    ASSERT_EQ(valves.default_symbol->layers.size(), 2u);
    EXPECT_EQ(valves.default_symbol->layers[0].style, 1);
    EXPECT_EQ(valves.default_symbol->layers[1].kind, SymbolKind::CharacterMarker);

    const Renderer& hydrants = *group.layers[3].renderer;
    EXPECT_EQ(hydrants.kind, RendererKind::SingleSymbol);
    EXPECT_EQ(hydrants.symbol.style, 2);
    EXPECT_EQ(hydrants.symbol.x_offset, 1.5);
    EXPECT_EQ(hydrants.symbol.color, 0x0000C0u);
    // The overview's layer shares the main's renderer.
    EXPECT_EQ(data->Maps()[1].layers[0].renderer->symbol.kind, SymbolKind::CartographicLine);
}

TEST_P(GisRoles, AreaSelectionIsStableAndSkipsHiddenLayersAndDuplicates) {
    Application app(Open());
    Map& map = app.Document().ActiveMap();
    // Around the first grid junction (1000000, 6000000): it, and the pipes and main leaving it.
    Envelope area{999'970, 5'999'970, 1'000'030, 6'000'030};
    std::size_t added = map.SelectByArea(area);
    EXPECT_GT(added, 1u);
    EXPECT_EQ(map.SelectionCount(), added);
    // Starts a new cursor on each call and walks it until Next gives nothing. Calling it twice
    // therefore shows whether the order holds from one walk to the next.
    auto listed = [&] {
        std::vector<std::pair<ClassId, ObjectId>> out;
        SelectionCursor c = map.Selected();
        while (auto f = c.Next())
            out.emplace_back(f->class_id, f->oid);
        return out;
    };
    auto first = listed();
    EXPECT_EQ(first, listed());
    // The set drops repeats, so equal sizes mean that no feature is listed twice. Pipes are where
    // it could happen, as two layers of the map show that one class.
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), first.size());
    EXPECT_TRUE(std::count(first.begin(), first.end(), std::pair<ClassId, ObjectId>{5, 1}));
    EXPECT_EQ(map.SelectByArea(area), 0u) << "selecting again adds nothing";
    map.ClearSelection();
    EXPECT_EQ(map.SelectionCount(), 0u);
    EXPECT_TRUE(listed().empty());

    const Layer& hydrants = map.Layers()[0].layers[3];
    auto h = hydrants.feature_class->Find(2);
    ASSERT_TRUE(h);
    // Selected twice on purpose: the count below must stay at 1.
    map.Select(hydrants, *h);
    map.Select(hydrants, *h);
    EXPECT_EQ(map.SelectionCount(), 1u);
    // The first refusal is for a group layer, the second for a layer whose class is not the
    // feature's own.
    EXPECT_THROW(map.Select(map.Layers()[0], *h), Error);
    EXPECT_THROW(map.Select(map.Layers()[0].layers[0], *h), Error) << "a hydrant is not a main";
}

TEST_P(GisRoles, EditSessionIsATransactionAndAnOperationASavepoint) {
    auto data = Open(true);
    FeatureClass& hydrants = *data->ClassById(3);
    const std::int64_t before = hydrants.Count();
    Feature h = hydrants.Create();
    h.shape = Geometry::MakePoint({1'000'050, 6'000'050});
    h.values = {250.0, std::string("O'Brien \"Ltd\"")};
    EXPECT_THROW(hydrants.Store(h), Error) << "no edit session";

    // Session one: one kept operation, one undone, then the whole session dropped.
    data->StartEditing();
    data->StartOperation();
    // Storing a new feature writes its object id into h; the lookups below depend on that.
    hydrants.Store(h);
    ASSERT_TRUE(h.HasOid());
    data->StopOperation();
    data->StartOperation();
    Feature changed = h;
    changed.values[0] = 999.0;
    hydrants.Store(changed);
    // Within the open operation a read already sees the change.
    EXPECT_EQ(hydrants.Find(h.oid)->values[0], Value(999.0));
    // Undoes the second operation alone: the value goes from 999 back to 250, while the feature
    // stored by the first operation stays.
    data->AbortOperation();
    ASSERT_TRUE(hydrants.Find(h.oid));
    EXPECT_EQ(hydrants.Find(h.oid)->values, h.values);
    // Passing false drops the whole session, the operation that was stopped normally included, so
    // the feature is gone and the count is back at its start.
    data->StopEditing(false);
    EXPECT_FALSE(hydrants.Find(h.oid).has_value());
    EXPECT_EQ(hydrants.Count(), before);

    // Session two: saved.
    Feature kept = hydrants.Create();
    kept.shape = Geometry::MakePoint({1'000'060, 6'000'060});
    kept.values = {300.0, std::string("City")};
    // Copied while kept still has no object id, so storing both makes two features; a copy taken
    // after the first Store would carry that id and write the same feature twice.
    Feature doomed = kept;
    data->StartEditing();
    EXPECT_THROW(data->StartEditing(), Error);
    data->StartOperation();
    EXPECT_THROW(data->StartOperation(), Error) << "operations do not nest";
    hydrants.Store(kept);
    hydrants.Store(doomed);
    data->StopOperation();
    data->StopEditing(true);
    EXPECT_EQ(hydrants.Count(), before + 2);
    ASSERT_TRUE(hydrants.Find(kept.oid));
    EXPECT_EQ(hydrants.Find(kept.oid)->values, kept.values);

    // A deleted feature is not found; writing it back does not bring it back.
    data->StartEditing();
    // Deletes without an operation around it: an open session is enough for a change.
    hydrants.Delete(doomed.oid);
    data->StopEditing(true);
    EXPECT_FALSE(hydrants.Find(doomed.oid).has_value());
    data->StartEditing();
    // The feature still carries its old object id, so Store takes it for a change to an existing
    // row and finds none; it must not add it as new.
    EXPECT_THROW(hydrants.Store(doomed), NotFound);
    EXPECT_THROW(hydrants.Delete(doomed.oid), NotFound);
    Feature wrong = hydrants.Create();
    // The first field holds a number, as in the 250.0 above, so text in that place is refused.
    wrong.values = {std::string("not a number"), std::string("x")};
    EXPECT_THROW(hydrants.Store(wrong), Error);
    data->StopEditing(false);
    EXPECT_FALSE(hydrants.Find(doomed.oid).has_value());
    // Of the two features saved in session two, only kept is left.
    EXPECT_EQ(hydrants.Count(), before + 1);
}

TEST_P(GisRoles, SelectionSkipsAFeatureDeletedAfterItWasSelected) {
    Application app(Open(true));
    Map& map = app.Document().ActiveMap();
    const Layer& valves = map.Layers()[0].layers[2];
    // Find's result is used untested, so the sample must hold valves 1, 2 and 3.
    for (ObjectId oid : {1, 2, 3})
        map.Select(valves, *valves.feature_class->Find(oid));
    // The editor is found by name as a general extension. The cast gives null both when there is
    // none and when it is of another kind.
    auto* editor = dynamic_cast<Editor*>(app.FindExtension("QUIBCORE.EDITOR"));
    ASSERT_NE(editor, nullptr);
    editor->StartEditing();
    EXPECT_EQ(editor->EditState(), 1);
    editor->StartOperation();
    valves.feature_class->Delete(2);
    editor->StopOperation("Delete valve");
    // This cursor starts while the session is still open, so the deletion counts before it is
    // saved, and the selection is not told of it separately.
    SelectionCursor c = map.Selected();
    EXPECT_EQ(c.Next()->oid, 1);
    EXPECT_EQ(c.Next()->oid, 3);
    EXPECT_FALSE(c.Next());
    editor->StopEditing(false);
    EXPECT_EQ(editor->EditState(), 0);
    // Dropping the session takes back the deletion but not the list of operation names.
    EXPECT_EQ(editor->Operations(), std::vector<std::string>{"Delete valve"});
}

// Runs each TEST_P above once for each of the three backends; BackendName supplies the ending of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Gis, GisRoles,
                         ::testing::Values(Backend::Fake, Backend::GeoPackage, Backend::Postgis),
                         BackendName);

} // namespace
} // namespace vesk::gis::testing
