/*
 * Tests how the workspace hands out documents, views, types and symbols, and how it opens a
 * document. The constructor fills a set of callbacks with two fixed documents and a recording open
 * function, installs them, and adds one graphic type and one document type to the model. Each test
 * then calls the workspace through its COM interfaces and checks the result code, the object
 * returned and who owns the reference. Calls that need a session fail until Open() has been
 * called.
 */
#include "objectmodel/schema/model.h"
#include "session/context_store.h"
#include "workspace/workspace_support.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

class AccessTest : public WorkspaceTest {
  protected:
    AccessTest() {
        layers_.objects = NamingObjects();
        // The callback returns a pointer to the member, so types added to model_ after Install are
        // seen by the workspace as well.
        layers_.model = [this] { return &model_; };
        layers_.documents.openDocuments = [] {
            return std::vector<std::pair<std::u16string, std::u16string>>{{u"Plant", u"north"},
                                                                          {u"Plant", u"south"}};
        };
        layers_.documents.views = [](Text, Text doc) {
            // Only the document north has views, so the opened views of the whole session are
            // exactly V1 and V2.
            return doc == u"north" ? std::vector<std::u16string>{u"V1", u"V2"}
                                   : std::vector<std::u16string>{};
        };
        layers_.documents.documentOfNet =
            [](Text net) -> std::optional<std::pair<std::u16string, std::u16string>> {
            // A net name joins the type and the document name with ::#::, and just this one net
            // resolves to a document.
            if (net == u"Plant::#::north") return std::pair{u"Plant", u"north"};
            return std::nullopt;
        };
        layers_.openDocument = [this](Text type, Text name, bool display,
                                      bool restore) -> std::optional<std::u16string> {
            // Each call is logged with its two flags, so a test can see how the workspace
            // translated its argument. A returned text means failure and nullopt means success.
            opened_.push_back(Utf8(type) + "/" + Utf8(name) + (display ? " drawn" : "") +
                              (restore ? " restored" : ""));
            if (name == u"unreadable") return u"no such table: pipes";
            return std::nullopt;
        };
        Install();
        model_.AddGraphicType(u"Pump", nullptr, u"", u"", u"CVGNode");
        model_.AddDocumentType(u"Plant", nullptr, u"", u"", u"CVGSchema");
    }
    template <typename Coll> static std::vector<std::string> Items(const com::Ptr<Coll>& c) {
        std::vector<std::string> names;
        std::int32_t n = 0;
        c->Count(&n);
        // The collection is indexed from 1 to Count inclusive.
        for (std::int32_t i = 1; i <= n; ++i) {
            typename Coll::Item* item = nullptr;
            c->GetItem(i, &item);
            // GetItem hands over a reference, and Adopt takes it without adding another, so the
            // item is released at the end of each round.
            const auto held = com::Ptr<typename Coll::Item>::Adopt(item);
            names.push_back(Describe(com::Variant::Dispatch(Object(held))));
        }
        return names;
    }

    schema::Model model_;
    std::vector<std::string> opened_;
};

TEST_F(AccessTest, SessionMembersFailWithoutASessionButFactoriesWork) {
    com::Ptr<cvo::ICvDocuments> docs;
    // 1237 is the result for a session that is not open. The Create calls below succeed in the
    // same state because they build empty objects and need nothing from the session.
    EXPECT_EQ(Check(workspace_->GetOpenedDocuments(docs.Put())).hr, Number(1237));
    com::Ptr<cvo::ICvGraphicType> type;
    EXPECT_EQ(Check(workspace_->GetGraphicType(u"Pump", type.Put())).hr, Number(1237));
    EXPECT_EQ(workspace_->CreateDocuments(docs.Put()), com::S_OK);
    EXPECT_TRUE(Items(docs).empty());
    com::Ptr<cvo::ICvVectorImages> images;
    EXPECT_EQ(workspace_->CreateVectorImages(images.Put()), com::S_OK);
    EXPECT_TRUE(images);
}

TEST_F(AccessTest, DocumentsViewsAndTypesOfTheSession) {
    Open();
    com::Ptr<cvo::ICvDocuments> docs;
    workspace_->GetOpenedDocuments(docs.Put());
    EXPECT_EQ(Items(docs), (std::vector<std::string>{"doc:Plant/north", "doc:Plant/south"}));
    com::Ptr<cvo::ICvViews> views;
    workspace_->GetOpenedViews(views.Put());
    EXPECT_EQ(Items(views), (std::vector<std::string>{"view:V1", "view:V2"}));
    com::Ptr<cvo::ICvGraphicTypes> types;
    workspace_->GetGraphicTypes(types.Put());
    EXPECT_EQ(Items(types), (std::vector<std::string>{"type:Pump"}));

    // Each call makes a new object; a name not found leaves the result alone.
    com::Ptr<cvo::ICvGraphicType> a;
    com::Ptr<cvo::ICvGraphicType> b;
    workspace_->GetGraphicType(u"Pump", a.Put());
    workspace_->GetGraphicType(u"Pump", b.Put());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    com::Ptr<cvo::ICvDocumentType> none;
    // The lookup is case-sensitive: the model has Plant, so plant finds nothing. That is not an
    // error, and the call returns S_OK with no object.
    EXPECT_EQ(workspace_->GetDocumentType(u"plant", none.Put()), com::S_OK);
    EXPECT_FALSE(none);
    com::Ptr<cvo::ICvSymbol> symbol;
    EXPECT_EQ(workspace_->GetSymbol(u"no such symbol", symbol.Put()), com::S_OK);
    EXPECT_FALSE(symbol);
    com::Ptr<cvo::ICvFlagModel> flag;
    EXPECT_EQ(workspace_->GetFlagModel(u"absent", flag.Put()), com::S_OK);
    EXPECT_FALSE(flag);
}

