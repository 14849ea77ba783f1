// The automation classes as the object model and hosts reach them: by programmatic
// identifier, called by name, failing with the component's numbered errors; the workspace's
// procedure sets as the shared look-up finds them.
#include "automation.h"
#include "graphic_stubs.h"
#include "host_relation.h"
#include "link_fixture.h"
#include "messages.h"

#include "cvo/workspace.h"
#include "platform/com/collection.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "spatial/common/component_error.h"
#include "spatial/common/procedure_sets.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vesk::spatial::link::testing {
namespace {

class LinkAutomation : public ::testing::Test {
  protected:
    // The classes must be registered before Make can find them by their programmatic identifiers.
    void SetUp() override { RegisterLinkClasses(); }
    // Tests give the short class name; the component's prefix is put in front here.
    static com::Ptr<com::IDispatch> Make(std::u16string_view name) {
        return com::Create<com::IDispatch>(std::u16string(kProgIdPrefix) + std::u16string(name));
    }
    // A result that the test does not ask for goes into a local, so the called member has a place
    // to write in either case.
    static com::HResult Call(com::IDispatch* o, std::u16string_view name,
                             std::vector<com::Variant> args, com::Variant* result = nullptr) {
        com::Variant ignored;
        return com::CallByName(o, name, args, result != nullptr ? result : &ignored);
    }
    // The result code is not passed on, so tests that depend on the workspace check the pointer.
    static com::Ptr<cvo::ICvWorkspace> Workspace() {
        com::Ptr<cvo::ICvWorkspace> workspace;
        com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                            reinterpret_cast<void**>(workspace.Put()));
        return workspace;
    }
};

TEST_F(LinkAutomation, GeometryTextsForTheObjectModel) {
    const com::Ptr<com::IDispatch> geometry = Make(u"CvOstraneGeometry");
    ASSERT_TRUE(geometry);
    // An empty argument is accepted here: reading a geometry needs no workspace.
    ASSERT_EQ(Call(geometry.Get(), u"Initialize", {com::Variant()}), com::S_OK);
    // A point (1.5, -2) as little-endian WKB, one byte per code unit as binary fields arrive.
    const std::uint8_t wkb[] = {1,    1,    0, 0, 0, 0, 0, 0, 0, 0,   0,
                                0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0};
    // Building from the two iterators widens each byte to a code unit of its own instead of
    // pairing bytes into 16-bit units.
    std::u16string bytes(std::begin(wkb), std::end(wkb));
    com::Variant text;
    ASSERT_EQ(Call(geometry.Get(), u"GetGeometry",
                   {com::Variant(bytes), com::Variant::Boolean(true)}, &text),
              com::S_OK);
    EXPECT_EQ(text.Text(), u"1.5;-2");

    struct Case {
        com::Variant value;
        bool wkb;
    };
    // In order: no value, bytes that stop after 10 of 21, good bytes with the WKB flag off, and a
    // text whose first unit is above 0xFF and so cannot be a byte. All four must give the same
    // numbered error.
    const Case bad[] = {{com::Variant::Null(), true},
                        {com::Variant(bytes.substr(0, 10)), true},
                        {com::Variant(bytes), false},
                        {com::Variant(std::u16string(u"\u0101\u0001")), true}};
    for (const Case& c : bad) {
        // Clears what an earlier call left behind, so that the error read below can come from this
        // call alone.
        com::TakeErrorInfo();
        EXPECT_EQ(Call(geometry.Get(), u"GetGeometry", {c.value, com::Variant::Boolean(c.wkb)}),
                  ComponentResult(kNoGeometry));
        const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->source, u"CvSpatialTools");
        EXPECT_EQ(info->description,
                  u"Unable to find geometry (are you using QUIB OLE DB provider ?)");
    }
}

