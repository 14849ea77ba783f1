/*
 * Checks properties reached through a graphic type's object: listing, creating, renaming, deleting
 * and setting their effects. Each test starts with a Node type that has an engine group and a
 * child type, Valve, that has none. Properties are made through the type's object or directly in
 * the engine, and the results are then read from the objects, the model's bindings and the
 * recorded notifications. Errors come in two forms, a message code as the result or a general
 * exception with its text in LastError, and the tests check which one applies.
 */
#include "types_fixture.h"

#include "cvo/errors.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// An open engine with a group for the Node type; Valve has none of its own.
class Properties : public EngineTypesFixture {
  protected:
    void SetUp() override {
        EngineTypesFixture::SetUp();
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        // Gives the type an attribute that properties can be bound to in the rename and delete
        // tests.
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Kind#node"));
        // The group carries the type's name, which is how the object made below finds its
        // properties.
        group = FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Node"), 0);
        ASSERT_NE(group, nullptr);
        type = NewGraphicTypeObject(u"Node");
    }
    template <typename I>
    com::Ptr<I> Create(std::u16string_view name, std::int32_t kind, std::int32_t valueType,
                       std::int32_t effect = 0) {
        // Creates the property on Node and asks the new object for the interface the test needs.
        // The reference handed out is adopted, so it is released even if a later check ends the
        // test.
        ICvProperty* raw = nullptr;
        EXPECT_EQ(type->CreateProperty(name, kind, valueType, effect, &raw), com::S_OK);
        return com::Ptr<ICvProperty>::Adopt(raw).template As<I>();
    }
    std::vector<std::string> ListedNames(ICvGraphicType* of) {
        ICvProperties* raw = nullptr;
        EXPECT_EQ(of->GetProperties(&raw), com::S_OK);
        return NamesOf(raw);
    }

    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
    void* group = nullptr;
    com::Ptr<ICvGraphicType> type;
};

// Four properties exist, two in the default node group and two in Node's own. Those starting with
// CvAlgoprop_ are left out in both places, so Label and Shared remain.
TEST_F(Properties, ListMergesTheDefaultGroupAndHidesWorkingProperties) {
    FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, F(u"Shared"), 0);
    FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, F(u"CvAlgoprop_Rank"), 0);
    FCreateProperty(group, F_TEXTUAL, 3, FObjectName, F(u"CvAlgoprop_Level"), 0);
    Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    EXPECT_EQ(ListedNames(type.Get()), (std::vector<std::string>{"Label", "Shared"}));
    // A child without a group of its own shows its parent's.
    EXPECT_EQ(ListedNames(NewGraphicTypeObject(u"Valve").Get()),
              (std::vector<std::string>{"Label", "Shared"}));
    ICvProperty* found = nullptr;
    // The lookup ignores case and also reaches the default group, since Shared is not in Node's
    // own.
    ASSERT_EQ(type->GetProperty(u"SHARED", &found), com::S_OK);
    ASSERT_NE(found, nullptr);
    found->Release();
}

