// The generator over the object model itself: its connection becomes the workspace's data
// source "CVSTmpDataSource", found again rather than added twice, and its texts are the
// library's; the validity marks and the association test over stand-ins of graphics and types;
// the component's errors, from its own table and then from a resource library.
#include "cvo_host.h"
#include "docgen_fixture.h"
#include "docgen_messages.h"

#include "platform/com/collection.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "stubs.h"

namespace vesk::spatial::docgen::testing {
namespace {

// Adds nothing to the fixture and just gives these tests a suite name of their own.
class DocGenObjectModel : public DocGenFixture {};

TEST_F(DocGenObjectModel, TheDatabaseIsAWorkspaceDataSource) {
    com::Ptr<cvo::ICvWorkspace> workspace;
    // The interface asked for must match the pointer type, since the cast to void** leaves the
    // compiler nothing to check.
    ASSERT_FALSE(com::Failed(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                                 reinterpret_cast<void**>(workspace.Put()))));
    auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    ASSERT_TRUE(builder);
    // Starts from an empty list, since the count of 1 at the end would otherwise include sources
    // already there.
    builder->DeleteDataSources();
    CvoDataSources sources(workspace);
    // Built on the workspace and the sources, which are declared earlier and so outlive it and
    // both generators.
    const Host host = CvoHost(workspace, sources, app_.get());
    EXPECT_EQ(host.text(kAskOverwriteDocument),
              u"Document already exist. Do you want to overwrite it ?");
    EXPECT_EQ(host.text(kAskRefreshDocument), u"Update document from dataset ");

    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // generator starts.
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
    // The same pointer on both sides: looking the source up by name leads to the very connection
    // the generator works on.
    EXPECT_EQ(sources.Connection(u"CVSTmpDataSource").get(), first.GetConnection());

    // A second generator takes the registered source as it is.
    Generator second(host);
    // The same host and settings again must neither open a second connection nor add a second
    // source.
    second.Initialize(Settings());
    EXPECT_EQ(second.GetConnection(), first.GetConnection());
    com::Ptr<cvo::ICvDataSources> all;
    workspace->GetDataSources(all.Put());
    std::int32_t count = 0;
    all->Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(ui_.Calls().empty());
    // Takes the source out again, so that it does not stay behind for whatever uses data sources
    // next.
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
    // Values are kept under the name of the user data, not its address, so a test can read them
    // with a plain string and two objects of one name share a value.
    com::HResult SetUserDataValue(cvo::ICvUserData* ud, const com::Variant& v) override {
        std::u16string name;
        ud->GetName(&name);
        data[name] = v;
        return com::S_OK;
    }
    // Reading a name not yet present creates an empty entry. An empty map therefore proves that a
    // graphic was neither written nor read through these two methods.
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

// One template for document types and graphic types, as the association test needs nothing of
// either but a name.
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
    // The caller gets a reference of its own, as COM requires of an out parameter, and releases it
    // without harm to the member.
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
        // Refuses a filtered request, so the code under test has to take the full list and compare
        // the names itself.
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
    // The second graphic is a link among nodes, to show that the class passed to the functions
    // limits what they touch.
    for (std::int32_t cls : {kGraphicNode, kGraphicLink, kGraphicNode, kGraphicNode}) {
        graphics.push_back(com::Make<Graphic>(cls));
        list->Add(graphics.back().Get());
    }
    InitUserData(*list, kGraphicNode);
    EXPECT_EQ(graphics[0]->data[u"VALIDE"].Text(), u"NOT_VALID");
    EXPECT_TRUE(graphics[1]->data.empty());
    // One node is made valid by hand. DeleteGraphics must then hide the first and the last, which
    // are still NOT_VALID, and leave the link and this node shown.
    graphics[2]->data[u"VALIDE"] = com::Variant(u"VALID");
    DeleteGraphics(*list, kGraphicNode);
    const std::vector<bool> shown = {graphics[0]->shown, graphics[1]->shown, graphics[2]->shown,
                                     graphics[3]->shown};
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));

    auto builder = com::Make<Builder>();
    // Each association holds one name that the checks below ask for, but only the first holds
    // both. DOCUMENT_TYPE_CGM with Pipes must fail although both names occur in the list.
    builder->associations.push_back(com::Make<Association>(u"DOCUMENT_TYPE_CGM", u"Valves"));
    builder->associations.push_back(com::Make<Association>(u"Other", u"Pipes"));
    // These live on the stack, so the function under test must not keep a reference to them.
    Named<StubDocumentType> doc(u"DOCUMENT_TYPE_CGM");
    Named<StubGraphicType> valves(u"Valves"), pipes(u"Pipes"), lower(u"valves");
    EXPECT_TRUE(IsExistAssociation(*builder, doc, valves));
    EXPECT_FALSE(IsExistAssociation(*builder, doc, pipes));
    // Graphic type names are compared with regard to case.
    EXPECT_FALSE(IsExistAssociation(*builder, doc, lower));
    EXPECT_TRUE(ui.Calls().empty());
}