TEST_F(LinkAutomation, ComponentErrorTexts) {
    struct Case {
        std::int32_t n;
        std::u16string added, description;
    };
    // Added text follows the message after one space. Number 1013 has no message of its own and
    // gets the general text with the number in it.
    const Case cases[] = {
        {1003, u"", u"CvWorkspace not initialized"},
        {1003, u"now", u"CvWorkspace not initialized now"},
        {1011, u"", u"Unable to create shapefile"},
        {1013, u"", u"Unknown error 1013"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaiseComponentError(Messages(), c.n, c.added), com::kInterfaceErrorBase + c.n);
        const auto info = com::TakeErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, c.description);
    }
    // 1003 is 0x3EB, which shows in the low digits of the result code.
    EXPECT_EQ(ComponentResult(1003), com::MakeHResult(0x800403EB));
}

TEST_F(LinkAutomation, RelationsComeFromProcedureSetsByExactName) {
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    ASSERT_TRUE(workspace);
    const com::Ptr<com::IDispatch> relation = Make(u"CvRelationByUserData");
    // A valid automation object that is not a relation, registered to provoke the type mismatch
    // further down.
    const com::Ptr<com::IDispatch> notRelation = Make(u"CvOstraneGeometry");
    ASSERT_EQ(workspace->AddUserProcedures(relation.Get(), u"Link.Relation"), com::S_OK);
    ASSERT_EQ(workspace->AddUserProcedures(notRelation.Get(), u"Link.Other"), com::S_OK);

    com::Ptr<com::IUnknown> found;
    ASSERT_EQ(FindProcedureSetObject(*workspace, u"link.relation", NameMatch::IgnoreCase, &found),
              com::S_OK);
    EXPECT_TRUE(found);
    // A name that is not found is still S_OK, and the pointer filled by the look-up before is
    // reset to null. Callers have to test the object, not the result code.
    ASSERT_EQ(FindProcedureSetObject(*workspace, u"link.relation", NameMatch::Exact, &found),
              com::S_OK);
    EXPECT_FALSE(found);

    // These three tools take their relation in the same way, so one sequence checks them all: no
    // workspace, no relation yet, a wrong object, a wrong name and the right name.
    for (std::u16string_view tool :
         {u"CvMendrelSelectionMgmt", u"CvOstraneFields", u"CvIdentify"}) {
        const com::Ptr<com::IDispatch> o = Make(tool);
        ASSERT_TRUE(o);
        com::TakeErrorInfo();
        // The name is looked up in the workspace's procedure sets, so it cannot be resolved before
        // Initialize has supplied one.
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Relation")}),
                  ComponentResult(kNoWorkspace));
        ASSERT_EQ(Call(o.Get(), u"Initialize", {com::Variant::Dispatch(workspace)}), com::S_OK);
        com::Variant held;
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_EQ(held.Object(), nullptr);
        // The set exists, but its object cannot serve as a relation; this is an error, unlike a
        // name that finds nothing.
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Other")}),
                  com::DISP_E_TYPEMISMATCH);
        // The name differs in case alone. The look-up of the tools is exact, so the call succeeds
        // without finding a relation, as the read below shows.
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"link.relation")}), com::S_OK);
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_EQ(held.Object(), nullptr); // no set of exactly that name
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Relation")}), com::S_OK);
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_NE(held.Object(), nullptr);
    }
    com::Ptr<cvo::ICvWorkspaceBuilder> builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    // Takes the sets added above out of the workspace again once the tools have been checked.
    if (builder) builder->DeleteProcedureSets();
}

TEST_F(LinkAutomation, RelatedFeatureListsAreReadByPosition) {
    const com::Ptr<com::IDispatch> relation = Make(u"CvRelationByUserData");
    com::Variant list;
    // Asking without a graphic still gives a list object, with no items, so callers can count it
    // without a null check.
    ASSERT_EQ(Call(relation.Get(), u"GetFeatures", {com::Variant()}, &list), com::S_OK);
    auto* features = static_cast<com::IDispatch*>(nullptr);
    ASSERT_NE(list.Object(), nullptr);
    list.Object()->QueryInterface(com::IDispatch::kIid, reinterpret_cast<void**>(&features));
    // QueryInterface has already added a reference for the caller. Adopt takes that one over;
    // adding another here would leave the object alive for good.
    const com::Ptr<com::IDispatch> held = com::Ptr<com::IDispatch>::Adopt(features);
    com::Variant count;
    ASSERT_EQ(Call(held.Get(), u"Count", {}, &count), com::S_OK);
    EXPECT_EQ(count.IntegerValue(), 0);
    // Positions start at 1, so in an empty list both 0 and 1 are out of range. A text is refused
    // for its type, even when it spells a number.
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(0)}), com::DISP_E_BADINDEX);
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(1)}), com::DISP_E_BADINDEX);
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(u"1")}), com::E_INVALIDARG);
    // Settings and their checks.
    com::Variant key;
    // Called without an argument the member reads the setting; this is the value before anything
    // has been set.
    ASSERT_EQ(Call(relation.Get(), u"UserDataFeatureOID", {}, &key), com::S_OK);
    EXPECT_EQ(key.Text(), u"FOID");
    // A separator of two characters is refused.
    EXPECT_NE(Call(relation.Get(), u"FeatureSeparator", {com::Variant(u"--")}), com::S_OK);
    // The refusal above was expected, so its error information is dropped and not left for a later
    // check to pick up.
    com::TakeErrorInfo();
}

