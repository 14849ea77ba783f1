// The members every graphic shares.
#include "documents/engine_access.h"
#include "documents/graphic_references.h"
#include "graphics_fixture.h"

#include <functional>

namespace vesk::cvo::testing {
namespace {

// Gives the HResult of a message number, so that each expectation below can quote the bare number
// and still compare whole results.
constexpr com::HResult Error(std::int32_t n) {
    return MessageResult(n);
}

// Each row gives the class number of a graphic and the exact set of faces it may answer. Faces can
// overlap: V1 is both a node and a node on a link, S1 both a link and a sub-link, while the note
// is a drawing and nothing else.
TEST_F(GraphicsTest, EachGraphicIsMadeOfItsOwnClassWithItsFaces) {
    struct Case {
        const char16_t* type;
        const char16_t* name;
        std::int32_t graphicClass;
        // Compared with the outcome of each cast in both directions, so a face too many fails the
        // test just as a missing one does.
        bool node, onLink, link, subLink, drawing;
    } cases[] = {
        {u"Station", u"A", 2006, true, false, false, false, false},
        {u"Valve", u"V1", 1998, true, true, false, false, false},
        {u"Pipe", u"AB", 2004, false, false, true, false, false},
        {u"Branch", u"S1", 1999, false, false, true, true, false},
        {u"Note", u"N1", 2008, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.name));
        const com::Ptr<ICvGraphic> graphic = Graphic(c.type, c.name);
        // A fatal check, since the graphic is dereferenced next. It ends the whole test, so the
        // rows after a missing graphic are not tried.
        ASSERT_TRUE(graphic);
        std::int32_t graphicClass = 0;
        EXPECT_EQ(graphic->GetGraphicClass(&graphicClass), com::S_OK);
        EXPECT_EQ(graphicClass, c.graphicClass);
        EXPECT_EQ(static_cast<bool>(graphic.As<ICvNode>()), c.node);
        EXPECT_EQ(static_cast<bool>(graphic.As<ICvNodeOnLink>()), c.onLink);
        EXPECT_EQ(static_cast<bool>(graphic.As<ICvLink>()), c.link);
        EXPECT_EQ(static_cast<bool>(graphic.As<ICvSubLink>()), c.subLink);
        EXPECT_EQ(static_cast<bool>(graphic.As<ICvDrawing>()), c.drawing);
        // The same object is found again from its engine object, by late binding too.
        EXPECT_TRUE(GraphicOfEngineObject(Engine(c.type, c.name)));
        com::Variant name;
        // Goes through IDispatch by the member's name instead of the typed interface, so the
        // dispatch entry for Name is covered as well.
        EXPECT_EQ(com::CallByName(graphic.As<com::IDispatch>().Get(), u"Name", {}, &name),
                  com::S_OK);
        EXPECT_EQ(name.Text(), c.name);
    }
    // A name the document lacks gives an empty pointer. So does an engine node made directly,
    // which no graphic stands behind.
    EXPECT_FALSE(Graphic(u"Station", u"Z"));
    EXPECT_FALSE(GraphicOfEngineObject(FCreateNode(0.0, 0.0, 0)));
}

// Every member of a graphic whose graphic is gone, or that never named one.
void ExpectStale(ICvGraphic* graphic, std::u16string_view name) {
    std::int32_t n = 0;
    VariantBool b = 0;
    // Starts at 7 so that the failed read below can be shown to leave the caller's value as it
    // was.
    com::Variant v(std::int32_t{7});
    std::u16string text;
    ICvDocument* document = nullptr;
    ICvFlags* flags = nullptr;
    const auto data = UserDataNamed(u"Zone");
    EXPECT_EQ(graphic->GetGraphicClass(&n), Error(1265));
    // The document has its own number, 1238, while the other lookups in this helper mostly report
    // 1265.
    EXPECT_EQ(graphic->GetDocument(&document), Error(1238));
    // The call fails and still hands out a collection. It is an empty one, and the caller owns a
    // reference to it that has to be released.
    EXPECT_EQ(graphic->GetFlags(&flags), Error(1265));
    // In a helper a fatal check returns from the helper only; the test that called it carries on
    // with its next statement.
    ASSERT_NE(flags, nullptr);
    flags->Count(&n);
    EXPECT_EQ(n, 0);
    flags->Release();
    EXPECT_EQ(graphic->Unselect(-1), Error(1265));
    EXPECT_EQ(graphic->IsSelected(&b), Error(1265));
    EXPECT_EQ(graphic->GetUserDataValue(data.Get(), &v), Error(1265));
    EXPECT_EQ(v.IntegerValue(), 7);
    EXPECT_EQ(graphic->SetUserDataValue(data.Get(), v), Error(1265));
    // A sub-link leaves its user data alone, found or not.
    const bool subLink = static_cast<bool>(com::Ptr<ICvGraphic>(graphic).As<ICvSubLink>());
    EXPECT_EQ(graphic->DeleteUserData(data.Get()), subLink ? com::S_OK : Error(1265));
    // Here the two kinds of stale graphic differ: one without a name gets 1229, one whose name no
    // longer leads to a graphic gets 1265.
    EXPECT_EQ(graphic->GetAttributeValue(u"Label", &text), Error(name.empty() ? 1229 : 1265));
    // The object commands run for a graphic that names an object, loaded or not; one made by
    // its class names none.
    const com::HResult commands = name.empty() ? Error(1265) : com::S_OK;
    EXPECT_EQ(graphic->Select(-1), commands);
    EXPECT_EQ(graphic->Remove(-1), commands);
    EXPECT_EQ(graphic->Center(), commands);
    // The name is answered without the graphic: "A" after its document closed, an empty text for
    // an object made by its class. Both calls succeed.
    EXPECT_EQ(graphic->GetName(&text), com::S_OK);
    EXPECT_EQ(text, name);
}

TEST_F(GraphicsTest, AGraphicOfAClosedDocumentAnswersNotFoundButKeepsItsIdentity) {
    // The pointer is taken while the document is open and held across the close, so the same
    // automation object is asked before and after.
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    document->Close(true);
    ExpectStale(a.Get(), u"A");
    ICvGraphicType* type = nullptr;
    // The type outlives the document: it is still handed out here, although GetDocument on the
    // same graphic fails.
    EXPECT_EQ(a->GetType(&type), com::S_OK);
    ASSERT_NE(type, nullptr);
    type->Release();
}

// Runs the stale checks on all six creatable classes with an empty name, which selects the 1229
// and 1265 branches of ExpectStale, and the sub-link exception for CvSubLink.
TEST_F(GraphicsTest, AGraphicMadeByItsClassNamesNothing) {
    for (const char16_t* progId : {u"CVO.CvGraphic", u"CVO.CvNode", u"CVO.CvLink", u"CVO.CvSubLink",
                                   u"CVO.CvNodeOnLink", u"CVO.CvDrawing"}) {
        SCOPED_TRACE(text::ToUtf8(progId));
        const com::Ptr<ICvGraphic> graphic = com::Create<ICvGraphic>(progId);
        ASSERT_TRUE(graphic);
        ExpectStale(graphic.Get(), u"");
        // A non-null marker that must not be dereferenced. Finding null afterwards proves that
        // GetType wrote the result itself, as success with null is how a graphic without a type
        // answers.
        ICvGraphicType* type = reinterpret_cast<ICvGraphicType*>(1);
        EXPECT_EQ(graphic->GetType(&type), com::S_OK);
        EXPECT_EQ(type, nullptr);
    }
}

// The calls run no real command: the layer installed by the fixture appends each one to the
// commands list, which is then compared as a whole.
TEST_F(GraphicsTest, DisplayCommandsNameTheGraphicAndKeepTheirDisplayUnlessRedrawIsFalse) {
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    // Only 0 counts as false. Select(0) and Display(0) record false, while 1, -1 and 5 record
    // true; Center takes no argument and records true.
    EXPECT_EQ(a->Select(0), com::S_OK);
    EXPECT_EQ(a->Refresh(1), com::S_OK);
    EXPECT_EQ(a->Center(), com::S_OK);
    EXPECT_EQ(a->Undisplay(-1), com::S_OK);
    EXPECT_EQ(a->Display(0), com::S_OK);
    EXPECT_EQ(a->Remove(5), com::S_OK);
    using C = std::tuple<std::u16string, std::u16string, std::u16string, bool>;
    // Matches order and length too, so a command sent twice or an additional one fails.
    EXPECT_THAT(commands, ::testing::ElementsAre(
                              C{u"CVGCommandSelectObject", u"Station", u"A", false},
                              C{u"CVGCommandRefreshObject", u"Station", u"A", true},
                              C{u"CVGCommandCenterObject", u"Station", u"A", true},
                              C{u"CVGCommandUndisplayObject", u"Station", u"A", true},
                              C{u"CVGCommandLoadAndDisplayObject", u"Station", u"A", false},
                              C{u"CVGCommandRemoveObject", u"Station", u"A", true}));
}

TEST_F(GraphicsTest, SelectionIsReadFromTheViewsOfTheDocument) {
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    // Starts as nonzero so that the 0 expected next must have been written by the call.
    VariantBool selected = 1;
    EXPECT_EQ(a->IsSelected(&selected), com::S_OK);
    EXPECT_EQ(selected, 0);
    // Selects through the engine, in the space that shows the net. The graphic's own Select would
    // not do, because in this fixture it only records a command.
    FSelectObject(Engine(u"Station", u"A"), space);
    EXPECT_EQ(a->IsSelected(&selected), com::S_OK);
    // True is -1, the automation form of a boolean, so comparing with 1 would fail.
    EXPECT_EQ(selected, -1);
    // Only -1 redraws; both unselect.
    EXPECT_EQ(a->Unselect(1), com::S_OK);
    EXPECT_EQ(a->IsSelected(&selected), com::S_OK);
    EXPECT_EQ(selected, 0);
}

// Values are stored in three forms only, and what is read back has the stored type, not the type
// passed in. For example, Boolean true returns as the I4 value -1 and Single 1.5 as the R8 value
// 1.5.
TEST_F(GraphicsTest, UserDataTakeIntegersRealsAndTextsAndRefuseOtherTypes) {
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    const auto zone = UserDataNamed(u"Zone");
    struct Case {
        // What is written, the type it must come back as, and the value it must come back with.
        com::Variant in;
        com::VarType type;
        com::Variant expected;
    } cases[] = {
        {com::Variant::Boolean(true), com::VarType::I4, com::Variant(std::int32_t{-1})},
        {com::Variant::Integer(com::VarType::UI1, 200), com::VarType::I4,
         com::Variant(std::int32_t{200})},
        {com::Variant::Single(1.5f), com::VarType::R8, com::Variant(1.5)},
        {com::Variant(std::u16string(u"east")), com::VarType::Bstr,
         com::Variant(std::u16string(u"east"))},
    };
    for (const Case& c : cases) {
        // Every row writes the same key on the same graphic, replacing the row before. The last
        // row therefore leaves "east", which the checks after the loop rely on; a row added at the
        // end would change them.
        ASSERT_EQ(a->SetUserDataValue(zone.Get(), c.in), com::S_OK);
        com::Variant out;
        ASSERT_EQ(a->GetUserDataValue(zone.Get(), &out), com::S_OK);
        // The type is checked apart from the value, so a failure tells a wrong conversion from a
        // wrong number.
        EXPECT_EQ(out.Type(), c.type);
        EXPECT_EQ(out, c.expected);
    }
    // A date or an object is refused and the value stays.
    for (const com::Variant& refused :
         {com::Variant::Date(1.0), com::Variant::Dispatch(com::Ptr<com::IUnknown>(a))}) {
        EXPECT_EQ(a->SetUserDataValue(zone.Get(), refused), Error(1225));
        EXPECT_EQ(LastSource(), u"CVO.CvGraphic.2.2");
    }
    com::Variant out;
    a->GetUserDataValue(zone.Get(), &out);
    EXPECT_EQ(out.Text(), u"east");
    // A missing key object is refused with the same number as a value of the wrong type.
    EXPECT_EQ(a->SetUserDataValue(nullptr, out), Error(1225));

    EXPECT_EQ(a->DeleteUserData(zone.Get()), com::S_OK);
    com::Variant untouched(std::int32_t{9});
    // Reading a deleted value succeeds and leaves the variant alone, so the 9 stays. The result
    // code cannot tell a caller that there was no value; a marker set beforehand can.
    EXPECT_EQ(a->GetUserDataValue(zone.Get(), &untouched), com::S_OK);
    EXPECT_EQ(untouched.IntegerValue(), 9);
}

TEST_F(GraphicsTest, TheObjectLayersOwnMarksAreNeitherWrittenNorDeleted) {
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    // Both keys are refused for writing and for deleting alike, with the number that also reports
    // a bad value.
    for (const char16_t* key : {u"CVG_GRO", u"CVG_DIGIT"}) {
        const auto data = UserDataNamed(key);
        EXPECT_EQ(a->SetUserDataValue(data.Get(), com::Variant(std::int32_t{1})), Error(1225));
        EXPECT_EQ(a->DeleteUserData(data.Get()), Error(1225));
    }
    // The engine object still leads back to its graphic.
    EXPECT_TRUE(GraphicOfEngineObject(Engine(u"Station", u"A")));
    // Read from the engine object directly: the kind is -1, so the refused write left no value
    // under this key.
    EXPECT_EQ(documents::UserData(Engine(u"Station", u"A"), u"CVG_DIGIT").kind, -1);
}

class PropertyTest : public GraphicsTest {
  protected:
    void SetUp() override {
        // Has to come first: the station type, the open document and the engine object of A used
        // below are all made by the base fixture.
        GraphicsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the group again.
        ASSERT_TRUE(schema::CreateGroup(*station));
        void* group = schema::FindGroup(*station, true);
        // The numbers are engine value types. Height stores reals, Tag stores texts, and Count
        // refuses a text such as "abc".
        for (auto [name, valueType] :
             {std::pair{u"Height", 2}, std::pair{u"Count", 1}, std::pair{u"Tag", 3}}) {
            void* property = FCreateProperty(group, F_DIRECT, valueType, FObjectName, name, 0);
            ASSERT_NE(property, nullptr);
            // A has to belong to the group, because a graphic finds only properties of its own
            // groups.
            FInsertObjectInGroup(group, Engine(u"Station", u"A"));
            properties.emplace(name, property);
        }
        a = Graphic(u"Station", u"A");
    }
    com::Ptr<ICvProperty> Property(std::u16string name) {
        // Wraps the engine property as an automation object of the type Station. The name must be
        // one that SetUp made; at() throws for any other.
        return NewPropertyObject(NewGraphicTypeObject(u"Station"), properties.at(name));
    }
    // Reads the value straight from the engine, so a test can check what was stored without
    // relying on the graphic's own getter.
    FEventParameter Stored(std::u16string name) {
        FEventParameter value{};
        // Set before the read so that a property without a value still shows -1 afterwards.
        value.kind = -1;
        FGetPropertyValue(Engine(u"Station", u"A"), properties.at(name), &value);
        return value;
    }
    // Keyed by the names given in SetUp. Renaming a property changes neither key nor handle, so a
    // renamed Height is still looked up here as "Height".
    std::map<std::u16string, void*> properties;
    com::Ptr<ICvGraphic> a;
};

TEST_F(PropertyTest, ValuesAreConvertedToThePropertysValueType) {
    // The integer 3 is stored as the real 3.0 because Height holds reals, and it is read back as a
    // real, not as the integer passed in.
    EXPECT_EQ(a->SetPropertyValue(Property(u"Height").Get(), com::Variant(std::int32_t{3})),
              com::S_OK);
    EXPECT_EQ(Stored(u"Height").kind, 2);
    EXPECT_EQ(Stored(u"Height").real, 3.0);
    com::Variant out;
    EXPECT_EQ(a->GetPropertyValue(Property(u"Height").Get(), &out), com::S_OK);
    EXPECT_EQ(out, com::Variant(3.0));

    // A text that is no number is refused before anything is stored, so the kind of Count remains
    // -1.
    EXPECT_EQ(a->SetPropertyValue(Property(u"Count").Get(), com::Variant(std::u16string(u"abc"))),
              com::DISP_E_EXCEPTION);
    // The comparison is exact, and the message ends in a blank.
    EXPECT_EQ(LastDescription(), u"Property and value incompatible ");
    EXPECT_EQ(Stored(u"Count").kind, -1);

    // Gives Tag a value first, so that the refusal of a text containing a quotation mark can be
    // shown to keep the old one.
    ASSERT_EQ(a->SetPropertyValue(Property(u"Tag").Get(), com::Variant(std::u16string(u"ok"))),
              com::S_OK);
    EXPECT_EQ(a->SetPropertyValue(Property(u"Tag").Get(), com::Variant(std::u16string(u"a\"b"))),
              com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Invalid property value (\")");
    EXPECT_EQ(TextOfValue(Stored(u"Tag")), u"ok");
}

TEST_F(PropertyTest, PropertiesOutsideTheGraphicsGroupsAreNotFound) {
    // Made in the default link group, which a station does not belong to. The property is valid,
    // just not one of this graphic's.
    void* elsewhere = FCreateProperty(FDefaultLinkGroup, F_DIRECT, 1, FObjectName, u"Flow", 0);
    const auto foreign = NewPropertyObject(NewGraphicTypeObject(u"Pipe"), elsewhere);
    com::Variant out;
    // No property at all is answered like a property from another group.
    EXPECT_EQ(a->GetPropertyValue(nullptr, &out), Error(1235));
    EXPECT_EQ(a->GetPropertyValue(foreign.Get(), &out), Error(1235));
    EXPECT_EQ(a->SetLabelEffect(foreign.Get(), 1009, com::Variant(std::int32_t{3})), Error(1235));
    // The graphic is looked for before the property in its group.
    RemoveGraphic(u"Station", u"A");
    EXPECT_EQ(a->GetPropertyValue(foreign.Get(), &out), Error(1265));
}

TEST_F(PropertyTest, LabelEffectsAreSetReadAndUnsetOnTheGraphicsLabel) {
    const auto height = Property(u"Height");
    // The graphic shows a label of the property once it has a value of it.
    ASSERT_EQ(a->SetPropertyValue(height.Get(), com::Variant(2.5)), com::S_OK);
    // Starts as true so that the 0 expected next is known to come from the call.
    VariantBool set = -1;
    EXPECT_EQ(a->IsLabelEffectSet(height.Get(), 1009, &set), com::S_OK);
    EXPECT_EQ(set, 0);
    // The effect is given as the text "4" and read back as the integer 4, so the value is
    // converted on the way in or out.
    EXPECT_EQ(a->SetLabelEffect(height.Get(), 1009, com::Variant(std::u16string(u"4"))), com::S_OK);
    com::Variant out;
    EXPECT_EQ(a->GetLabelEffect(height.Get(), 1009, &out), com::S_OK);
    EXPECT_EQ(out, com::Variant(std::int32_t{4}));
    EXPECT_EQ(a->IsLabelEffectSet(height.Get(), 1009, &set), com::S_OK);
    EXPECT_EQ(set, -1);
    // A visibility of 2 is no visibility; the colour stays.
    EXPECT_EQ(a->SetLabelEffect(height.Get(), 1023, com::Variant(std::int32_t{2})),
              com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Invalid value");
    EXPECT_EQ(a->UnsetLabelEffect(height.Get(), 1009), com::S_OK);
    // Reading an unset effect is an error with its own description, not a default value.
    // IsLabelEffectSet is the way to ask without failing.
    EXPECT_EQ(a->GetLabelEffect(height.Get(), 1009, &out), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Effect not set");
}

TEST_F(PropertyTest, ALabelIsFoundInTheViewThatShowsIt) {
    const auto height = Property(u"Height");
    ASSERT_EQ(a->SetPropertyValue(height.Get(), com::Variant(2.5)), com::S_OK);
    // Draws the net in the engine space named "View1". The view object passed below carries
    // nothing but that same name.
    FDisplayNet(document->Net(), space, 0);
    ICvPoint* point = nullptr;
    ASSERT_EQ(a->GetLabelPosition(view.Get(), height.Get(), &point), com::S_OK);
    ASSERT_NE(point, nullptr);
    point->Release();
    ICvPoints* box = nullptr;
    // The box arrives as a collection of points, one for each of its four corners.
    ASSERT_EQ(a->GetLabelBoundingBox(view.Get(), height.Get(), &box), com::S_OK);
    std::int32_t corners = 0;
    box->Count(&corners);
    box->Release();
    EXPECT_EQ(corners, 4);
    // A property without a value on the graphic has no label.
    EXPECT_EQ(a->GetLabelPosition(view.Get(), Property(u"Count").Get(), &point), Error(1266));
}

TEST_F(PropertyTest, LabelGeometryNeedsAViewFirst) {
    const auto height = Property(u"Height");
    ICvPoint* point = nullptr;
    ICvPoints* box = nullptr;
    // No view and a view whose name matches no space are the same error, 1255. Only with a usable
    // view does the missing property give 1235.
    EXPECT_EQ(a->GetLabelPosition(nullptr, height.Get(), &point), Error(1255));
    EXPECT_EQ(a->GetLabelBoundingBox(Named<ICvView>(u"Nowhere").Get(), height.Get(), &box),
              Error(1255));
    EXPECT_EQ(a->GetLabelBoundingBox(view.Get(), nullptr, &box), Error(1235));
    // None of the refused calls may hand out an object, since a caller would then have to release
    // it.
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(box, nullptr);
}

// Properties are found through a table kept on the type: after each change of the model it
// must answer what a search of the group's properties answers.
TEST_F(PropertyTest, APropertyIsFoundByNameAsTheModelChanges) {
    const auto type = NewGraphicTypeObject(u"Station");
    const auto height = Property(u"Height");
    const auto count = Property(u"Count");
    com::Ptr<ICvProperty> level;
    // Names the graphic by type and name, without an automation object, so the lookups below go
    // directly to the functions behind it.
    const documents::GraphicReference ref{u"", std::make_shared<const std::u16string>(u"Station"),
                                          u"A"};
    // A change to the model, followed by the names that must be found and those that must not be
    // once it is applied.
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::u16string_view> found, missing;
    };
    // The steps build on one another and cannot be reordered. Height becomes Depth in the second
    // and Count goes in the third, so the "added" step still expects Depth and misses Count. Mixed
    // case shows that case is ignored; "Heigh" and the empty name show that a partial match does
    // not count.
    const Step steps[] = {
        {"as made", [] {}, {u"Height", u"HEIGHT", u"count", u"Tag"}, {u"Depth", u"Heigh", u""}},
        {"renamed",
         [&] { ASSERT_EQ(height->PutName(u"Depth"), com::S_OK); },
         {u"depth", u"Count"},
         {u"Height"}},
        {"deleted", [&] { ASSERT_EQ(count->Delete(), com::S_OK); }, {u"Tag"}, {u"Count"}},
        {"added",
         [&] {
             ICvProperty* made = nullptr;
             ASSERT_EQ(type->CreateProperty(u"Level", F_DISCRETE, 1, 0, &made), com::S_OK);
             // Takes over the reference CreateProperty returned. The pointer lives outside the
             // lambda because the next step binds the same property.
             level = com::Ptr<ICvProperty>::Adopt(made);
         },
         {u"LEVEL", u"Depth"},
         {u"Count"}},
        {"bound",
         [&] { ASSERT_EQ(type->AssociateProperty(level.Get(), u"Label"), com::S_OK); },
         {u"Level"},
         {}},
        {"unbound",
         [&] { ASSERT_EQ(type->DissociateProperty(u"Level"), com::S_OK); },
         {u"level"},
         {}},
        // The engine's own interface moves no revision; a group's property it makes is found.
        {"made in the predefined group through the engine",
         [] {
             ASSERT_NE(FCreateProperty(FDefaultNodeGroup, F_DIRECT, 1, FObjectName, u"Spare", 0),
                       nullptr);
         },
         {u"spare"},
         {}},
        {"named back",
         [&] { ASSERT_EQ(height->PutName(u"Height"), com::S_OK); },
         {u"height"},
         {u"Depth"}},
    };
    // Gathers each name tried for the reloaded model at the end. The views stay valid because they
    // refer to string literals.
    std::vector<std::u16string_view> names;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // A fatal check inside a step returns from its lambda only, so the lookups of that step
        // still run after a failed change.
        step.apply();
        // Names gone first: a miss would make the table again and hide a stale one.
        for (const auto& [list, expected] : {std::pair{&step.missing, false}, {&step.found, true}})
            for (std::u16string_view name : *list) {
                SCOPED_TRACE(text::ToUtf8(name));
                void* found = documents::FindEngineProperty(model, ref, name);
                // The plain search over the group's properties is the reference that the table's
                // answer is compared with.
                EXPECT_EQ(found, documents::FindNamedProperty(
                                     documents::GraphicProperties(model, ref), name));
                // Needed besides the comparison, which would also hold if both searches were wrong
                // in the same way.
                EXPECT_EQ(found != nullptr, expected);
                names.push_back(name);
            }
    }
    // The graphic finds the renamed property under its new name and sets its value.
    ASSERT_EQ(a->SetPropertyValue(height.Get(), com::Variant(1.5)), com::S_OK);
    EXPECT_EQ(Stored(u"Height").real, 1.5);

    // A model read again has new types over the same engine groups.
    schema::Model reloaded;
    reloaded.AddGraphicType(u"Station", nullptr, u"id", u"", u"CVGNode");
    for (std::u16string_view name : names) {
        SCOPED_TRACE(text::ToUtf8(name));
        EXPECT_EQ(documents::FindEngineProperty(reloaded, ref, name),
                  documents::FindNamedProperty(documents::GraphicProperties(reloaded, ref), name));
        EXPECT_EQ(documents::FindEngineProperty(reloaded, ref, name),
                  documents::FindEngineProperty(model, ref, name));
    }
}

TEST_F(GraphicsTest, AttributesAreComputedForTheGraphic) {
    // The definition holds the kind of attribute, its name and its value, separated by "#": here
    // the constant "pump" under the name "Kind".
    ASSERT_TRUE(station->AddAttribute(u"CVGAttributeConstant#Kind#pump"));
    const com::Ptr<ICvGraphic> a = Graphic(u"Station", u"A");
    std::u16string value;
    EXPECT_EQ(a->GetAttributeValue(u"Kind", &value), com::S_OK);
    EXPECT_EQ(value, u"pump");
    // An attribute the type lacks has its own number, distinct from the 1229 of a graphic without
    // a name.
    EXPECT_EQ(a->GetAttributeValue(u"Missing", &value), Error(1231));
}

class FlagTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The models must exist in the engine, because the flag model objects of this fixture
        // carry only a name to find them by.
        for (const char16_t* name : {u"Alarm", u"Note"})
            ASSERT_NE(FCreateFlagModel(FObjectName, name, 0), nullptr);
        alarm = Named<ICvFlagModel>(u"Alarm");
        a = Graphic(u"Station", u"A");
    }
    // Serves accepted and refused creations alike: the result is compared with the expected one,
    // and a refusal that leaves the flag null comes back as an empty pointer.
    com::Ptr<ICvFlag> Create(ICvGraphic* graphic, ICvFlagModel* model, com::HResult expected) {
        ICvFlag* flag = nullptr;
        EXPECT_EQ(graphic->CreateFlag(model, 2056, 1, &flag), expected);
        return com::Ptr<ICvFlag>::Adopt(flag);
    }
    com::Ptr<ICvFlagModel> alarm;
    com::Ptr<ICvGraphic> a;
};

