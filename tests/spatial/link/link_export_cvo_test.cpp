// The export's reading of an object-model document, over stand-ins of a document and its
// types and the tool components' real container manager: container types found through the
// graphics they hold, their boxes taken from the document's own view, hidden types left out.
#include "container_fakes.h"
#include "containers/container_management.h"
#include "cvo_export.h"
#include "platform/com/collection.h"
#include "shapefile_export.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

namespace vesk::spatial::link::testing {
namespace {

namespace fake = vesk::tools::testing;

// The stand-in workspace, with the new graphics lists a box is asked for.
struct ListingWorkspace final : com::Object<ListingWorkspace, cvo::testing::StubWorkspace> {
    explicit ListingWorkspace(fake::Doc& d) : doc(d) {}
    com::HResult GetGraphicType(std::u16string_view n, cvo::ICvGraphicType** out) override {
        for (const auto& t : doc.types)
            if (t->name == n) *out = com::Ptr<cvo::ICvGraphicType>(t).Detach();
        return com::S_OK;
    }
    com::HResult CreateGraphics(cvo::ICvGraphics** out) override {
        *out = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>).Detach();
        return com::S_OK;
    }
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents>, std::uint32_t* cookie) override {
        *cookie = 1;
        return com::S_OK;
    }
    com::HResult Unadvise(std::uint32_t) override { return com::S_OK; }
    fake::Doc& doc;
};

TEST(ExportFromTheObjectModel, ContainerTypesAndBoxesComeFromTheDocument) {
    auto doc = com::Make<fake::Doc>();
    fake::Type* stations = doc->AddType(u"Stations", kGraphicNode);
    fake::Type* valves = doc->AddType(u"Valves", kGraphicNode);
    fake::Type* hidden = doc->AddType(u"Hidden", kGraphicNode);
    hidden->effects[1023] = com::Variant(0);
    fake::Item& s1 = doc->Add(stations, u"S1", -20, -5, 20, 10);
    doc->Add(valves, u"V1", 0, 0, 1, 1).In(s1);
    doc->Add(valves, u"V2", 5, 5, 6, 6);
    doc->Add(hidden, u"H1", 0, 0, 1, 1);
    auto workspace = com::Make<ListingWorkspace>(*doc);
    auto containers = com::Make<tools::ContainerManagement>();
    containers->Initialize(com::Ptr<cvo::ICvWorkspace>(workspace.Get()));

    const ExportDocument read = ReadForExport(workspace.Get(), static_cast<cvo::ICvDocument&>(*doc),
                                              nullptr, containers.Get());
    ASSERT_EQ(read.types.size(), 3u);
    EXPECT_FALSE(read.types[2].visible);
    ASSERT_EQ(read.types[1].graphics.size(), 2u);
    EXPECT_EQ(read.types[1].graphics[0].containerType, u"Stations");
    EXPECT_EQ(read.types[1].graphics[1].containerType, u"");
    ASSERT_TRUE(read.types[0].graphics[0].box);
    EXPECT_EQ(read.types[0].graphics[0].box->first, (ExportPoint{-20, 10}));
    EXPECT_EQ(read.types[0].graphics[0].box->second, (ExportPoint{20, -5}));

    const std::filesystem::path dir = vesk::testing::MakeTempDir("vesk_export_cvo");
    const ExportResult result = ExportShapefiles(read, dir / "out", [] { return true; });
    EXPECT_EQ(result.written, (std::vector<std::string>{"Stations", "Valves"}));
    const std::string base = (dir / "out" / "Stations").string();
    SHPHandle shp = SHPOpen(base.c_str(), "rb");
    ASSERT_NE(shp, nullptr);
    SHPObject* ring = SHPReadObject(shp, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->nSHPType, SHPT_ARC);
    ASSERT_EQ(ring->nVertices, 5);
    EXPECT_EQ(ring->padfX[0], -20);
    EXPECT_EQ(ring->padfY[0], -5);
    EXPECT_EQ(ring->padfX[4], ring->padfX[0]);
    EXPECT_EQ(ring->padfY[4], ring->padfY[0]);
    SHPDestroyObject(ring);
    SHPClose(shp);
    std::filesystem::remove_all(dir);
}

// As a host calls it: a relative folder written with "\\" is taken in the process's current
// folder.
TEST(ExportFromTheObjectModel, AHostsRelativeFolderWithBackslashesIsInTheCurrentFolder) {
    auto doc = com::Make<fake::Doc>();
    doc->Add(doc->AddType(u"Valves", kGraphicNode), u"V1", 0, 0, 1, 1);
    // Not initialised: the export runs all the same.
    const com::Ptr<com::IUnknown> made(NewExportObject());
    const com::Ptr<com::IDispatch> exporter = made.As<com::IDispatch>();
    ASSERT_TRUE(exporter);
    com::Variant ignored;
    const std::filesystem::path dir = vesk::testing::MakeTempDir("vesk_export_relative");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const com::Variant args[] = {
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<cvo::ICvDocument*>(doc.Get()))),
        com::Variant(u"shapes\\out")};
    const com::HResult hr = com::CallByName(exporter.Get(), u"ExportShapeFile", args, &ignored);
    std::filesystem::current_path(previous);
    EXPECT_EQ(hr, com::S_OK);
    EXPECT_TRUE(std::filesystem::exists(dir / "shapes" / "out" / "Valves.shp"));
    std::filesystem::remove_all(dir);
}

// One feature class shown in two map layers: the second type's list holds the first type's
// graphics too. Each is written once, under its own type; a hidden own type lends it.
TEST(ExportFromTheObjectModel, AGraphicListedUnderTwoTypesIsReadOnce) {
    auto doc = com::Make<fake::Doc>();
    fake::Type* pipes = doc->AddType(u"Pipes", kGraphicLink);
    fake::Type* byMaterial = doc->AddType(u"Pipes by material", kGraphicLink);
    fake::Type* hidden = doc->AddType(u"Hidden pipes", kGraphicLink);
    hidden->effects[1023] = com::Variant(0);
    doc->Add(pipes, u"P1", 0, 0, 1, 1).groups.push_back(byMaterial);
    doc->Add(pipes, u"P2", 0, 0, 1, 1).groups.push_back(byMaterial);
    doc->Add(byMaterial, u"P3", 0, 0, 1, 1);
    doc->Add(hidden, u"P4", 0, 0, 1, 1).groups.push_back(byMaterial);
    auto workspace = com::Make<ListingWorkspace>(*doc);

    const ExportDocument read =
        ReadForExport(workspace.Get(), static_cast<cvo::ICvDocument&>(*doc), nullptr, nullptr);
    ASSERT_EQ(read.types.size(), 3u);
    const auto names = [](const ExportType& t) {
        std::vector<std::u16string> out;
        for (const ExportGraphic& g : t.graphics)
            out.push_back(g.name);
        return out;
    };
    EXPECT_EQ(names(read.types[0]), (std::vector<std::u16string>{u"P1", u"P2"}));
    EXPECT_EQ(names(read.types[1]), (std::vector<std::u16string>{u"P3", u"P4"}));
}

} // namespace
} // namespace vesk::spatial::link::testing