// A name differing only in case counts as a duplicate, and a hyphen is not allowed in a name. A
// name already in use, a bad name and an unknown type have codes of their own, while an unknown
// kind raises an exception with a text.
TEST_F(Properties, CreateRefusesDuplicatesBadNamesAndUnknownKinds) {
    Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    ICvProperty* raw = nullptr;
    EXPECT_EQ(type->CreateProperty(u"LABEL", F_TEXTUAL, 3, 0, &raw), MessageResult(1268));
    EXPECT_EQ(type->CreateProperty(u"a-b", F_TEXTUAL, 3, 0, &raw), MessageResult(1321));
    EXPECT_EQ(type->CreateProperty(u"Other", 9999, 3, 0, &raw), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Property type not supported");
    EXPECT_EQ(NewGraphicTypeObject(u"Gone")->CreateProperty(u"X", F_TEXTUAL, 3, 0, &raw),
              MessageResult(1229));
    // Label alone is left, so none of the refused calls has added a property before failing.
    EXPECT_EQ(ListedNames(type.Get()), std::vector<std::string>{"Label"});
}

TEST_F(Properties, RenameFollowsBindingsAndNotifies) {
    auto label = Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    ASSERT_EQ(type->AssociateProperty(label.Get(), u"Kind"), com::S_OK);
    // Binding the same property to the same attribute twice is refused, so the model holds the
    // pair once.
    EXPECT_EQ(type->AssociateProperty(label.Get(), u"Kind"), MessageResult(1269));
    EXPECT_EQ(label->PutName(u"Caption-1"), MessageResult(1321));
    // A blank is allowed in a name where the hyphen just before was not.
    ASSERT_EQ(label->PutName(u"Caption 1"), com::S_OK);
    EXPECT_EQ(node->Properties()[0].name, u"Caption 1");
    // One entry, although two renames were tried: the refused one must not notify anybody.
    EXPECT_EQ(calls, std::vector<std::string>{"property Node Label Caption 1"});
    ICvAttribute* attribute = nullptr;
    // Finds the attribute through the new name, which works only if the binding was renamed along
    // with the property.
    ASSERT_EQ(label->GetAssociatedAttribute(&attribute), com::S_OK);
    ASSERT_NE(attribute, nullptr);
    std::u16string name;
    attribute->GetName(&name);
    attribute->Release();
    EXPECT_EQ(name, u"Kind");
}

TEST_F(Properties, DeleteDropsBindingsAndUnbindsTheObject) {
    auto label = Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    type->AssociateProperty(label.Get(), u"Kind");
    ASSERT_EQ(label->Delete(), com::S_OK);
    EXPECT_TRUE(node->Properties().empty());
    // Starts with a value so that the empty name below shows that the call has cleared it.
    std::u16string name = u"x";
    label->GetName(&name);
    EXPECT_EQ(name, u"");
    com::Variant value;
    // The object stays usable after its property is gone, but working on effects then reports 1235
    // instead of reaching for the deleted property.
    EXPECT_EQ(label->GetEffect(1009, &value), MessageResult(1235));
    EXPECT_EQ(LastError(), "Property not found");
}

// Status and label position do not go through the general checks of effect codes. For the status
// only 1 means enabled, so 7 reads back as 0, and the text "1" is converted first.
TEST_F(Properties, StatusAndLabelPositionAreHandledByTheProperty) {
    auto label = Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    struct Case {
        com::Variant value;
        int enabled;
    };
    const Case cases[] = {
        {com::Variant(1), 1}, {com::Variant(0), 0}, {com::Variant(7), 0}, {com::Variant(u"1"), 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(label->SetEffect(FStatus, c.value), com::S_OK);
        com::Variant read;
        ASSERT_EQ(label->GetEffect(FStatus, &read), com::S_OK);
        EXPECT_EQ(read, com::Variant(c.enabled)) << c.value.IntegerValue();
    }
    // A text that is no number gives message 1224 here, where a general effect answers with an
    // exception.
    EXPECT_EQ(label->SetEffect(FStatus, com::Variant(u"abc")), MessageResult(1224));
    std::int16_t set = 0;
    // The sign of the code tells two forms of the position apart, and just one of them is set at a
    // time. After 0.5 under 1227, the negative code is unset; after 12.0 under -1227, reading 1227
    // fails with "Effect not set".
    ASSERT_EQ(label->SetEffect(1227, com::Variant(0.5)), com::S_OK);
    label->IsEffectSet(-1227, &set);
    EXPECT_EQ(set, 0);
    label->IsEffectSet(1227, &set);
    // COM's 16-bit boolean has -1 for true, so comparing with 1 would fail.
    EXPECT_EQ(set, -1);
    ASSERT_EQ(label->SetEffect(-1227, com::Variant(12.0)), com::S_OK);
    label->IsEffectSet(-1227, &set);
    EXPECT_EQ(set, -1);
    com::Variant read;
    EXPECT_EQ(label->GetEffect(1227, &read), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Effect not set");
    ASSERT_EQ(label->GetEffect(-1227, &read), com::S_OK);
    EXPECT_EQ(read, com::Variant(12.0));
}

// The cases run in order on one property, so a refused value must leave the accepted one before it
// in place: 1009 is set to 12, then refuses "red" and -1, and still reads 12 at the end.
TEST_F(Properties, EffectsAreCheckedAgainstTheirCode) {
    auto label = Create<ICvProperty>(u"Label", F_TEXTUAL, 3);
    struct Case {
        std::int32_t code;
        com::Variant value;
        com::HResult hr;
        const char* error;
    };
    const Case cases[] = {
        {1009, com::Variant(u"12"), com::S_OK, "(none)"},
        {1009, com::Variant(u"red"), com::DISP_E_EXCEPTION, "Type and value incompatible"},
        {1009, com::Variant(-1), com::DISP_E_EXCEPTION, "Invalid value"},
        {1010, com::Variant(3), com::S_OK, "(none)"},
        {1127, com::Variant(2.0), com::DISP_E_EXCEPTION, "Invalid value"},
        {1127, com::Variant(-1.0), com::S_OK, "(none)"},
        {1126, com::Variant(u";"), com::S_OK, "(none)"},
        {1126, com::Variant(u";;"), com::DISP_E_EXCEPTION, "Invalid value"},
        {1185, com::Variant(u"say \"hi\""), com::DISP_E_EXCEPTION, "Invalid value"},
        {1000, com::Variant(1), com::DISP_E_EXCEPTION, "Effect not implemented"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label->SetEffect(c.code, c.value), c.hr) << c.code;
        // Accepted cases follow refused ones in the table, so "(none)" also shows that an earlier
        // error text does not linger.
        EXPECT_EQ(LastError(), c.error) << c.code;
    }
    com::Variant read;
    ASSERT_EQ(label->GetEffect(1009, &read), com::S_OK);
    EXPECT_EQ(read, com::Variant(12));
    ASSERT_EQ(label->GetEffect(1010, &read), com::S_OK);
    // The value was given as the integer 3 and comes back as 3.0, so it is converted to the type
    // of the effect and not kept as it was passed.
    EXPECT_EQ(read, com::Variant(3.0));
    ASSERT_EQ(label->GetEffect(1126, &read), com::S_OK);
    EXPECT_EQ(read, com::Variant(u";"));
    std::int16_t set = 0;
    ASSERT_EQ(label->RemoveEffect(1009), com::S_OK);
    label->IsEffectSet(1009, &set);
    EXPECT_EQ(set, 0);
}

// The last number given to CreateProperty is the effect a direct property drives, and the object
// must report the same one, 1002.
TEST_F(Properties, DirectPropertyDrivesItsEffect) {
    auto width = Create<ICvDirectProperty>(u"Width", F_DIRECT, 2, 1002);
    ASSERT_TRUE(width);
    std::int32_t effect = 0;
    ASSERT_EQ(width->GetGraphicEffect(&effect), com::S_OK);
    EXPECT_EQ(effect, 1002);
}

} // namespace
} // namespace vesk::cvo