// A raw out-parameter gets exactly one reference, the caller's: releasing it once frees
// what the workspace made, and a lookup that finds nothing writes null over what was there.
TEST_F(AccessTest, AnOutParameterHoldsOneReferenceTheCallerOwns) {
    Open();
    cvo::ICvGraphicTypes* types = nullptr;
    ASSERT_EQ(workspace_->GetGraphicTypes(&types), com::S_OK);
    ASSERT_NE(types, nullptr);
    // AddRef returning 2 shows that the caller held exactly one reference. The two releases then
    // count down to 1 and to 0, where the object is gone.
    EXPECT_EQ(types->AddRef(), 2u);
    EXPECT_EQ(types->Release(), 1u);
    EXPECT_EQ(types->Release(), 0u);

    cvo::ICvGraphicType* type = nullptr;
    ASSERT_EQ(workspace_->GetGraphicType(u"Pump", &type), com::S_OK);
    ASSERT_NE(type, nullptr);
    // The raw pointer's single reference passes to owned here, so type must not be released
    // separately.
    auto owned = com::Ptr<cvo::ICvGraphicType>::Adopt(type);
    // This is a borrowed copy without a reference of its own. The failed lookup may overwrite it
    // with null, while owned still keeps the object alive.
    cvo::ICvGraphicType* stale = owned.Get();
    EXPECT_EQ(workspace_->GetGraphicType(u"absent", &stale), com::S_OK);
    EXPECT_EQ(stale, nullptr);
}

TEST_F(AccessTest, TheActiveViewComesFromTheContext) {
    Open();
    com::Ptr<cvo::ICvView> view;
    // With no view named in the context the call still succeeds and gives no object.
    EXPECT_EQ(workspace_->GetActiveView(view.Put()), com::S_OK);
    EXPECT_FALSE(view);
    // Both values are needed: the net name leads to the document Plant/north through
    // documentOfNet, and the view name then picks V2 among its views.
    ContextStore::GetInstance().SetValue(u"CVG_ViewName", u"V2");
    ContextStore::GetInstance().SetValue(u"CVG_NetName", u"Plant::#::north");
    workspace_->GetActiveView(view.Put());
    EXPECT_EQ(Describe(com::Variant::Dispatch(Object(view))), "view:V2");
}

// Only -1 draws the net; any true value restores, as a BOOL reads, 0 does not. The document
// object comes back whether or not the document opened, and a null type fails.
TEST_F(AccessTest, OpenDocumentDrawsOnlyForMinusOneAndRestoresForAnyTrueValue) {
    Open();
    const auto plant = cvo::NewDocumentTypeObject(u"Plant");
    com::Ptr<cvo::ICvDocument> doc;
    // The argument -1 sets both flags, 0 sets neither, and 1 sets only the restore flag, which
    // gives the three log lines expected below.
    workspace_->OpenDocument(plant.Get(), u"north", -1, doc.Put());
    workspace_->OpenDocument(plant.Get(), u"east", 0, doc.Put());
    workspace_->OpenDocument(plant.Get(), u"south", 1, doc.Put());
    EXPECT_EQ(opened_, (std::vector<std::string>{"Plant/north drawn restored", "Plant/east",
                                                 "Plant/south restored"}));
    EXPECT_EQ(Describe(com::Variant::Dispatch(Object(doc))), "doc:Plant/south");
    // A null document type gives 1228, the document type error.
    EXPECT_EQ(Check(workspace_->OpenDocument(nullptr, u"x", -1, doc.Put())).hr, Number(1228));
    // A document whose data could not be read: the data source's message and no object.
    const Failure unreadable =
        Check(workspace_->OpenDocument(plant.Get(), u"unreadable", -1, doc.Put()));
    EXPECT_EQ(unreadable.hr, Number(1303));
    EXPECT_EQ(unreadable.description, "Fail to load document : no such table: pipes");
    EXPECT_FALSE(doc);
}

} // namespace
} // namespace vesk::objectmodel::testing
