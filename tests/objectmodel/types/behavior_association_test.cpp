/*
 * Drives behaviour, association and user set objects against a small model and reads the result
 * back from the model's own tables. A behaviour is found by event, number and type name: first on
 * the type itself, then on its parents, then on the binding with an empty type name. Commands come
 * from a hook in the types layers, which the fixture replaces so that a binding can be read back
 * as text. Calls made to the layers are recorded in calls, and the tests compare that list.
 */
#include "types_fixture.h"

#include "cvo/command.h"
#include "cvo/errors.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "user_sets.h"

namespace vesk::cvo {
namespace {

// A command object as a host holds one: a name and a parameter text.
class HeldCommand final : public com::Object<HeldCommand, ICvCommand> {
  public:
    HeldCommand(std::u16string name, std::u16string parameter)
        : name_(std::move(name)), parameter_(std::move(parameter)) {}
    com::HResult GetName(std::u16string* out) override { return Copy(name_, out); }
    com::HResult PutName(std::u16string_view name) override {
        name_ = name;
        return com::S_OK;
    }
    com::HResult GetParameter(std::u16string* out) override { return Copy(parameter_, out); }
    com::HResult PutParameter(std::u16string_view parameter) override {
        parameter_ = parameter;
        return com::S_OK;
    }
    // The bindings tested here need a name and a parameter alone, so the remaining members answer
    // E_NOTIMPL.
    com::HResult GetWorkspace(com::IUnknown**) override { return com::E_NOTIMPL; }
    com::HResult GetStatusText(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetToolTipText(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult Execute() override { return com::E_NOTIMPL; }
    com::HResult IsChecked(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult IsEnabled(VariantBool*) override { return com::E_NOTIMPL; }

  private:
    // Shared by both getters; out must point to a string, as it is written without a check.
    static com::HResult Copy(const std::u16string& value, std::u16string* out) {
        *out = value;
        return com::S_OK;
    }
    std::u16string name_;
    std::u16string parameter_;
};

class Bindings : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        // The dispatcher's command of a behaviour, as its text.
        TypesLayers layers = GetTypesLayers();
        // Replaces one hook in a copy of the current layers, so the fixture's other hooks stay in
        // force when the copy is set.
        layers.behaviorCommand = [](const schema::Behavior& b) -> com::Ptr<ICvCommand> {
            return com::Make<HeldCommand>(b.commandClass, b.parameters);
        };
        SetTypesLayers(std::move(layers));
        net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
        other = model.AddDocumentType(u"Other", nullptr, u"", u"", u"CVGSchema");
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        // The order matters to the tests: Net with Node is association 0 and Other with Node is
        // association 1.
        model.Associate(net, node);
        model.Associate(other, node);
        // Entry 0 is Node's binding and entry 1 the default, whose type name is empty.
        model.Behaviors().Add({u"OnClick", 0, u"Node", u"Select", u"a#b"});
        model.Behaviors().Add({u"OnClick", 0, u"", u"Default", u""});
    }

    // The command a behaviour object hands out, as "name/parameter"; the error's number else.
    static std::string CommandOf(ICvBehavior& behavior) {
        ICvCommand* raw = nullptr;
        const com::HResult hr = behavior.GetCommand(&raw);
        // MessageResult adds its number to a fixed base, so the difference from number 0 is the
        // number itself, such as 1233.
        if (com::Failed(hr)) return std::to_string(hr - MessageResult(0));
        if (raw == nullptr) return "none";
        const auto command = com::Ptr<ICvCommand>::Adopt(raw);
        std::u16string name, parameter;
        command->GetName(&name);
        command->GetParameter(&parameter);
        return A(name) + "/" + A(parameter);
    }

    schema::ObjectType* net = nullptr;
    schema::ObjectType* other = nullptr;
    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
};

// Valve has no binding and takes Node's. Pipe is not in the model, yet it still gets the default.
// OnDrag has no default to fall back on, so it fails.
TEST_F(Bindings, ABehaviourReachesTheParentsBindingThenTheDefault) {
    EXPECT_EQ(CommandOf(*NewBehaviorObject(u"OnClick", 0, u"Valve")), "Select/a#b");
    EXPECT_EQ(CommandOf(*NewBehaviorObject(u"OnClick", 0, u"Pipe")), "Default/");
    EXPECT_EQ(CommandOf(*NewBehaviorObject(u"OnDrag", 0, u"Node")), "1233");
}

TEST_F(Bindings, SetMovesTheCommandAndRefusesAKeyInUse) {
    auto behavior = NewBehaviorObject(u"OnClick", 0, u"Node");
    EXPECT_EQ(behavior->Set(u"OnDouble", 0, u"Node-2"), MessageResult(1321));
    // Valve reaches Node's binding and the default one: the key is taken.
    EXPECT_EQ(behavior->Set(u"OnClick", 0, u"Valve"), MessageResult(1234));
    EXPECT_EQ(LastError(), "Behavior already exist");
    // The entry is changed in place with its command kept, and the behaviour object follows to the
    // new key.
    ASSERT_EQ(behavior->Set(u"OnDouble", 0, u"Valve"), com::S_OK);
    EXPECT_EQ(model.Behaviors()[0],
              (schema::Behavior{u"OnDouble", 0, u"Valve", u"Select", u"a#b"}));
    EXPECT_EQ(CommandOf(*behavior), "Select/a#b");
}

// A command object given binds its name and parameter; none clears the command, and the
// binding goes with it.
TEST_F(Bindings, ACommandObjectBindsItsCommandAndNoneClearsIt) {
    auto behavior = NewBehaviorObject(u"OnClick", 0, u"Node");
    // The command object is gone after this statement, so the binding has to keep copies of its
    // name and parameter.
    ASSERT_EQ(behavior->PutCommand(com::Make<HeldCommand>(u"Open", u"x#y").Get()), com::S_OK);
    EXPECT_EQ(model.Behaviors()[0], (schema::Behavior{u"OnClick", 0, u"Node", u"Open", u"x#y"}));
    EXPECT_EQ(CommandOf(*behavior), "Open/x#y");

    ASSERT_EQ(behavior->PutCommand(nullptr), com::S_OK);
    // Clearing the command removed Node's entry, which leaves the default binding as entry 0.
    ASSERT_EQ(model.Behaviors().size(), 1u);
    // The default binding is what the key reaches now.
    EXPECT_EQ(CommandOf(*behavior), "Default/");
    EXPECT_EQ(behavior->PutEventName(u"On-Click"), MessageResult(1321));
    EXPECT_EQ(model.Behaviors()[0].event, u"OnClick");
    // A binding without a command yet hands out none.
    model.Behaviors().Add({u"OnDrag", 0, u"Node", u"", u""});
    EXPECT_EQ(CommandOf(*NewBehaviorObject(u"OnDrag", 0, u"Node")), "none");
}

// Node is associated with two document types, so the removal must name both ends and leave the
// association with Other alone.
TEST_F(Bindings, AssociationDeleteRemovesGraphicsOfThatDocumentTypeOnly) {
    auto association = NewAssociationObject(u"Node", u"Net");
    ASSERT_EQ(association->Delete(), com::S_OK);
    EXPECT_EQ(calls, std::vector<std::string>{"remove Node Net"});
    ASSERT_EQ(model.Associations().size(), 1u);
    EXPECT_EQ(model.Associations()[0].documentType, other);
    ICvGraphicType* type = nullptr;
    // The object outlives its association: reading then fails with an exception result and a text,
    // deleting again with a numbered message.
    EXPECT_EQ(association->GetGraphicType(&type), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Association not found");
    EXPECT_EQ(association->Delete(), MessageResult(1227));
}

TEST_F(Bindings, AssociationRepointsInPlace) {
    auto association = NewAssociationObject(u"Node", u"Other");
    EXPECT_EQ(association->PutGraphicType(NewGraphicTypeObject(u"Gone").Get()),
              MessageResult(1229));
    ASSERT_EQ(association->PutGraphicType(NewGraphicTypeObject(u"Valve").Get()), com::S_OK);
    // Entry 1 is altered where it stands, and the object finds its association again under the new
    // graphic type.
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
    // Tools is taken in the procedure table only, so it is free here, whereas Other was refused as
    // a name of the same table.
    ASSERT_EQ(set->PutName(u"Tools"), com::S_OK);
    EXPECT_EQ(schema::Join(node->FindAttribute(u"Len", false)->DefinitionPieces(*node), u"#"),
              u"Tools::Length#Id");
    std::u16string name;
    EXPECT_EQ(NewUserAttributeSetObject(u"Calc")->GetName(&name), MessageResult(1276));
    auto procedures = NewUserProcedureSetObject(u"Tools");
    // Renaming a set to its own name succeeds without telling the layers, so the one recorded call
    // is the change to Kit.
    ASSERT_EQ(procedures->PutName(u"Tools"), com::S_OK);
    ASSERT_EQ(procedures->PutName(u"Kit"), com::S_OK);
    EXPECT_EQ(calls, std::vector<std::string>{"procedures Tools Kit"});
    // A marker that is not null proves that GetObject wrote the null; it is never dereferenced.
    com::IUnknown* object = reinterpret_cast<com::IUnknown*>(1);
    ASSERT_EQ(procedures->GetObject(&object), com::S_OK);
    EXPECT_EQ(object, nullptr);
    UserAttributeSets().Clear();
    UserProcedureSets().Clear();
}

} // namespace
} // namespace vesk::cvo
