#include "types_fixture.h"

#include "cvo/errors.h"
#include "objectmodel/schema/model_file.h"

namespace vesk::cvo {
namespace {

class Attributes : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        node = model.AddGraphicType(u"Node", nullptr, u"Id", u"Water::Nodes", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Id#Id"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Code#V1"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Kind#valve"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Caption#%s %s#Id#Kind"));
        ASSERT_TRUE(valve->AddProperty(u"Label", valve->FindAttribute(u"Caption", false)));
    }
    com::Ptr<ICvAttribute> Of(std::u16string type, std::u16string name) {
        return NewAttributeObject(std::move(name), NewGraphicTypeObject(std::move(type)), 0);
    }

    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
};

TEST_F(Attributes, RenameOverAnInheritedNameMakesUsersTakeTheRenamedOne) {
    const schema::Attribute* code = valve->FindAttribute(u"Code", false);
    ASSERT_EQ(Of(u"Valve", u"Code")->PutName(u"Id"), com::S_OK);
    EXPECT_EQ(valve->FindAttribute(u"Id", false), code);
    // The caption's first value was the inherited Id; it now reads the renamed attribute.
    const auto* caption =
        static_cast<const schema::FormattedAttribute*>(valve->FindAttribute(u"Caption", false));
    EXPECT_EQ(caption->Referred()[0], code);
    const std::u16string text = schema::WriteModelText(model);
    EXPECT_NE(text.find(u"CVGAttributeFormatted#Caption#%s %s#Id#Kind"), std::u16string::npos);
}

TEST_F(Attributes, RenameKeepsUsersByIdentityAndTheFileFollows) {
    ASSERT_EQ(Of(u"Valve", u"Kind")->PutName(u"Sort"), com::S_OK);
    const std::u16string text = schema::WriteModelText(model);
    EXPECT_NE(text.find(u"#%s %s#Id#Sort"), std::u16string::npos);
    schema::Model back;
    std::vector<schema::ModelFileMessage> messages;
    ASSERT_TRUE(schema::ReadModelText(text, back, messages));
}

TEST_F(Attributes, RefusedRenamesLeaveTheType) {
    struct Case {
        std::u16string type, name, newName;
        std::int32_t number;
    };
    const Case cases[] = {
        {u"Valve", u"Code", u"Kind", 1232},
        {u"Valve", u"Code", u"A#B", 1321},
        {u"Valve", u"Missing", u"Other", 1231},
        {u"Gone", u"Code", u"Other", 1230},
    };
    const std::u16string before = schema::WriteModelText(model);
    for (const Case& c : cases)
        EXPECT_EQ(Of(c.type, c.name)->PutName(c.newName), MessageResult(c.number)) << A(c.newName);
    EXPECT_EQ(schema::WriteModelText(model), before);
}

TEST_F(Attributes, DeleteFallsBackToTheInheritedAttribute) {
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Id#own"));
    ASSERT_TRUE(valve->AddUserData(u"Key", valve->FindAttribute(u"Id", false)));
    auto attribute = Of(u"Valve", u"Id");
    ASSERT_EQ(attribute->Delete(), com::S_OK);
    EXPECT_EQ(valve->UserData()[0].attribute, node->FindAttribute(u"Id", false));
    std::int32_t kind = 0;
    EXPECT_EQ(attribute->GetType(&kind), MessageResult(1230));
}

TEST_F(Attributes, RefusedDefinitionKeepsThePreviousOne) {
    auto caption = Of(u"Valve", u"Caption");
    EXPECT_EQ(caption->PutDefinition(u"line\none"), MessageResult(1225));
    std::u16string definition;
    caption->GetDefinition(&definition);
    EXPECT_EQ(definition, u"%s %s#Id#Kind");
    ASSERT_EQ(caption->PutDefinition(u"[%s]#Code"), com::S_OK);
    caption->GetDefinition(&definition);
    EXPECT_EQ(definition, u"[%s]#Code");
}

} // namespace
} // namespace vesk::cvo
