// Members of graphic and document types that reach models, loaded graphics and open documents.
#include "graphic_stubs.h"
#include "group_models.h"
#include "types_fixture.h"

#include "../fake_document.h"

#include "cvo/errors.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// A stand-in for the content objects: a graphic that knows its name.
struct Named final : com::Object<Named, vesk::testing::StubGraphic> {
    explicit Named(std::u16string n) : name(std::move(n)) {}
    std::u16string name;
};
// Takes over the caller's reference to the collection and returns the names in order. The cast is
// valid only for Named objects, so graphics must come from the layers installed by SetUp.
std::vector<std::string> GraphicNames(ICvGraphics* raw) {
    auto list = com::Ptr<ICvGraphics>::Adopt(raw);
    std::vector<std::string> out;
    std::int32_t n = 0;
    list->Count(&n);
    // Collections count from 1, so the last item is at n. GetItem hands out a reference, which is
    // released once the name is copied.
    for (std::int32_t i = 1; i <= n; ++i) {
        ICvGraphic* g = nullptr;
        list->GetItem(i, &g);
        out.push_back(A(static_cast<Named*>(g)->name));
        g->Release();
    }
    return out;
}

// Joins three sides of one small world: the schema model, an engine group with three nodes, and
// layers that stand in for the content and document code. Tests change loaded and open_ or read
// calls to see what passed through the layers.
class GraphicMembers : public EngineTypesFixture {
  protected:
    void SetUp() override {
        EngineTypesFixture::SetUp();
        net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Kind#node"));
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Id#1"));
        model.Associate(net, node);
        group = FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Node"), 0);
        type = NewGraphicTypeObject(u"Node");
        // The net is made current before the nodes are created. Its last part, N1, is also the
        // name of the document used in the filter test.
        FSetCurrentNet(FCreateNet(FObjectName, F(u"Net::#::N1"), 0));
        for (const char16_t* name : {u"N1", u"N2", u"N3"}) {
            void* object = FCreateNode(0.0, 0.0, 0);
            FInsertObjectInGroup(group, object);
            // Ties a graphic's name to its engine object. The layers below use this list to go
            // from one to the other.
            loaded.push_back({name, object});
        }
        // Gives N1 and N2 the integer Zone 4 and N3 the integer 5; only N2 also has the text Tag
        // b. The queries by user data are built on these differences.
        FSetUserData(loaded[0].engineObject, F(u"Zone"), 1, 4);
        FSetUserData(loaded[1].engineObject, F(u"Zone"), 1, 4);
        FSetUserData(loaded[1].engineObject, F(u"Tag"), 3, F(u"b"));
        FSetUserData(loaded[2].engineObject, F(u"Zone"), 1, 5);

        // Starts from the layers already installed and replaces only some, so those that record
        // removals and closings keep working.
        TypesLayers layers = GetTypesLayers();
        // Reads loaded at the time of the call and returns a copy. Types other than Node have no
        // graphics.
        layers.loadedGraphics = [this](const schema::GraphicType& t) {
            return t.Name() == u"Node" ? loaded : std::vector<LoadedGraphic>{};
        };
        layers.graphicObject = [](ICvGraphicType*, std::u16string_view name) {
            return com::Ptr<ICvGraphic>(com::Make<Named>(std::u16string(name)));
        };
        // The result follows the order of the engine objects, and objects that are not in loaded
        // are left out.
        layers.graphicsOfEngineObjects = [this](const std::vector<void*>& objects) {
            auto list = com::Make<com::Collection<ICvGraphics>>();
            for (void* o : objects)
                for (const LoadedGraphic& g : loaded)
                    if (g.engineObject == o) list->Add(com::Make<Named>(g.name).Get());
            return com::Ptr<ICvGraphics>(list);
        };
        layers.openDocuments = [this](const schema::ObjectType&) { return open_; };
        // Records the request even when it fails. Missing is never added to open_, which is how a
        // document that cannot be opened is played.
        layers.openDocument = [this](const schema::ObjectType&, std::u16string_view name,
                                     bool restore) {
            calls.push_back(std::string("open ") + A(name) + (restore ? " restored" : ""));
            if (name != u"Missing") open_.emplace_back(name);
        };
        layers.documentObject = [](ICvDocumentType*, std::u16string_view name) {
            return com::Ptr<ICvDocument>(com::Make<testing::FakeDocument>(std::u16string(name)));
        };
        SetTypesLayers(std::move(layers));
    }

