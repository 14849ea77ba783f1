/*
 * Edits attributes through the COM objects and checks the effect in the schema model and in its
 * written text. The fixture builds Node and its child Valve, whose formatted Caption uses one
 * inherited and one own attribute, so renames and deletes have users to carry along. Attribute
 * objects are made from a type name and an attribute name and report a numbered message when these
 * lead nowhere. The later tests reach the interface of one kind of attribute and check that its
 * parts read back and land in the right place of the definition.
 */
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
        // Attribute texts are class, name and definition, joined by '#'. Both names that Caption
        // refers to, Id from Node and Kind from Valve, exist before Caption is added.
        ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Id#Id"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Code#V1"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Kind#valve"));
        ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Caption#%s %s#Id#Kind"));
        ASSERT_TRUE(valve->AddProperty(u"Label", valve->FindAttribute(u"Caption", false)));
    }
    // The kind is 0 even for Caption, which is a formatted attribute; the members called through
    // these objects work regardless.
    com::Ptr<ICvAttribute> Of(std::u16string type, std::u16string name) {
        return NewAttributeObject(std::move(name), NewGraphicTypeObject(std::move(type)), 0);
    }

    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
};

TEST_F(Attributes, RenameOverAnInheritedNameMakesUsersTakeTheRenamedOne) {
    // Taken before the rename, so the checks below compare the attribute's identity and not its
    // name.
    const schema::Attribute* code = valve->FindAttribute(u"Code", false);
    ASSERT_EQ(Of(u"Valve", u"Code")->PutName(u"Id"), com::S_OK);
    EXPECT_EQ(valve->FindAttribute(u"Id", false), code);
    // The caption's first value was the inherited Id; it now reads the renamed attribute.
    const auto* caption =
        static_cast<const schema::FormattedAttribute*>(valve->FindAttribute(u"Caption", false));
    EXPECT_EQ(caption->Referred()[0], code);
    const std::u16string text = schema::WriteModelText(model);
    // The written text looks as it did before, although its Id now means Valve's own attribute
    // instead of Node's.
    EXPECT_NE(text.find(u"CVGAttributeFormatted#Caption#%s %s#Id#Kind"), std::u16string::npos);
}

TEST_F(Attributes, RenameKeepsUsersByIdentityAndTheFileFollows) {
    ASSERT_EQ(Of(u"Valve", u"Kind")->PutName(u"Sort"), com::S_OK);
    const std::u16string text = schema::WriteModelText(model);
    // Caption refers to the attribute itself, so its definition is written with the current name.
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
    // Kind is Valve's own name and therefore taken, unlike the inherited Id, which a rename may
    // cover. A '#' is refused because it separates the pieces of a written definition.
    const Case cases[] = {
        {u"Valve", u"Code", u"Kind", 1232},
        {u"Valve", u"Code", u"A#B", 1321},
        {u"Valve", u"Missing", u"Other", 1231},
        {u"Gone", u"Code", u"Other", 1230},
    };
    // Comparing the whole written model catches a refused rename that changed something before it
    // failed.
    const std::u16string before = schema::WriteModelText(model);
    for (const Case& c : cases)
        EXPECT_EQ(Of(c.type, c.name)->PutName(c.newName), MessageResult(c.number)) << A(c.newName);
    EXPECT_EQ(schema::WriteModelText(model), before);
}

TEST_F(Attributes, DeleteFallsBackToTheInheritedAttribute) {
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Id#own"));
    // FindAttribute meets Valve's own Id first, so the user data starts out on the attribute about
    // to be deleted.
    ASSERT_TRUE(valve->AddUserData(u"Key", valve->FindAttribute(u"Id", false)));
    auto attribute = Of(u"Valve", u"Id");
    ASSERT_EQ(attribute->Delete(), com::S_OK);
    EXPECT_EQ(valve->UserData()[0].attribute, node->FindAttribute(u"Id", false));
    std::int32_t kind = 0;
    // The object does not slide over to Node's Id, though the user data did; it fails with the
    // number that a missing type gives.
    EXPECT_EQ(attribute->GetType(&kind), MessageResult(1230));
}