TEST_F(LinkAutomation, TheSymbologyImportNeedsAWorkspaceAndAMap) {
    const com::Ptr<com::IDispatch> symbology = Make(u"CvSymbology");
    ASSERT_TRUE(symbology);
    // The missing workspace is reported before the missing map application, which is absent here
    // too.
    EXPECT_EQ(Call(symbology.Get(), u"CreateGraphicTypes", {}), ComponentResult(kNoWorkspace));
    ASSERT_EQ(Call(symbology.Get(), u"Initialize", {com::Variant::Dispatch(Workspace())}),
              com::S_OK);
    // No map application runs here.
    EXPECT_EQ(Call(symbology.Get(), u"CreateGraphicTypes", {}), ComponentResult(kNoApplication));
    com::TakeErrorInfo();
}

TEST_F(LinkAutomation, TheExportNeedsAWorkspaceAndADocument) {
    const com::Ptr<com::IDispatch> exporter = Make(u"CvExport");
    ASSERT_TRUE(exporter);
    // A null object counts as no workspace, so Initialize fails at once and not at the first
    // export.
    EXPECT_EQ(Call(exporter.Get(), u"Initialize", {com::Variant::Dispatch(nullptr)}),
              ComponentResult(kNoWorkspace));
    com::TakeErrorInfo();
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    ASSERT_EQ(Call(exporter.Get(), u"Initialize", {com::Variant::Dispatch(workspace)}), com::S_OK);
    // With the workspace in place, the null document is what is refused now.
    EXPECT_EQ(Call(exporter.Get(), u"ExportShapeFile",
                   {com::Variant::Dispatch(nullptr), com::Variant(u"/tmp/never")}),
              com::E_INVALIDARG);
    // The refusal has to come before any output is created at the given path.
    EXPECT_FALSE(std::filesystem::exists("/tmp/never"));
    com::TakeErrorInfo();
}

// The items' feature numbers, read by position.
std::vector<double> FeaturesOf(com::IDispatch* list) {
    std::vector<double> out;
    com::Variant count;
    com::CallByName(list, u"Count", {}, &count);
    // Positions run from 1 up to and including Count.
    for (std::int32_t i = 1; i <= count.IntegerValue(); ++i) {
        const com::Variant index[] = {com::Variant(i)};
        com::Variant item;
        com::CallByName(list, u"Item", index, &item);
        const std::optional<com::Variant> feature =
            com::ReadPropertyByName(item.Object(), u"Feature");
        // An item whose number is missing or not a real shows up as -1, so it spoils the
        // comparison in the test instead of vanishing from the list.
        out.push_back(feature && feature->Type() == com::VarType::R8 ? feature->RealValue() : -1);
    }
    return out;
}

// The items a for-each loop of a host meets: the enumeration member, then Next until the end.
std::vector<com::Variant> Enumerate(com::IDispatch* list) {
    com::Variant made;
    // -4 is the standard automation member number for a new enumerator, the one a for-each loop
    // asks for.
    EXPECT_EQ(list->Invoke(-4, com::InvokeKind::PropertyGet, {}, &made), com::S_OK);
    std::vector<com::Variant> out;
    const auto e = com::Ptr<com::IUnknown>(made.Object()).As<com::IEnumVariant>();
    // An object that gives no enumerator yields an empty list here, so the caller's check on the
    // size reports it.
    if (!e) return out;
    com::Variant item;
    std::uint32_t fetched = 0;
    // Next returns S_OK while it delivers the one item asked for and another code at the end,
    // which stops the loop. The item is copied into the list before the variant is filled again.
    while (e->Next(1, &item, &fetched) == com::S_OK)
        out.push_back(item);
    return out;
}

