// The automation classes as the object model and hosts reach them: by programmatic
// identifier, called by name, failing with the component's numbered errors; the workspace's
// procedure sets as the shared look-up finds them.
#include "automation.h"
#include "messages.h"

#include "cvo/workspace.h"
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
    void SetUp() override { RegisterLinkClasses(); }
    static com::Ptr<com::IDispatch> Make(std::u16string_view name) {
        return com::Create<com::IDispatch>(std::u16string(kProgIdPrefix) + std::u16string(name));
    }
    static com::HResult Call(com::IDispatch* o, std::u16string_view name,
                             std::vector<com::Variant> args, com::Variant* result = nullptr) {
        com::Variant ignored;
        return com::CallByName(o, name, args, result != nullptr ? result : &ignored);
    }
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
    ASSERT_EQ(Call(geometry.Get(), u"Initialize", {com::Variant()}), com::S_OK);
    // A point (1.5, -2) as little-endian WKB, one byte per code unit as binary fields arrive.
    const std::uint8_t wkb[] = {1,    1,    0, 0, 0, 0, 0, 0, 0, 0,   0,
                                0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0};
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
    const Case bad[] = {{com::Variant::Null(), true},
                        {com::Variant(bytes.substr(0, 10)), true},
                        {com::Variant(bytes), false},
                        {com::Variant(std::u16string(u"\u0101\u0001")), true}};
    for (const Case& c : bad) {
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
    EXPECT_EQ(ComponentResult(1003), com::MakeHResult(0x800403EB));
}

TEST_F(LinkAutomation, RelationsComeFromProcedureSetsByExactName) {
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    ASSERT_TRUE(workspace);
    const com::Ptr<com::IDispatch> relation = Make(u"CvRelationByUserData");
    const com::Ptr<com::IDispatch> notRelation = Make(u"CvOstraneGeometry");
    ASSERT_EQ(workspace->AddUserProcedures(relation.Get(), u"Link.Relation"), com::S_OK);
    ASSERT_EQ(workspace->AddUserProcedures(notRelation.Get(), u"Link.Other"), com::S_OK);

    com::Ptr<com::IUnknown> found;
    ASSERT_EQ(FindProcedureSetObject(*workspace, u"link.relation", NameMatch::IgnoreCase, &found),
              com::S_OK);
    EXPECT_TRUE(found);
    ASSERT_EQ(FindProcedureSetObject(*workspace, u"link.relation", NameMatch::Exact, &found),
              com::S_OK);
    EXPECT_FALSE(found);

    for (std::u16string_view tool :
         {u"CvMendrelSelectionMgmt", u"CvOstraneFields", u"CvIdentify"}) {
        const com::Ptr<com::IDispatch> o = Make(tool);
        ASSERT_TRUE(o);
        com::TakeErrorInfo();
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Relation")}),
                  ComponentResult(kNoWorkspace));
        ASSERT_EQ(Call(o.Get(), u"Initialize", {com::Variant::Dispatch(workspace)}), com::S_OK);
        com::Variant held;
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_EQ(held.Object(), nullptr);
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Other")}),
                  com::DISP_E_TYPEMISMATCH);
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"link.relation")}), com::S_OK);
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_EQ(held.Object(), nullptr); // no set of exactly that name
        EXPECT_EQ(Call(o.Get(), u"InitOSCVRelation", {com::Variant(u"Link.Relation")}), com::S_OK);
        ASSERT_EQ(Call(o.Get(), u"ICvOSCVRelation", {}, &held), com::S_OK);
        EXPECT_NE(held.Object(), nullptr);
    }
    com::Ptr<cvo::ICvWorkspaceBuilder> builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    if (builder) builder->DeleteProcedureSets();
}

TEST_F(LinkAutomation, RelatedFeatureListsAreReadByPosition) {
    const com::Ptr<com::IDispatch> relation = Make(u"CvRelationByUserData");
    com::Variant list;
    ASSERT_EQ(Call(relation.Get(), u"GetFeatures", {com::Variant()}, &list), com::S_OK);
    auto* features = static_cast<com::IDispatch*>(nullptr);
    ASSERT_NE(list.Object(), nullptr);
    list.Object()->QueryInterface(com::IDispatch::kIid, reinterpret_cast<void**>(&features));
    const com::Ptr<com::IDispatch> held = com::Ptr<com::IDispatch>::Adopt(features);
    com::Variant count;
    ASSERT_EQ(Call(held.Get(), u"Count", {}, &count), com::S_OK);
    EXPECT_EQ(count.IntegerValue(), 0);
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(0)}), com::DISP_E_BADINDEX);
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(1)}), com::DISP_E_BADINDEX);
    EXPECT_EQ(Call(held.Get(), u"Item", {com::Variant(u"1")}), com::E_INVALIDARG);
    // Settings and their checks.
    com::Variant key;
    ASSERT_EQ(Call(relation.Get(), u"UserDataFeatureOID", {}, &key), com::S_OK);
    EXPECT_EQ(key.Text(), u"FOID");
    EXPECT_NE(Call(relation.Get(), u"FeatureSeparator", {com::Variant(u"--")}), com::S_OK);
    com::TakeErrorInfo();
}

TEST_F(LinkAutomation, TheSymbologyImportNeedsAWorkspaceAndAMap) {
    const com::Ptr<com::IDispatch> symbology = Make(u"CvSymbology");
    ASSERT_TRUE(symbology);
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
    EXPECT_EQ(Call(exporter.Get(), u"Initialize", {com::Variant::Dispatch(nullptr)}),
              ComponentResult(kNoWorkspace));
    com::TakeErrorInfo();
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    ASSERT_EQ(Call(exporter.Get(), u"Initialize", {com::Variant::Dispatch(workspace)}), com::S_OK);
    EXPECT_EQ(Call(exporter.Get(), u"ExportShapeFile",
                   {com::Variant::Dispatch(nullptr), com::Variant(u"/tmp/never")}),
              com::E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists("/tmp/never"));
    com::TakeErrorInfo();
}

} // namespace
} // namespace vesk::spatial::link::testing