TEST_F(FlagTest, AFlagIsCreatedOnceOnANodeOrLinkAndFoundAgain) {
    const com::Ptr<ICvFlag> flag = Create(a.Get(), alarm.Get(), com::S_OK);
    ASSERT_TRUE(flag);
    // The engine's handle is kept to show that the refused second creation neither replaced nor
    // removed the first flag.
    void* engineFlag = FGetObjectFlag(Engine(u"Station", u"A"), FGetObjectByName(2001, u"Alarm"));
    ASSERT_NE(engineFlag, nullptr);
    EXPECT_FALSE(Create(a.Get(), alarm.Get(), Error(1284)));
    EXPECT_EQ(FGetObjectFlag(Engine(u"Station", u"A"), FGetObjectByName(2001, u"Alarm")),
              engineFlag);
    // A drawing takes no flag and answers 1313, whereas the pipe further down accepts one as the
    // station did.
    EXPECT_FALSE(Create(Graphic(u"Note", u"N1").Get(), alarm.Get(), Error(1313)));
    // No model and a model the engine does not know are both reported as 1263.
    EXPECT_FALSE(Create(a.Get(), nullptr, Error(1263)));
    EXPECT_FALSE(Create(a.Get(), Named<ICvFlagModel>(u"Unknown").Get(), Error(1263)));
    EXPECT_TRUE(Create(Graphic(u"Pipe", u"AB").Get(), alarm.Get(), com::S_OK));

    ICvFlag* found = nullptr;
    // The model exists but the graphic has no flag of it. That is a success with a null result, so
    // callers must test the pointer and not just the result.
    EXPECT_EQ(a->GetFlag(Named<ICvFlagModel>(u"Note").Get(), &found), com::S_OK);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(a->GetFlag(alarm.Get(), &found), com::S_OK);
    ASSERT_NE(found, nullptr);
    found->Release();

    ICvFlags* flags = nullptr;
    ASSERT_EQ(a->GetFlags(&flags), com::S_OK);
    std::int32_t count = 0;
    flags->Count(&count);
    // One flag only: the refused attempts added none, and the flag on the pipe belongs to another
    // graphic.
    EXPECT_EQ(count, 1);
    flags->Release();
}