TEST_F(Attributes, RefusedDefinitionKeepsThePreviousOne) {
    auto caption = Of(u"Valve", u"Caption");
    // A line break would split the attribute's line in the written model.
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

#include "platform/com/registry.h"
#include "user_sets.h"

namespace vesk::cvo {
namespace {

// As yields an empty pointer when the object does not answer the interface, so the kind must fit
// the interface asked for: 0 goes with constant, 1 field, 2 formatted, 3 function and 5 query.
template <typename I> com::Ptr<I> KindOf(std::u16string type, std::u16string name, int kind) {
    return NewAttributeObject(std::move(name), NewGraphicTypeObject(std::move(type)), kind).As<I>();
}

TEST_F(Attributes, EachKindAnswersItsOwnInterfaceOnly) {
    auto constant = NewAttributeObject(u"Code", NewGraphicTypeObject(u"Valve"), 0);
    EXPECT_TRUE(constant.As<ICvAttributeConstant>());
    EXPECT_FALSE(constant.As<ICvAttributeField>());
    std::u16string value;
    constant.As<ICvAttributeConstant>()->GetConstantValue(&value);
    EXPECT_EQ(value, u"V1");
}

TEST_F(Attributes, FieldNamesAreCommaSeparated) {
    auto field = KindOf<ICvAttributeField>(u"Node", u"Id", 1);
    auto names = com::Make<com::Collection<ICvNames>>();
    for (const char16_t* n : {u"A", u"B", u"C"}) {
        auto name = com::Create<ICvName>(u"CVO.CvName");
        name->PutName(n);
        names->Add(name.Get());
    }
    ASSERT_EQ(field->PutFieldNames(names.Get()), com::S_OK);
    ICvNames* raw = nullptr;
    ASSERT_EQ(field->GetFieldNames(&raw), com::S_OK);
    EXPECT_EQ(NamesOf(raw), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NE(schema::WriteModelText(model).find(u"CVGAttributeField#Id#A,B,C"),
              std::u16string::npos);
    // The names are stored joined by commas, so a comma inside one would read back as two. One
    // such name refuses the whole list.
    auto bad = com::Create<ICvName>(u"CVO.CvName");
    bad->PutName(u"D,E");
    names->Add(bad.Get());
    EXPECT_EQ(field->PutFieldNames(names.Get()), MessageResult(1225));
    EXPECT_EQ(field->PutFieldNames(nullptr), MessageResult(1225));
}

TEST_F(Attributes, FormattedListsTheAttributesItFindsInTheChain) {
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Both#%s/%s#Id#Code"));
    auto formatted = KindOf<ICvAttributeFormatted>(u"Valve", u"Both", 2);
    std::u16string format;
    formatted->GetFormat(&format);
    EXPECT_EQ(format, u"%s/%s");
    ICvAttributes* raw = nullptr;
    ASSERT_EQ(formatted->GetAttributes(&raw), com::S_OK);
    // Gives owner and name together, which shows that Id was found on Node and Code on Valve.
    const auto owners = Items(raw, [](ICvAttribute& a) {
        std::u16string name, owner;
        ICvElementType* type = nullptr;
        a.GetName(&name);
        a.GetElementType(&type);
        type->GetName(&owner);
        type->Release();
        return A(owner) + "." + A(name);
    });
    EXPECT_EQ(owners, (std::vector<std::string>{"Node.Id", "Valve.Code"}));
    // The format may contain the '#' that also separates definition pieces, and it must still read
    // back as one format.
    ASSERT_EQ(formatted->PutFormat(u"[%s # %s]"), com::S_OK);
    formatted->GetFormat(&format);
    EXPECT_EQ(format, u"[%s # %s]");
}

TEST_F(Attributes, FunctionAndQueryPartsReadAndWriteBack) {
    // The set table is shared between tests, hence the clearing here and at the end.
    UserAttributeSets().Clear();
    UserAttributeSets().RegisterName(u"Calc");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeExecuteFunction#Len#Calc::Length#Id#Zone"));
    ASSERT_TRUE(
        node->AddAttribute(u"CVGAttributeExecuteQuery#Owner#Water::SELECT Name#Id,Zone:#Name"));
    auto function = KindOf<ICvAttributeFunction>(u"Node", u"Len", 3);
    std::u16string text;
    function->GetProcedureName(&text);
    EXPECT_EQ(text, u"Length");
    ICvUserAttributeSet* set = nullptr;
    ASSERT_EQ(function->GetUserAttributeSet(&set), com::S_OK);
    ASSERT_NE(set, nullptr);
    set->Release();
    // The name is taken although no set called Other is registered; asking for the set then
    // succeeds and gives null.
    ASSERT_EQ(function->PutUserAttributeSetName(u"Other"), com::S_OK);
    ASSERT_EQ(function->GetUserAttributeSet(&set), com::S_OK);
    EXPECT_EQ(set, nullptr);
    ICvNames* names = nullptr;
    ASSERT_EQ(function->GetParameterNames(&names), com::S_OK);
    EXPECT_EQ(NamesOf(names), (std::vector<std::string>{"Id", "Zone"}));

    AddSource(u"Water");
    auto query = KindOf<ICvAttributeQuery>(u"Node", u"Owner", 5);
    ICvDataSource* source = nullptr;
    ASSERT_EQ(query->GetDataSource(&source), com::S_OK);
    ASSERT_NE(source, nullptr);
    com::Ptr<ICvDataSource>::Adopt(source)->GetKeyName(&text);
    EXPECT_EQ(text, u"Water");
    ICvParameters* parameters = nullptr;
    ASSERT_EQ(query->GetParameters(&parameters), com::S_OK);
    auto list = com::Ptr<ICvParameters>(parameters);
    // A colon after a parameter name marks it as not textual: Id,Zone: gives -1 for Id and 0 for
    // Zone.
    const auto textual = Items(parameters, [](ICvParameter& p) {
        std::int16_t t = 0;
        p.GetTextual(&t);
        return t;
    });
    EXPECT_EQ(textual, (std::vector<std::int16_t>{-1, 0}));
    ASSERT_EQ(query->PutParameters(list.Get()), com::S_OK);
    // Null removes the Water:: prefix from the query, as the written text below shows.
    ASSERT_EQ(query->PutDataSource(nullptr), com::S_OK);
    ASSERT_EQ(query->PutFieldName(u"Label"), com::S_OK);
    const std::u16string written = schema::WriteModelText(model);
    EXPECT_NE(written.find(u"CVGAttributeExecuteFunction#Len#Other::Length#Id#Zone"),
              std::u16string::npos);
    EXPECT_NE(written.find(u"CVGAttributeExecuteQuery#Owner#SELECT Name#Id,Zone:#Label"),
              std::u16string::npos);
    UserAttributeSets().Clear();
}

TEST_F(Attributes, GeometryKeepsFieldAndType) {
    auto pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    (void)pipe;
    ICvAttribute* raw = nullptr;
    ASSERT_EQ(NewGraphicTypeObject(u"Pipe")->CreateAttribute(u"Shape", 4, &raw), com::S_OK);
    auto geometry = com::Ptr<ICvAttribute>::Adopt(raw).As<ICvAttributeGeometry>();
    // Starts at a value the attribute does not give, so a getter that wrote nothing would fail the
    // check.
    std::int32_t kind = -1;
    geometry->GetGeometryType(&kind);
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(geometry->PutFieldName(u"Geom"), com::S_OK);
    ASSERT_EQ(geometry->PutGeometryType(1), com::S_OK);
    // The refused 3 leaves the 1 set before it, and the field name survives both calls.
    EXPECT_EQ(geometry->PutGeometryType(3), MessageResult(1225));
    std::u16string field;
    geometry->GetFieldName(&field);
    EXPECT_EQ(field, u"Geom");
    geometry->GetGeometryType(&kind);
    EXPECT_EQ(kind, 1);
}

} // namespace
} // namespace vesk::cvo
