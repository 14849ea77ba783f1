#include "types_fixture.h"

#include "cvo/errors.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "user_sets.h"

namespace vesk::cvo {
namespace {

class Bindings : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
        other = model.AddDocumentType(u"Other", nullptr, u"", u"", u"CVGSchema");
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        model.Associate(net, node);
        model.Associate(other, node);
        model.Behaviors().push_back({u"OnClick", 0, u"Node", u"Select", u"a#b"});
        model.Behaviors().push_back({u"OnClick", 0, u"", u"Default", u""});
    }

    schema::ObjectType* net = nullptr;
    schema::ObjectType* other = nullptr;
    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
};

TEST_F(Bindings, ABehaviourReachesTheParentsBindingThenTheDefault) {
    std::u16string cls, parameters;
    ASSERT_EQ(NewBehaviorObject(u"OnClick", 0, u"Valve")->GetCommand(&cls, &parameters), com::S_OK);
    EXPECT_EQ(cls, u"Select");
    ASSERT_EQ(NewBehaviorObject(u"OnClick", 0, u"Pipe")->GetCommand(&cls, &parameters), com::S_OK);
    EXPECT_EQ(cls, u"Default");
    EXPECT_EQ(NewBehaviorObject(u"OnDrag", 0, u"Node")->GetCommand(&cls, &parameters),
              MessageResult(1233));
}

TEST_F(Bindings, SetMovesTheCommandAndRefusesAKeyInUse) {
    auto behavior = NewBehaviorObject(u"OnClick", 0, u"Node");
    EXPECT_EQ(behavior->Set(u"OnDouble", 0, u"Node-2"), MessageResult(1321));
    // Valve reaches Node's binding and the default one: the key is taken.
    EXPECT_EQ(behavior->Set(u"OnClick", 0, u"Valve"), MessageResult(1234));
    EXPECT_EQ(LastError(), "Behavior already exist");
    ASSERT_EQ(behavior->Set(u"OnDouble", 0, u"Valve"), com::S_OK);
    EXPECT_EQ(model.Behaviors()[0],
              (schema::Behavior{u"OnDouble", 0, u"Valve", u"Select", u"a#b"}));
    std::u16string cls, parameters;
    behavior->GetCommand(&cls, &parameters);
    EXPECT_EQ(parameters, u"a#b");
}

TEST_F(Bindings, ClearingTheCommandRemovesTheBinding) {
    auto behavior = NewBehaviorObject(u"OnClick", 0, u"Node");
    ASSERT_EQ(behavior->PutCommand(u"", u""), com::S_OK);
    ASSERT_EQ(model.Behaviors().size(), 1u);
    // The default binding is what the key reaches now.
    std::u16string cls, parameters;
    behavior->GetCommand(&cls, &parameters);
    EXPECT_EQ(cls, u"Default");
    EXPECT_EQ(behavior->PutEventName(u"On-Click"), MessageResult(1321));
    EXPECT_EQ(model.Behaviors()[0].event, u"OnClick");
}

TEST_F(Bindings, AssociationDeleteRemovesGraphicsOfThatDocumentTypeOnly) {
    auto association = NewAssociationObject(u"Node", u"Net");
    ASSERT_EQ(association->Delete(), com::S_OK);
    EXPECT_EQ(calls, std::vector<std::string>{"remove Node Net"});
    ASSERT_EQ(model.Associations().size(), 1u);
    EXPECT_EQ(model.Associations()[0].documentType, other);
    ICvGraphicType* type = nullptr;
    EXPECT_EQ(association->GetGraphicType(&type), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Association not found");
    EXPECT_EQ(association->Delete(), MessageResult(1227));
}

TEST_F(Bindings, AssociationRepointsInPlace) {
    auto association = NewAssociationObject(u"Node", u"Other");
    EXPECT_EQ(association->PutGraphicType(NewGraphicTypeObject(u"Gone").Get()),
              MessageResult(1229));
    ASSERT_EQ(association->PutGraphicType(NewGraphicTypeObject(u"Valve").Get()), com::S_OK);
    EXPECT_EQ(model.Associations()[1].graphicType, valve);
    ICvGraphicType* type = nullptr;
    ASSERT_EQ(association->GetGraphicType(&type), com::S_OK);
    std::u16string name;
    type->GetName(&name);
    type->Release();
    EXPECT_EQ(name, u"Valve");
}

TEST_F(Bindings, UserSetsRenameInTheirOwnTableAndFunctionAttributesFollow) {
    UserAttributeSets().Clear();
    UserProcedureSets().Clear();
    UserAttributeSets().RegisterName(u"Calc");
    UserAttributeSets().RegisterName(u"Other");
    UserProcedureSets().RegisterName(u"Tools");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeExecuteFunction#Len#Calc::Length#Id"));
    auto set = NewUserAttributeSetObject(u"Calc");
    EXPECT_EQ(set->PutName(u"Other"), MessageResult(1310));
    ASSERT_EQ(set->PutName(u"Tools"), com::S_OK);
    EXPECT_EQ(schema::Join(node->FindAttribute(u"Len", false)->DefinitionPieces(*node), u"#"),
              u"Tools::Length#Id");
    std::u16string name;
    EXPECT_EQ(NewUserAttributeSetObject(u"Calc")->GetName(&name), MessageResult(1276));
    auto procedures = NewUserProcedureSetObject(u"Tools");
    ASSERT_EQ(procedures->PutName(u"Tools"), com::S_OK);
    ASSERT_EQ(procedures->PutName(u"Kit"), com::S_OK);
    EXPECT_EQ(calls, std::vector<std::string>{"procedures Tools Kit"});
    com::IUnknown* object = reinterpret_cast<com::IUnknown*>(1);
    ASSERT_EQ(procedures->GetObject(&object), com::S_OK);
    EXPECT_EQ(object, nullptr);
    UserAttributeSets().Clear();
    UserProcedureSets().Clear();
}

} // namespace
} // namespace vesk::cvo