TEST_F(FlagTest, AFlagMovesCarriesEffectsAndDeletesOnce) {
    const com::Ptr<ICvFlag> flag = Create(a.Get(), alarm.Get(), com::S_OK);
    double x0 = 0, x1 = 0;
    ASSERT_EQ(flag->GetX(&x0), com::S_OK);
    // The offsets are relative: x must grow by exactly the 10 passed in, wherever the flag stood.
    EXPECT_EQ(flag->Move(10.0, 0.0, 2084), com::S_OK);
    flag->GetX(&x1);
    EXPECT_DOUBLE_EQ(x1, x0 + 10.0);

    VariantBool set = 0;
    EXPECT_EQ(flag->SetEffect(1000, com::Variant(std::int32_t{5})), com::S_OK);
    EXPECT_EQ(flag->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, -1);
    // Effects check their own values: 1000 takes 5, while 1001 refuses 6.
    EXPECT_EQ(flag->SetEffect(1001, com::Variant(std::int32_t{6})), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Invalid value");

    // After deletion the object stays usable as a shell, and each member reports what it misses:
    // 1265 for the graphic, 1263 for the model, 1264 for the flag itself on a second Delete.
    EXPECT_EQ(flag->Delete(), com::S_OK);
    EXPECT_EQ(FGetObjectFlag(Engine(u"Station", u"A"), FGetObjectByName(2001, u"Alarm")), nullptr);
    ICvGraphic* graphic = nullptr;
    ICvFlagModel* model = nullptr;
    EXPECT_EQ(flag->GetGraphic(&graphic), Error(1265));
    EXPECT_EQ(flag->GetFlagModel(&model), Error(1263));
    EXPECT_EQ(flag->Delete(), Error(1264));
    EXPECT_EQ(LastSource(), u"CVO.CvFlag.2.2");
}

TEST_F(FlagTest, AFlagWhoseGraphicWentIsNotFound) {
    const com::Ptr<ICvFlag> flag = Create(a.Get(), alarm.Get(), com::S_OK);
    // Deletes the graphic beneath a flag object that is still held, which then answers as if the
    // flag itself had been deleted.
    RemoveGraphic(u"Station", u"A");
    double x = 0;
    EXPECT_EQ(flag->GetX(&x), Error(1264));
    ICvPole* pole = nullptr;
    EXPECT_EQ(flag->GetPole(&pole), Error(1264));
    // A flag made by its class refers to no flag and gives the same 1264.
    const auto empty = com::Create<ICvFlag>(u"CVO.CvFlag.2.2");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetX(&x), Error(1264));
}

