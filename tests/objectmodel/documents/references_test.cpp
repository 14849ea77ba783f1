/*
 * Makes references from graphic objects or from a list of engine objects, then resolves them
 * against the model to a type, a graphic object, an engine object or an engine property. The
 * fixture inserts its rows before a test opens the plan, so the lookups meet objects built from
 * data.
 */
#include "document_fixture.h"
#include "documents/graphic_references.h"
#include "objectmodel/schema/engine_group.h"

namespace vesk::documents::testing {
namespace {

class ReferencesTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '12', ''), "
                    "('B', '100', '0', '7', '')");
        db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', '')");
        db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.5')");
        // The valve and the branch both name the pipe AB, and the branch also names the valve, so
        // one small net holds all four graphic classes.
        db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'A', 'V1')");
    }
};

TEST_F(ReferencesTest, EachGraphicClassAnswersItsInterfaces) {
    Document& document = OpenPlan();
    struct Case {
        const char16_t* type;
        const char16_t* name;
        std::u16string_view asGraphic;
        bool asNode, asLink;
    } cases[] = {
        {u"Station", u"A", u"CvNode", true, false},
        {u"Valve", u"V1", u"CvNodeOnLink", true, false},
        {u"Pipe", u"AB", u"CvLink", false, true},
        {u"Branch", u"S1", u"CvSubLink", false, true},
    };
    for (const Case& c : cases) {
        const GraphicObject* object = document.FindObject(c.type, c.name);
        ASSERT_NE(object, nullptr) << text::ToUtf8(c.name);
        EXPECT_EQ(MakeReference(*object, Interface::Graphic)->className, c.asGraphic);
        EXPECT_EQ(MakeReference(*object, Interface::Node).has_value(), c.asNode);
        EXPECT_EQ(MakeReference(*object, Interface::Link).has_value(), c.asLink);
    }
}

TEST_F(ReferencesTest, AnEngineListGivesOneTypeObjectPerRunAndSkipsForeignObjects) {
    Document& document = OpenPlan();
    FObjectList* list = FCreateList();
    // Created straight through the engine, this node has no graphic object, so four list entries
    // must give three references.
    void* foreign = FCreateNode(1.0, 1.0, 0);
    for (void* object :
         {Node(document, u"A"), Node(document, u"B"), foreign, Link(document, u"AB")})
        FInsertObjectInList(object, list, 0);
    const std::vector<GraphicReference> refs = ReferencesOfEngineList(list);
    FDeleteList(list);
    ASSERT_EQ(refs.size(), 3u);
    // A and B stand next to each other in the list and have the same type, so they share its name
    // object; the pipe after them starts a new run.
    EXPECT_EQ(refs[0].typeName, refs[1].typeName);
    EXPECT_NE(refs[1].typeName, refs[2].typeName);
    EXPECT_EQ(*refs[2].typeName, u"Pipe");
    EXPECT_EQ(FindEngineObject(model, refs[1]), Node(document, u"B"));
}

TEST_F(ReferencesTest, PropertiesOfTheTypesGroupCarryTheValues) {
    ASSERT_TRUE(schema::CreateGroup(*station));
    void* group = schema::FindGroup(*station, true);
    ASSERT_NE(FCreateProperty(group, F_DIRECT, 1, FObjectName, u"Height", 0), nullptr);
    // The property takes its value from Label, which is 12 in A's row. It is added as height but
    // read and set in other cases, so its name must match whatever the case.
    station->AddProperty(u"height", station->FindAttribute(u"Label", false));
    Document& document = OpenPlan();

    GraphicObject* a = document.FindObject(u"Station", u"A");
    EXPECT_EQ(a->GetPropertyValue(u"HEIGHT"), u"12");
    a->SetPropertyValue(u"Height", u"40");
    EXPECT_EQ(a->GetPropertyValue(u"height"), u"40");
    EXPECT_EQ(FIsGroupMember(a->EngineObject(), group), 1);

    const GraphicReference ref = *MakeReference(*a, Interface::Node);
    EXPECT_NE(FindEngineProperty(model, ref, u"height"), nullptr);
    EXPECT_EQ(FindEngineProperty(model, ref, u"Missing"), nullptr);
    EXPECT_TRUE(ObjectAttributeIsSet(a->EngineObject(), FObjectName));
}

TEST_F(ReferencesTest, AReferenceWhoseTypeIsGoneFindsNothing) {
    Document& document = OpenPlan();
    const GraphicReference ref =
        *MakeReference(*document.FindObject(u"Station", u"A"), Interface::Graphic);
    // The reference outlives what it names: closing takes away the graphic object, deleting the
    // type takes away the rest, and each lookup then answers null.
    document.Close(true);
    EXPECT_EQ(FindGraphicObject(model, ref), nullptr);
    model.DeleteType(*station);
    EXPECT_EQ(FindGraphicType(model, ref), nullptr);
    EXPECT_EQ(FindEngineObject(model, ref), nullptr);
}

} // namespace
} // namespace vesk::documents::testing
