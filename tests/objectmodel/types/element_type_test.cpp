/*
 * Exercises the objects that stand for document and graphic types against a small schema model.
 * The tests call an object by its interface, then look at the model itself and at the list of
 * recorded calls, so both the result code and the side effects are checked. Type objects are made
 * by name and look their type up in the model, which is why they can also be made for a type that
 * does not exist.
 */
#include "types_fixture.h"

#include "cvo/errors.h"
#include "objectmodel/schema/model_file.h"

namespace vesk::cvo {
namespace {

// Holds one document type, Net, associated with Node; Valve, a child of Node; and Pipe, a link
// type outside that tree. The pointers belong to the model and dangle once their type is deleted.
class ElementTypes : public TypesFixture {
  protected:
    // The base set-up runs first and the types follow in order of dependence: Node must exist
    // before Valve can name it as parent, and before Net can be associated with it.
    void SetUp() override {
        TypesFixture::SetUp();
        net = model.AddDocumentType(u"Net", nullptr, u"NetId", u"Water::Networks", u"CVGSchema");
        // The text after the query name lists two parameters. ParametersKeepWhetherTheyAreText
        // shows that the one with the colon reads as not textual.
        node = model.AddGraphicType(u"Node", nullptr, u"Id", u"Water::Nodes#Net,Zone:", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        pipe = model.AddGraphicType(u"Pipe", nullptr, u"Id", u"Water::Pipes", u"CVGLink");
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Id#Id"));
        // Valve's only attribute of its own; Id reaches it from Node. The tests on inheritance
        // depend on this split.
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#State#open"));
        ASSERT_TRUE(model.Associate(net, node));
    }

    schema::ObjectType* net = nullptr;
    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
    schema::GraphicType* pipe = nullptr;
};

TEST_F(ElementTypes, RenameFollowsThroughModelAndNotifies) {
    auto type = NewGraphicTypeObject(u"Node");
    ASSERT_EQ(type->PutName(u"Junction"), com::S_OK);
    // The same schema object is found under the new name, so the type is renamed in place and
    // pointers to it stay good.
    EXPECT_EQ(model.FindGraphicType(u"Junction"), node);
    EXPECT_EQ(model.FindGraphicType(u"Node"), nullptr);
    std::u16string name;
    // The object made for Node must follow its type to the new name rather than keep looking for
    // the old one.
    type->GetName(&name);
    EXPECT_EQ(name, u"Junction");
    // One notification goes out, with the old name before the new one.
    EXPECT_EQ(calls, std::vector<std::string>{"type 0 Node Junction"});
}

TEST_F(ElementTypes, RefusedRenamesChangeNothing) {
    struct Case {
        std::u16string type;
        int meta;
        std::u16string newName;
        com::HResult hr;
        const char* text;
    };
    // A busy type refuses a rename with the same code as a name already taken, although Main
    // itself is free.
    busyType = u"Pipe";
    // Covers a name in use, characters that are not allowed in a type name (#, - and :), a busy
    // type and a type that is not in the model. The meta value is 0 for graphic types and 1 for
    // the document type Net.
    const Case cases[] = {
        {u"Node", 0, u"Valve", MessageResult(1258), "Can't rename element type"},
        {u"Node", 0, u"A#B", MessageResult(1321), "Invalid identifier"},
        {u"Node", 0, u"A-B", MessageResult(1321), "Invalid identifier"},
        {u"Pipe", 0, u"Main", MessageResult(1258), "Can't rename element type"},
        {u"Gone", 0, u"Other", MessageResult(1230), "Element type not found"},
        {u"Net", 1, u"Net:2", MessageResult(1321), "Invalid identifier"},
    };
    // The cases share one model, so a refusal that changed something would also disturb those
    // after it.
    for (const Case& c : cases) {
        auto type = NewElementTypeObject(c.type, c.meta);
        EXPECT_EQ(type->PutName(c.newName), c.hr) << A(c.newName);
        EXPECT_EQ(LastError(), c.text) << A(c.newName);
    }
    EXPECT_NE(model.FindGraphicType(u"Node"), nullptr);
    EXPECT_NE(model.FindGraphicType(u"Pipe"), nullptr);
    // Listeners must not hear of a rename that did not take place.
    EXPECT_TRUE(calls.empty());
}

// Valve defines State itself and inherits Id, yet its attribute list counts 1. Its query string
// and key field come from Node: the query reads Nodes, without the Water:: prefix or the parameter
// list.
TEST_F(ElementTypes, AttributesListOwnWhileQueryValuesAreInherited) {
    auto type = NewGraphicTypeObject(u"Valve");
    ICvAttributes* raw = nullptr;
    ASSERT_EQ(type->GetAttributes(&raw), com::S_OK);
    auto list = com::Ptr<ICvAttributes>::Adopt(raw);
    std::int32_t count = 0;
    list->Count(&count);
    EXPECT_EQ(count, 1);
    std::u16string query;
    type->GetQueryString(&query);
    EXPECT_EQ(query, u"Nodes");
    ICvNames* names = nullptr;
    ASSERT_EQ(type->GetFieldNames(&names), com::S_OK);
    auto fields = com::Ptr<ICvNames>::Adopt(names);
    fields->Count(&count);
    EXPECT_EQ(count, 1);
}

// Key field names may be empty (a row's key has an empty part there) and keep their places
// through the model file; a name that would split the file's list is refused.
TEST_F(ElementTypes, KeyFieldNamesMayBeEmpty) {
    auto type = NewGraphicTypeObject(u"Node");
    // Builds a fresh collection of name objects and hands it to the type, returning the result so
    // that callers can expect success or failure.
    const auto put = [&](std::vector<std::u16string> texts) {
        auto names = com::Make<com::Collection<ICvNames>>();
        for (const std::u16string& text : texts) {
            auto name = com::Create<ICvName>(u"CVO.CvName");
            name->PutName(text);
            names->Add(name.Get());
        }
        return type->PutFieldNames(names.Get());
    };
    ASSERT_EQ(put({u"", u"Net", u"", u"Id"}), com::S_OK);
    EXPECT_EQ(node->OwnKeyFields(), (std::vector<std::u16string>{u"", u"Net", u"", u"Id"}));
    schema::Model back;
    std::vector<schema::ModelFileMessage> messages;
    // Writing the model and reading it into a second one shows that the positions survive the text
    // form, not just the copy in memory.
    ASSERT_TRUE(schema::ReadModelText(schema::WriteModelText(model), back, messages));
    ASSERT_NE(back.FindGraphicType(u"Node"), nullptr);
    EXPECT_EQ(back.FindGraphicType(u"Node")->OwnKeyFields(), node->OwnKeyFields());
    EXPECT_NE(put({u"Net", u"A,B"}), com::S_OK);
    // The refused list began with a valid name, Net. The old four fields must still be there, so
    // the whole list is checked before any of it is stored.
    EXPECT_EQ(node->OwnKeyFields(), (std::vector<std::u16string>{u"", u"Net", u"", u"Id"}));
}

TEST_F(ElementTypes, ParametersKeepWhetherTheyAreText) {
    auto type = NewGraphicTypeObject(u"Node");
    ICvParameters* raw = nullptr;
    ASSERT_EQ(type->GetParameters(&raw), com::S_OK);
    // The collection is kept because it is written back below, after its items have been read.
    auto list = com::Ptr<ICvParameters>(raw);
    const auto textual = Items(raw, [](ICvParameter& p) {
        std::int16_t t = 0;
        p.GetTextual(&t);
        return t;
    });
    // The flags are COM booleans, -1 for true and 0 for false: Net is textual, Zone: is not.
    EXPECT_EQ(textual, (std::vector<std::int16_t>{-1, 0}));
    ASSERT_EQ(type->PutParameters(list.Get()), com::S_OK);
    // Putting the same objects back must restore the colon, which is how the model keeps the flag.
    EXPECT_EQ(node->OwnParameters(), (std::vector<std::u16string>{u"Net", u"Zone:"}));
}

TEST_F(ElementTypes, CreateAttributeHidesTheInheritedOneAndGivesFirstDefinitions) {
    // Binds a property of Valve to the attribute inherited from Node, so that the test can see the
    // binding move once Valve gets an Id of its own.
    ASSERT_TRUE(valve->AddProperty(u"Key", node->FindAttribute(u"Id", false)));
    auto type = NewGraphicTypeObject(u"Valve");
    ICvAttribute* raw = nullptr;
    ASSERT_EQ(type->CreateAttribute(u"Id", 0, &raw), com::S_OK);
    auto created = com::Ptr<ICvAttribute>::Adopt(raw);
    std::u16string definition;
    created->GetDefinition(&definition);
    EXPECT_EQ(definition, u"0");
    // The property now points to Valve's new attribute. Left on Node's, it would go on reading the
    // one that is hidden.
    EXPECT_EQ(valve->Properties()[0].attribute, valve->FindAttribute(u"Id", false));

    auto links = NewGraphicTypeObject(u"Pipe");
    ASSERT_EQ(links->CreateAttribute(u"Shape", 4, &raw), com::S_OK);
    com::Ptr<ICvAttribute>::Adopt(raw)->GetDefinition(&definition);
    // The first definition depends on the kind: kind 0 above starts as 0, while kind 4 on a link
    // type starts with the points coordinates.
    EXPECT_EQ(definition, u",cvPointsCoordinates");

    auto document = NewDocumentTypeObject(u"Net");
    // Kind 4 is refused for a document type. The next line gets the same code for another reason:
    // State is Valve's own attribute, and only an inherited one may be hidden.
    EXPECT_EQ(document->CreateAttribute(u"Shape", 4, &raw), MessageResult(1259));
    EXPECT_EQ(type->CreateAttribute(u"State", 0, &raw), MessageResult(1259));
    EXPECT_EQ(type->CreateAttribute(u"a//b", 0, &raw), MessageResult(1321));
}

TEST_F(ElementTypes, DeleteWithDescendantsGoesLeavesFirst) {
    // Extends the chain to Node, Valve, A, B, so that the order of removal shows over four levels.
    auto* a = model.AddGraphicType(u"A", valve, u"", u"", u"CVGNode");
    model.AddGraphicType(u"B", a, u"", u"", u"CVGNode");
    auto type = NewGraphicTypeObject(u"Node");
    ASSERT_EQ(type->Delete(-1), com::S_OK);
    // Descendants are removed before their parent, so no type is left pointing to a parent that is
    // gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"remove B *", "remove A *", "remove Valve *",
                                               "remove Node *"}));
    ASSERT_EQ(model.GraphicTypes().size(), 1u);
    EXPECT_TRUE(model.Associations().empty());
    // The object outlives its type, and a second call reports the type as not found. Document
    // types have a code of their own for this, 1228.
    EXPECT_EQ(type->Delete(-1), MessageResult(1229));
    EXPECT_EQ(NewDocumentTypeObject(u"Gone")->Delete(0), MessageResult(1228));
}