    schema::ObjectType* net = nullptr;
    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
    void* group = nullptr;
    com::Ptr<ICvGraphicType> type;
    std::vector<LoadedGraphic> loaded;
    // Names of the open documents. Not to be confused with open, the flag that tells whether the
    // session is open.
    std::vector<std::u16string> open_;
};

TEST_F(GraphicMembers, GraphicsByUserDataCompareEachPairByKind) {
    auto values = com::Create<ICvValues>(u"CVO.CvValues");
    auto names = com::Make<com::Collection<ICvUserDatas>>();
    auto zone = com::Create<ICvUserData>(u"CVO.CvUserData");
    zone->PutName(u"Zone");
    names->Add(zone.Get());
    // Names and values are matched by position, so this 4 belongs to Zone.
    values->Add(com::Variant(4));
    ICvGraphics* raw = nullptr;
    ASSERT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), com::S_OK);
    EXPECT_EQ(GraphicNames(raw), (std::vector<std::string>{"N1", "N2"}));

    // A text never matches an integer datum; a shorter integer type matches by value.
    values->Clear();
    values->Add(com::Variant(u"4"));
    ASSERT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), com::S_OK);
    EXPECT_TRUE(GraphicNames(raw).empty());
    values->Clear();
    values->Add(com::Variant::Integer(com::VarType::I2, 5));
    ASSERT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), com::S_OK);
    EXPECT_EQ(GraphicNames(raw), std::vector<std::string>{"N3"});

    auto tag = com::Create<ICvUserData>(u"CVO.CvUserData");
    tag->PutName(u"Tag");
    names->Add(tag.Get());
    // There are now two names but still one value, and lists of unequal length are refused.
    EXPECT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), MessageResult(1225));
    values->Clear();
    values->Add(com::Variant(4));
    values->Add(com::Variant(u"b"));
    ASSERT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), com::S_OK);
    // Both pairs must match: N1 has the Zone but no Tag, so only N2 is left.
    EXPECT_EQ(GraphicNames(raw), std::vector<std::string>{"N2"});
    open = false;
    EXPECT_EQ(type->GetGraphicsByUserData(names.Get(), values.Get(), &raw), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Session not open");
}

TEST_F(GraphicMembers, GraphicsByFilterAskTheEngineForTheGroupsObjects) {
    ICvProperty* raw = nullptr;
    ASSERT_EQ(type->CreateProperty(u"Zone", F_DISCRETE, 1, 0, &raw), com::S_OK);
    auto zone = com::Ptr<ICvProperty>::Adopt(raw).As<ICvDiscreteProperty>();
    ICvDiscreteFilter* filter = nullptr;
    ASSERT_EQ(zone->AddFilter(1, u"Four", com::Variant(4), &filter), com::S_OK);
    filter->Release();
    FObjectList* properties = FGetGroupProperties(group);
    // Zone is the group's only property, so the first one in the list is the right one. The handle
    // is read before the list is deleted.
    void* engineZone = properties->first->value;
    FDeleteList(properties);
    // N1 gets the value of filter 1 and N2 gets another one, while N3 is given none.
    FSetPropertyValue(engineZone, loaded[0].engineObject, 4);
    FSetPropertyValue(engineZone, loaded[1].engineObject, 5);
    auto document = com::Make<testing::FakeDocument>(u"N1");
    ICvGraphics* graphics = nullptr;
    // Code 2089 returns N1, whose value is that of the filter, and 2088 returns N2, whose value 5
    // is not. N3 is in neither result.
    ASSERT_EQ(zone->GetGraphicsByFilter(document.Get(), 1, 2089, &graphics), com::S_OK);
    EXPECT_EQ(GraphicNames(graphics), std::vector<std::string>{"N1"});
    ASSERT_EQ(zone->GetGraphicsByFilter(document.Get(), 1, 2088, &graphics), com::S_OK);
    EXPECT_EQ(GraphicNames(graphics), std::vector<std::string>{"N2"});
    EXPECT_EQ(zone->GetGraphicsByFilter(nullptr, 1, 2089, &graphics), MessageResult(1238));
}