TEST_F(LinkAutomation, HostsBuildFeatureListsThroughTheAutomationFace) {
    const com::Ptr<com::IDispatch> list = Make(u"CvMapLayerFeatures");
    ASSERT_TRUE(list);
    EXPECT_TRUE(FeaturesOf(list.Get()).empty());
    EXPECT_TRUE(Enumerate(list.Get()).empty());

    com::Variant first;
    for (double oid : {1.0, 2.0, 3.0}) {
        com::Variant added;
        ASSERT_EQ(Call(list.Get(), u"Add",
                       {com::Variant(u"Network"), com::Variant(u"Valves"), com::Variant(oid)},
                       &added),
                  com::S_OK);
        ASSERT_NE(added.Object(), nullptr);
        // The first item is kept to show later that the list hands out the same object and not a
        // copy.
        if (oid == 1.0) first = added;
    }
    // Deleting position 2 closes the gap: feature 3 moves from position 3 to 2, and the count
    // drops to two.
    ASSERT_EQ(Call(list.Get(), u"Delete", {com::Variant(2)}), com::S_OK);
    EXPECT_EQ(FeaturesOf(list.Get()), (std::vector<double>{1, 3}));
    // The list holds the items themselves: a change through one the host kept shows in it.
    const auto kept = com::Ptr<com::IUnknown>(first.Object()).As<com::IDispatch>();
    ASSERT_EQ(Call(kept.Get(), u"Feature", {com::Variant(7.0)}), com::S_OK);
    EXPECT_EQ(FeaturesOf(list.Get()), (std::vector<double>{7, 3}));

    // Positions outside 1..Count and text indexes fail and change nothing.
    struct Bad {
        com::Variant index;
        com::HResult result;
    };
    // Two items are left, so 3 is the first position past the end and 0 the last one before the
    // start.
    for (const Bad& b :
         {Bad{com::Variant(0), com::DISP_E_BADINDEX}, Bad{com::Variant(3), com::DISP_E_BADINDEX},
          Bad{com::Variant(u"1"), com::E_INVALIDARG}}) {
        EXPECT_EQ(Call(list.Get(), u"Item", {b.index}), b.result);
        // Delete checks its index like Item does, and the comparison after the loop shows that
        // none of these calls removed anything.
        EXPECT_EQ(Call(list.Get(), u"Delete", {b.index}), b.result);
    }
    EXPECT_EQ(FeaturesOf(list.Get()), (std::vector<double>{7, 3}));

    // The same feature twice is two items; a for-each meets them all, in order.
    const com::Variant empty;
    // Map and layer may be left empty. Feature 3 is already in the list, and adding it again must
    // not be merged with the first.
    ASSERT_EQ(Call(list.Get(), u"Add", {empty, empty, com::Variant(3.0)}), com::S_OK);
    const std::vector<com::Variant> met = Enumerate(list.Get());
    ASSERT_EQ(met.size(), 3u);
    // The same object that Add returned at the start, even after a deletion and a change of its
    // number.
    EXPECT_EQ(met[0].Object(), first.Object());
    EXPECT_EQ(com::ReadPropertyByName(met[2].Object(), u"Feature")->RealValue(), 3.0);
    EXPECT_TRUE(com::ReadPropertyByName(met[2].Object(), u"Map")->IsEmpty());

    // Item is the default member.
    com::Variant byDefault;
    const com::Variant two[] = {com::Variant(2)};
    // Member number 0 is the automation default, used when a host writes list(2) without naming a
    // member. Position 2 holds feature 3 since the deletion.
    ASSERT_EQ(list->Invoke(0, com::InvokeKind::PropertyGet, two, &byDefault), com::S_OK);
    EXPECT_EQ(com::ReadPropertyByName(byDefault.Object(), u"Feature")->RealValue(), 3.0);

    // A single item is creatable too, empty until set.
    const com::Ptr<com::IDispatch> item = Make(u"CvMapLayerFeature");
    ASSERT_TRUE(item);
    EXPECT_TRUE(com::ReadPropertyByName(item.Get(), u"Layer")->IsEmpty());
    ASSERT_EQ(Call(item.Get(), u"Layer", {com::Variant(u"Mains")}), com::S_OK);
    EXPECT_EQ(com::ReadPropertyByName(item.Get(), u"Layer")->Text(), u"Mains");
}

