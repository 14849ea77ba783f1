// The generator over the object model itself: its connection becomes the workspace's data
// source "CVSTmpDataSource", found again rather than added twice, and its texts are the
// library's; the validity marks and the association test over stand-ins of graphics and types.
#include "cvo_host.h"
#include "docgen_fixture.h"

#include "platform/com/collection.h"
#include "platform/com/registry.h"
#include "stubs.h"

namespace vesk::spatial::docgen::testing {
namespace {

class DocGenObjectModel : public DocGenFixture {};

TEST_F(DocGenObjectModel, TheDatabaseIsAWorkspaceDataSource) {
    com::Ptr<cvo::ICvWorkspace> workspace;
    ASSERT_FALSE(com::Failed(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                                 reinterpret_cast<void**>(workspace.Put()))));
    auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    ASSERT_TRUE(builder);
    builder->DeleteDataSources();
    CvoDataSources sources(workspace);
    const Host host = CvoHost(workspace, sources, app_.get());
    EXPECT_EQ(host.text(kAskOverwriteDocument),
              u"Document already exist. Do you want to overwrite it ?");
    EXPECT_EQ(host.text(kAskRefreshDocument), u"Update document from dataset ");

    std::ofstream(dir_ / "session.ini") << "[SCHEMATIC_WORKSPACE]\n";
    Generator first(host);
    first.Initialize(Settings());
    ASSERT_NE(first.GetConnection(), nullptr);
    com::Ptr<cvo::ICvDataSource> source;
    ASSERT_FALSE(com::Failed(workspace->GetDataSource(u"CVSTmpDataSource", source.Put())));
    ASSERT_TRUE(source);
    std::int32_t kind = 0;
    source->GetType(&kind);
    EXPECT_EQ(kind, kConnectionWithoutParameters);
    EXPECT_EQ(sources.Connection(u"CVSTmpDataSource").get(), first.GetConnection());

    // A second generator takes the registered source as it is.
    Generator second(host);
    second.Initialize(Settings());
    EXPECT_EQ(second.GetConnection(), first.GetConnection());
    com::Ptr<cvo::ICvDataSources> all;
    workspace->GetDataSources(all.Put());
    std::int32_t count = 0;
    all->Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(ui_.Calls().empty());
    builder->DeleteDataSources();
}

} // namespace
} // namespace vesk::spatial::docgen::testing

namespace vesk::spatial::docgen::testing {
namespace {

using cvo::testing::StubAssociation;
using cvo::testing::StubDocumentType;
using cvo::testing::StubGraphic;
using cvo::testing::StubGraphicType;
using cvo::testing::StubWorkspaceBuilder;

struct Graphic final : com::Object<Graphic, StubGraphic> {
    explicit Graphic(std::int32_t c) : cls(c) {}
    com::HResult GetGraphicClass(std::int32_t* out) override {
        *out = cls;
        return com::S_OK;
    }
    com::HResult SetUserDataValue(cvo::ICvUserData* ud, const com::Variant& v) override {
        std::u16string name;
        ud->GetName(&name);
        data[name] = v;
        return com::S_OK;
    }
    com::HResult GetUserDataValue(cvo::ICvUserData* ud, com::Variant* out) override {
        std::u16string name;
        ud->GetName(&name);
        *out = data[name];
        return com::S_OK;
    }
    com::HResult Undisplay(cvo::VariantBool) override {
        shown = false;
        return com::S_OK;
    }
    std::int32_t cls;
    std::map<std::u16string, com::Variant> data;
    bool shown = true;
};

template <typename Stub> struct Named final : com::Object<Named<Stub>, Stub> {
    explicit Named(std::u16string n) : name(std::move(n)) {}
    com::HResult GetName(std::u16string* out) override {
        *out = name;
        return com::S_OK;
    }
    std::u16string name;
};

struct Association final : com::Object<Association, StubAssociation> {
    Association(const char16_t* d, const char16_t* g)
        : document(com::Make<Named<StubDocumentType>>(d)),
          graphic(com::Make<Named<StubGraphicType>>(g)) {}
    com::HResult GetDocumentType(cvo::ICvDocumentType** out) override {
        *out = document.Get();
        document->AddRef();
        return com::S_OK;
    }
    com::HResult GetGraphicType(cvo::ICvGraphicType** out) override {
        *out = graphic.Get();
        graphic->AddRef();
        return com::S_OK;
    }
    com::Ptr<Named<StubDocumentType>> document;
    com::Ptr<Named<StubGraphicType>> graphic;
};

struct Builder final : com::Object<Builder, StubWorkspaceBuilder> {
    com::HResult GetAssociations(cvo::ICvDocumentType* d, cvo::ICvGraphicType* g,
                                 cvo::ICvAssociations** out) override {
        if (d != nullptr || g != nullptr) return com::E_INVALIDARG;
        auto list = com::Make<com::Collection<cvo::ICvAssociations>>();
        for (const auto& a : associations)
            list->Add(a.Get());
        *out = list.Detach();
        return com::S_OK;
    }
    std::vector<com::Ptr<Association>> associations;
};

TEST(DocGenObjectModelMarks, ValidityMarksAndAssociations) {
    win::ScriptedUi ui;
    auto list = com::Make<com::Collection<cvo::ICvGraphics>>();
    std::vector<com::Ptr<Graphic>> graphics;
    for (std::int32_t cls : {kGraphicNode, kGraphicLink, kGraphicNode, kGraphicNode}) {
        graphics.push_back(com::Make<Graphic>(cls));
        list->Add(graphics.back().Get());
    }
    InitUserData(*list, kGraphicNode);
    EXPECT_EQ(graphics[0]->data[u"VALIDE"].Text(), u"NOT_VALID");
    EXPECT_TRUE(graphics[1]->data.empty());
    graphics[2]->data[u"VALIDE"] = com::Variant(u"VALID");
    DeleteGraphics(*list, kGraphicNode);
    const std::vector<bool> shown = {graphics[0]->shown, graphics[1]->shown, graphics[2]->shown,
                                     graphics[3]->shown};
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));

    auto builder = com::Make<Builder>();
    builder->associations.push_back(com::Make<Association>(u"DOCUMENT_TYPE_CGM", u"Valves"));
    builder->associations.push_back(com::Make<Association>(u"Other", u"Pipes"));
    Named<StubDocumentType> doc(u"DOCUMENT_TYPE_CGM");
    Named<StubGraphicType> valves(u"Valves"), pipes(u"Pipes"), lower(u"valves");
    EXPECT_TRUE(IsExistAssociation(*builder, doc, valves));
    EXPECT_FALSE(IsExistAssociation(*builder, doc, pipes));
    EXPECT_FALSE(IsExistAssociation(*builder, doc, lower));
    EXPECT_TRUE(ui.Calls().empty());
}

} // namespace
} // namespace vesk::spatial::docgen::testing