TEST_F(GraphicMembers, GraphicsAndDeletionGoThroughTheLoadedObjects) {
    ICvGraphics* raw = nullptr;
    ASSERT_EQ(type->GetGraphics(&raw), com::S_OK);
    EXPECT_EQ(GraphicNames(raw), (std::vector<std::string>{"N1", "N2", "N3"}));
    ASSERT_EQ(type->DeleteGraphics(), com::S_OK);
    // Deletion is one request that names the graphic type and its associated document type, not
    // one call for each graphic.
    EXPECT_EQ(calls, std::vector<std::string>{"remove Node Net"});
}

TEST_F(GraphicMembers, BindingListsAndTheGroupInForce) {
    auto kind = com::Create<ICvUserData>(u"CVO.CvUserData");
    kind->PutName(u"K");
    type->AssociateUserData(kind.Get(), u"Kind");
    // The same object is renamed and used again. K must still lead to Kind at the end, so an
    // association keeps the name it was given at the time.
    kind->PutName(u"I");
    type->AssociateUserData(kind.Get(), u"Id");
    // The same pair twice, an attribute that does not exist and a name with a colon are each
    // refused with their own code.
    EXPECT_EQ(type->AssociateUserData(kind.Get(), u"Id"), MessageResult(1270));
    EXPECT_EQ(type->AssociateUserData(kind.Get(), u"Nothing"), MessageResult(1231));
    kind->PutName(u"a:b");
    EXPECT_EQ(type->AssociateUserData(kind.Get(), u"Id"), MessageResult(1321));
    ICvUserDatas* raw = nullptr;
    ASSERT_EQ(type->GetAssociatedUserDatas(u"Id", &raw), com::S_OK);
    auto list = com::Ptr<ICvUserDatas>::Adopt(raw);
    std::int32_t count = 0;
    list->Count(&count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(type->GetAssociatedUserDatas(u"", &raw), com::S_OK);
    com::Ptr<ICvUserDatas>::Adopt(raw)->Count(&count);
    // Only the two accepted associations are counted.
    EXPECT_EQ(count, 2);
    ICvAttribute* attribute = nullptr;
    ASSERT_EQ(type->AssociatedUserDataAttribute(u"K", &attribute), com::S_OK);
    std::u16string name;
    com::Ptr<ICvAttribute>::Adopt(attribute)->GetName(&name);
    EXPECT_EQ(name, u"Kind");

    ICvGraphicType* holder = nullptr;
    // Valve has no engine group, so the type that holds the group in force is its parent Node.
    ASSERT_EQ(NewGraphicTypeObject(u"Valve")->GetGraphicGroup(&holder), com::S_OK);
    com::Ptr<ICvGraphicType>::Adopt(holder)->GetName(&name);
    EXPECT_EQ(name, u"Node");
}

TEST_F(GraphicMembers, FlagModelsAttachOnceAndCarryPoleSettings) {
    void* flags = FCreateFlagModel(FObjectName, F(u"Valves"), 0);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(AttachFlagModel(*node, u"Unknown", kStandardPoles), 1263);
    EXPECT_EQ(AttachFlagModel(*node, u"Valves", kStandardPoles), 0);
    // Attaching again succeeds without adding a second copy, as the size of 1 shows.
    EXPECT_EQ(AttachFlagModel(*node, u"Valves", kStandardPoles), 0);
    EXPECT_EQ(GroupFlagModels(*node).size(), 1u);

    ASSERT_EQ(type->SetPoleEffect(u"Valves", 1000, com::Variant(3)), com::S_OK);
    com::Variant value;
    ASSERT_EQ(type->GetPoleEffect(u"Valves", 1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(3));
    // Poles do not take effect 1006, though a sub-symbol of a filter entry does. A flag model that
    // is not attached gives 1263, the same code as for an unknown one.
    EXPECT_EQ(type->SetPoleEffect(u"Valves", 1006, com::Variant(3)), com::DISP_E_EXCEPTION);
    EXPECT_EQ(type->SetPoleEffect(u"Other", 1000, com::Variant(3)), MessageResult(1263));
    ASSERT_EQ(type->RemovePoleEffect(u"Valves", 1000), com::S_OK);
    // Starts at -1, so the 0 below must have been written by the call.
    std::int16_t set = -1;
    type->IsPoleEffectSet(u"Valves", 1000, &set);
    EXPECT_EQ(set, 0);

    EXPECT_EQ(DetachFlagModel(*node, u"Valves"), 0);
    EXPECT_TRUE(GroupFlagModels(*node).empty());
}

TEST_F(GraphicMembers, APropertyShowsItsValuesWithANamedFlagModel) {
    void* flags = FCreateFlagModel(FObjectName, F(u"Valves"), 0);
    void* property = FCreateProperty(group, F_TEXTUAL, 3, FObjectName, F(u"State"), 0);
    SetPropertyFlagModel(property, u"Valves");
    EXPECT_EQ(PropertyFlagModel(property), flags);
    // A name that matches no flag model clears the setting instead of leaving the earlier model in
    // force.
    SetPropertyFlagModel(property, u"Unknown");
    EXPECT_EQ(PropertyFlagModel(property), nullptr);
    // Set once more so that the last call has something to clear.
    SetPropertyFlagModel(property, u"Valves");
    SetPropertyFlagModel(property, u"");
    EXPECT_EQ(PropertyFlagModel(property), nullptr);
}

TEST_F(GraphicMembers, APatternModelReplacesTheOneBefore) {
    // Pattern models dress links only.
    schema::GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    // Pipe is not part of SetUp, so its link group is made here, under the name of the type.
    ASSERT_NE(FCreateGroup(F_LINK_TYPE, FObjectName, F(u"Pipe"), 0), nullptr);
    void* dots = FCreatePatternModel(FSymbol, F(u"NULL"), FObjectName, F(u"dots"), 0);
    void* dashes = FCreatePatternModel(FSymbol, F(u"NULL"), FObjectName, F(u"dashes"), 0);
    // An unknown model is refused and leaves the group without one.
    EXPECT_EQ(SetGroupPatternModel(*pipe, u"nothing"), 1222);
    EXPECT_EQ(GroupPatternModel(*pipe), nullptr);
    EXPECT_EQ(SetGroupPatternModel(*pipe, u"dots"), 0);
    EXPECT_EQ(SetGroupPatternModel(*pipe, u"dashes"), 0);
    EXPECT_EQ(GroupPatternModel(*pipe), dashes);
    // The name given is that of the model replaced earlier. The call still succeeds, and the group
    // ends up with no pattern model at all.
    EXPECT_EQ(RemoveGroupPatternModel(*pipe, u"dots"), 0);
    EXPECT_EQ(GroupPatternModel(*pipe), nullptr);
    (void)dots;
}

TEST_F(GraphicMembers, DocumentsOfADocumentType) {
    // Hides the fixture's member of the same name, which stands for Node.
    auto type = NewDocumentTypeObject(u"Net");
    ICvDocument* raw = reinterpret_cast<ICvDocument*>(1);
    // A document that is not open is no error: the call succeeds and must overwrite the pointer
    // with null.
    ASSERT_EQ(type->GetDocument(u"North", &raw), com::S_OK);
    EXPECT_EQ(raw, nullptr);
    // Any true restore opens from the archive, as a BOOL reads; an open document stays.
    ASSERT_EQ(type->OpenDocument(u"North", 1, &raw), com::S_OK);
    // Drops the returned object at once. The document stays open, because open_ keeps its name and
    // not the object.
    com::Ptr<ICvDocument>::Adopt(raw);
    ASSERT_EQ(type->OpenDocument(u"North", -1, &raw), com::S_OK);
    com::Ptr<ICvDocument>::Adopt(raw);
    ASSERT_EQ(type->OpenDocument(u"South", 0, &raw), com::S_OK);
    com::Ptr<ICvDocument>::Adopt(raw);
    // North was asked for twice but opened once. This is checked before the next call, since the
    // failing request for Missing is recorded too.
    EXPECT_EQ(calls, (std::vector<std::string>{"open North restored", "open South"}));
    // The layer reports no failure, so the type must find out by itself that the document did not
    // open.
    EXPECT_EQ(type->OpenDocument(u"Missing", -1, &raw), MessageResult(1238));
    ICvDocuments* documents = nullptr;
    ASSERT_EQ(type->GetDocuments(&documents), com::S_OK);
    std::int32_t count = 0;
    com::Ptr<ICvDocuments>::Adopt(documents)->Count(&count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(type->DeleteDocuments(), com::S_OK);
    EXPECT_EQ(calls.back(), "close Net");
}

} // namespace
} // namespace vesk::cvo