// A graphic of the object model that answers its name.
struct NamedGraphic final : com::Object<NamedGraphic, vesk::testing::StubGraphic> {
    // The name is the one thing the relation below goes by, so two graphics made with different
    // names are enough to tell its answers apart.
    explicit NamedGraphic(std::u16string n) : name(std::move(n)) {}
    com::HResult GetName(std::u16string* out) override {
        *out = name;
        return com::S_OK;
    }
    // Success with a null type: a graphic without a type is a valid answer, not an error.
    // GetDocument does the same.
    com::HResult GetType(cvo::ICvGraphicType** out) override {
        *out = nullptr;
        return com::S_OK;
    }
    com::HResult GetDocument(cvo::ICvDocument** out) override {
        *out = nullptr;
        return com::S_OK;
    }
    std::u16string name;
};

// A host's own relation: the features it lists for graphic "G1", built through the list's
// automation face, and the graphics it gives for any feature.
class HostRelationObject final : public com::DispatchObject<HostRelationObject, com::IDispatch> {
  public:
    static const com::DispatchTable<HostRelationObject>& Table() {
        using T = HostRelationObject;
        // Built on the first call and shared by all objects of the class, so the functions in it
        // capture nothing and get the object as their first argument.
        static const com::DispatchTable<T> table{
            {u"GetFeatures",
             [](T& s, std::span<const com::Variant> a, com::Variant* r) {
                 // The argument arrives as a plain object and is asked for its graphic interface.
                 // If it has none, the name stays empty and the empty list is the answer.
                 const auto g = com::Ptr<com::IUnknown>(a[0].Object()).As<cvo::ICvGraphic>();
                 std::u16string name;
                 if (g) g->GetName(&name);
                 // Written down before answering, so a test can check which graphics were asked
                 // for, how often and in what order.
                 s.askedFor.push_back(name);
                 *r = com::Variant::Dispatch(name == u"G1" ? s.features : s.none);
                 return com::S_OK;
             }},
            {u"GetGraphics",
             [](T& s, std::span<const com::Variant> a, com::Variant* r) {
                 // The feature arrives as a real number holding its object id, and it is noted for
                 // the test in the same way.
                 s.featuresAsked.push_back(a[0].RealValue());
                 *r = com::Variant::Dispatch(com::Ptr<com::IUnknown>(s.graphics.Get()));
                 return com::S_OK;
             }},
        };
        return table;
    }
    // The test has to fill both before the relation is used: features answers for G1, none for any
    // other graphic, so that a miss is an empty list and not a null object.
    com::Ptr<com::IDispatch> features, none;
    com::Ptr<cvo::ICvGraphics> graphics;
    std::vector<std::u16string> askedFor;
    std::vector<double> featuresAsked;
};