TEST_F(ElementTypes, DeleteWithoutDescendantsOnlyForTrue) {
    auto type = NewGraphicTypeObject(u"Node");
    // Descendants go only for the COM true value, -1. Any other argument, here 1, deletes the type
    // alone, and its child Valve becomes a root.
    ASSERT_EQ(type->Delete(1), com::S_OK);
    EXPECT_NE(model.FindGraphicType(u"Valve"), nullptr);
    EXPECT_EQ(model.FindGraphicType(u"Valve")->Parent(), nullptr);
}

TEST_F(ElementTypes, TreesOfDocumentAndGraphicTypes) {
    auto* sub = model.AddDocumentType(u"Sub", net, u"", u"", u"CVGSchema");
    model.AddDocumentType(u"Leaf", sub, u"", u"", u"CVGSchema");
    ICvDocumentTypes* docs = nullptr;
    NewDocumentTypeObject(u"Net")->GetDescendants(&docs);
    // Descendants reach past the children: Leaf is a grandchild of Net. Ancestors, below, run from
    // the nearest upwards.
    EXPECT_EQ(NamesOf(docs), (std::vector<std::string>{"Sub", "Leaf"}));
    NewDocumentTypeObject(u"Leaf")->GetAncestors(&docs);
    EXPECT_EQ(NamesOf(docs), (std::vector<std::string>{"Sub", "Net"}));
    ICvGraphicTypes* graphics = nullptr;
    NewDocumentTypeObject(u"Net")->GetGraphicTypes(&graphics);
    // Net lists only the type associated with it directly; Valve, a child of Node, is left out.
    EXPECT_EQ(NamesOf(graphics), std::vector<std::string>{"Node"});
    NewGraphicTypeObject(u"Node")->GetChildren(&graphics);
    EXPECT_EQ(NamesOf(graphics), std::vector<std::string>{"Valve"});
    // Starts as a pointer that is not null and must never be followed. The check for null below
    // then proves that the call writes its result even when there is no father.
    ICvGraphicType* father = reinterpret_cast<ICvGraphicType*>(1);
    EXPECT_EQ(NewGraphicTypeObject(u"Node")->GetFather(&father), com::S_OK);
    EXPECT_EQ(father, nullptr);
    // The type still exists, but with the session closed the call must fail rather than report a
    // missing father.
    open = false;
    EXPECT_EQ(NewGraphicTypeObject(u"Node")->GetFather(&father), MessageResult(1237));
}

} // namespace
} // namespace vesk::cvo