// A resource library holding the component's two texts, counting what it is asked.
class ResourceLibrary final : public com::DispatchObject<ResourceLibrary, com::IDispatch> {
  public:
    static const com::DispatchTable<ResourceLibrary>& Table() {
        static const com::DispatchTable<ResourceLibrary> table{
            {u"FindString",
             [](ResourceLibrary&, std::span<const com::Variant> a, com::Variant* r) {
                 // Noted before the answer is chosen, so numbers without a text are recorded too.
                 Asked().push_back(static_cast<std::int32_t>(a[0].IntegerValue()));
                 *r = com::Variant(a[0].IntegerValue() == 1003   ? u"CvWorkspace not initialized"
                                   : a[0].IntegerValue() == 1000 ? u"Unknown error"
                                                                 : u"");
                 return com::S_OK;
             }},
        };
        return table;
    }
    // Static because the registry creates the library object and the test holds no pointer to it.
    // It is not cleared between uses, so the check at the end covers everything asked in the
    // process.
    static std::vector<std::int32_t>& Asked() {
        static std::vector<std::int32_t> asked;
        return asked;
    }
};

TEST(DocGenComponentErrors, NumberSourceAndTextFromTheTableThenFromTheLibrary) {
    struct Case {
        std::int32_t n;
        std::u16string added, description;
    };
    // The three cases are a known number, the same with added text joined by a space, and a number
    // without a text, where the unknown error is given with the number itself.
    const Case cases[] = {
        {kNoWorkspace, u"", u"CvWorkspace not initialized"},
        {kNoWorkspace, u"and more", u"CvWorkspace not initialized and more"},
        {1001, u"", u"Unknown error 1001"},
    };
    auto raise = [&](const Case& c) {
        // The returned code and the stored error information are separate results, and both must
        // be right. Taking the information also clears it for the next case.
        EXPECT_EQ(RaiseComponentError(Messages(), c.n, c.added), com::kInterfaceErrorBase + c.n);
        const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->source, u"CvSpatialDocument");
        EXPECT_EQ(info->description, c.description);
    };
    EXPECT_EQ(com::kInterfaceErrorBase + kNoWorkspace, com::MakeHResult(0x800403EB));
    // No library installed: the own table, and the next raise tries again.
    for (const Case& c : cases)
        raise(c);
    // Registered between the two rounds. If the failed search of the first round were remembered,
    // the second would still use the own table and the library would record nothing.
    com::ClassEntry entry;
    entry.clsid = com::Guid::FromName("docgen test resource library");
    entry.independentProgId = u"ResCvSpatialTools22.clsFindResource";
    entry.progId = u"ResCvSpatialTools22.clsFindResource.1";
    entry.create = [] { return static_cast<com::IUnknown*>(new ResourceLibrary); };
    ASSERT_EQ(com::RegisterClass(entry), com::S_OK);
    // Installed since: every text from it, its "Unknown error" for a number it lacks.
    for (const Case& c : cases)
        raise(c);
    // Known numbers need one question each. 1001 has no text, so the library is asked for 1000
    // next, and that makes four entries for three cases.
    EXPECT_EQ(ResourceLibrary::Asked(), (std::vector<std::int32_t>{1003, 1003, 1001, 1000}));
}

} // namespace
} // namespace vesk::spatial::docgen::testing