TEST_F(LinkAutomation, AHostsOwnRelationServesTheTools) {
    gis::Application app(MakeMapData());
    // From here the tools can find this application by themselves, since the test never hands it
    // to them. Without it they would have no map data to read.
    app.MakeRunning();
    auto host = com::Make<HostRelationObject>();
    host->features = Make(u"CvMapLayerFeatures");
    host->none = Make(u"CvMapLayerFeatures");
    // The valve 7 of the active map, then a main of the other map by its names.
    ASSERT_EQ(Call(host->features.Get(), u"Add",
                   {com::Variant(), com::Variant(u"Valves"), com::Variant(7.0)}),
              com::S_OK);
    ASSERT_EQ(Call(host->features.Get(), u"Add",
                   {com::Variant(u"Overview"), com::Variant(u"Mains"), com::Variant(5.0)}),
              com::S_OK);
    // The object is passed as the host would pass it, as a bare object in a variant. The pointer
    // is compared further down with the one the tool gives back.
    const com::Variant hostObject =
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<com::IDispatch*>(host.Get())));
    const auto g1 = com::Make<NamedGraphic>(u"G1");
    const auto g2 = com::Make<NamedGraphic>(u"G2");
    const com::Variant graphic = com::Variant::Dispatch(com::Ptr<com::IUnknown>(g1.Get()));

    // Attributes: the relation is taken as it is and asked for the graphic's feature.
    const com::Ptr<com::IDispatch> fields = Make(u"CvOstraneFields");
    ASSERT_EQ(Call(fields.Get(), u"Initialize", {com::Variant::Dispatch(Workspace())}), com::S_OK);
    // Here the object itself is set, so no procedure set and no name are involved, in contrast to
    // InitOSCVRelation.
    ASSERT_EQ(Call(fields.Get(), u"ICvOSCVRelation", {hostObject}), com::S_OK);
    com::Variant held, value;
    ASSERT_EQ(Call(fields.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
    EXPECT_EQ(held.Object(), hostObject.Object());
    ASSERT_EQ(Call(fields.Get(), u"GetValue", {com::Variant(u"DIAMETER"), graphic}, &value),
              com::S_OK);
    EXPECT_EQ(value.IntegerValue(), 107);
    // For G2 the host answers with the empty list, and the tool turns that into its own numbered
    // error for a feature not found.
    EXPECT_EQ(Call(fields.Get(), u"GetValue",
                   {com::Variant(u"DIAMETER"),
                    com::Variant::Dispatch(com::Ptr<com::IUnknown>(g2.Get()))}),
              ComponentResult(kFeatureNotFound));
    com::TakeErrorInfo();
    // One question for each GetValue, in the order of the calls: an answer for one graphic is not
    // reused for another.
    EXPECT_EQ(host->askedFor, (std::vector<std::u16string>{u"G1", u"G2"}));

    // Selection: every listed feature is selected in the map its item names.
    const com::Ptr<com::IDispatch> selection = Make(u"CvMendrelSelectionMgmt");
    ASSERT_EQ(Call(selection.Get(), u"Initialize", {com::Variant::Dispatch(Workspace())}),
              com::S_OK);
    ASSERT_EQ(Call(selection.Get(), u"ICvOSCVRelation", {hostObject}), com::S_OK);
    ASSERT_EQ(Call(selection.Get(), u"SelectFromCvGraphic", {graphic}), com::S_OK);
    // The valve was added with an empty map name and so is selected in the active map, the first.
    // The main names Overview and is selected in the second. One each means that neither landed in
    // the other's map.
    EXPECT_EQ(app.Document().MapAt(0).SelectionCount(), 1u);
    // Must hold before the next line, which follows the pointer to the first selected feature.
    ASSERT_EQ(app.Document().MapAt(1).SelectionCount(), 1u);
    EXPECT_EQ(app.Document().MapAt(1).Selected().Next()->class_id, kMains);

    // From a feature to its graphics: the host is handed the feature's object id.
    host->graphics = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
    host->graphics->Add(g2.Get());
    // The tools above use the relation through automation; here the wrapper around the host's
    // object is used directly, to go the other way.
    HostRelation relation(com::Ptr<com::IDispatch>(host.Get()), &app);
    const std::vector<GraphicPtr> graphics =
        relation.GetGraphics(*app.Document().Data().ClassById(kValves)->Find(7));
    // Stops the test here if the list is empty, because the next check reads its first element.
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0]->Name(), u"G2");
    EXPECT_EQ(host->featuresAsked, (std::vector<double>{7}));

    // An object that answers neither is still refused.
    const com::Ptr<com::IDispatch> geometry = Make(u"CvOstraneGeometry");
    EXPECT_EQ(Call(fields.Get(), u"ICvOSCVRelation",
                   {com::Variant::Dispatch(com::Ptr<com::IUnknown>(geometry.Get()))}),
              com::DISP_E_TYPEMISMATCH);
    com::TakeErrorInfo();
}

} // namespace
} // namespace vesk::spatial::link::testing