TEST_F(FlagTest, APoleFollowsItsFlagAndRefusesOnceTheFlagIsGone) {
    const com::Ptr<ICvFlag> flag = Create(a.Get(), alarm.Get(), com::S_OK);
    ICvPole* raw = nullptr;
    ASSERT_EQ(flag->GetPole(&raw), com::S_OK);
    const auto pole = com::Ptr<ICvPole>::Adopt(raw);
    VariantBool set = -1;
    // The effect goes from unset to set and back to unset, read after each change, so the pole is
    // seen to follow every call.
    EXPECT_EQ(pole->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, 0);
    EXPECT_EQ(pole->SetEffect(1000, com::Variant(std::int32_t{3})), com::S_OK);
    EXPECT_EQ(pole->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, -1);
    EXPECT_EQ(pole->RemoveEffect(1000), com::S_OK);
    EXPECT_EQ(pole->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, 0);
    ICvPoint* point = nullptr;
    // Without a view: the first view that shows the document.
    EXPECT_EQ(pole->GetOriginPoint(nullptr, &point), com::S_OK);
    ASSERT_NE(point, nullptr);
    point->Release();
    // A view that is named but matches no space is an error; only a null view falls back to
    // another one.
    EXPECT_EQ(pole->GetExtremityPoint(Named<ICvView>(u"Nowhere").Get(), &point), Error(1255));

    ASSERT_EQ(flag->Delete(), com::S_OK);
    // The pole is still held, but its flag is gone: the answer is 1272, not the flag's own 1264,
    // and a valid view makes no difference.
    EXPECT_EQ(pole->SetEffect(1000, com::Variant(std::int32_t{3})), Error(1272));
    EXPECT_EQ(pole->GetOriginPoint(view.Get(), &point), Error(1272));
    EXPECT_EQ(LastSource(), u"CVO.CvPole.2.2");
}

} // namespace
} // namespace vesk::cvo::testing
