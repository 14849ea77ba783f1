/*
 * Tests the workspace members that create model entries: flag and pattern models, graphic and
 * document types, associations and behaviours. The constructor installs callbacks that share one
 * model with the test, so a test creates something through the workspace and then looks in model_
 * to see what was really made. Failures are compared by result number and, in the table of bad
 * names and duplicates, by message too. Some creations need an open session and others do not, so
 * tests call Open() only where it matters.
 */
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"
#include "workspace/workspace_support.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

class BuilderTest : public WorkspaceTest {
  protected:
    BuilderTest() {
        layers_.objects = NamingObjects();
        layers_.model = [this] { return &model_; };
        Install();
    }
    // The type objects hosts pass in.
    static com::Ptr<cvo::ICvGraphicType> GraphicType(std::u16string name) {
        // The object carries just a name and is not checked against the model, so a test can pass
        // in a type that does not exist, as with Nothing or None.
        return cvo::NewGraphicTypeObject(std::move(name));
    }
    static com::Ptr<cvo::ICvDocumentType> DocumentType(std::u16string name) {
        return cvo::NewDocumentTypeObject(std::move(name));
    }
    com::HResult NewGraphicType(std::u16string_view name, std::int32_t cls = 2006,
                                cvo::ICvGraphicType* father = nullptr,
                                cvo::VariantBool group = -1) {
        // The returned object is dropped at once. The type itself remains in the model, where the
        // tests look for it.
        com::Ptr<cvo::ICvGraphicType> out;
        return workspace_->CreateGraphicType(name, cls, father, group, out.Put());
    }

    schema::Model model_;
};

// Session-bound members fail first with "Session not open"; the document
// type and association members need no session.
TEST_F(BuilderTest, FlagModelsAndGraphicTypesNeedASession) {
    com::Ptr<cvo::ICvFlagModel> flag;
    // The name would also be refused as an identifier, with 1321, so getting 1237 shows that the
    // session is checked before the name.
    EXPECT_EQ(Check(workspace_->CreateFlagModel(u"bad-name", flag.Put())).hr, Number(1237));
    const Failure f = Check(NewGraphicType(u"Pump"));
    EXPECT_EQ(f.hr, Number(1237));
    EXPECT_EQ(f.description, "Session not open");
    com::Ptr<cvo::ICvDocumentType> doc;
    EXPECT_EQ(workspace_->CreateDocumentType(u"Plant", nullptr, doc.Put()), com::S_OK);
    EXPECT_EQ(Describe(com::Variant::Dispatch(Object(doc))), "Plant");
    // The document type is in the model even though Open() was never called.
    EXPECT_NE(model_.FindDocumentType(u"Plant"), nullptr);
}

TEST_F(BuilderTest, BadNamesAndDuplicatesCreateNothing) {
    Open();
    // These four creations are the state the table works against: the duplicate cases need Pump,
    // alarm and arrow to exist already.
    ASSERT_EQ(NewGraphicType(u"Pump"), com::S_OK);
    ASSERT_EQ(NewGraphicType(u"Valve", 2004, nullptr, 0), com::S_OK);
    com::Ptr<cvo::ICvFlagModel> flag;
    ASSERT_EQ(workspace_->CreateFlagModel(u"alarm", flag.Put()), com::S_OK);
    EXPECT_TRUE(flag);
    com::Ptr<cvo::ICvPatternModel> pattern;
    ASSERT_EQ(workspace_->CreatePatternModel(u"arrow", 1109, u"up", pattern.Put()), com::S_OK);
    const auto unknown = GraphicType(u"Nothing");
    // The calls are stored as functions and run one by one in the loop below, not while the table
    // is built. They refer to the local variables above, so the table must not outlive them.
    const struct {
        const char* label;
        std::function<com::HResult()> call;
        com::HResult hr;
        std::string description;
    } cases[] = {
        {"flag model name with -", [&] { return workspace_->CreateFlagModel(u"a-b", flag.Put()); },
         Number(1321), "Invalid identifier"},
        {"flag model twice", [&] { return workspace_->CreateFlagModel(u"alarm", flag.Put()); },
         Number(1284), "Flag model already exist"},
        {"pattern text with :",
         [&] { return workspace_->CreatePatternModel(u"p2", 1109, u"a:b", pattern.Put()); },
         Number(1321), "Invalid identifier"},
        {"pattern model twice",
         [&] { return workspace_->CreatePatternModel(u"arrow", 1021, u"s", pattern.Put()); },
         Number(1285), "Pattern model already exist"},
        {"graphic type name with #", [&] { return NewGraphicType(u"a#b"); }, Number(1321),
         "Invalid identifier"},
        {"graphic class 2005", [&] { return NewGraphicType(u"Other", 2005); }, Number(1288),
         "Class not found"},
        {"unknown father", [&] { return NewGraphicType(u"Other", 2006, unknown.Get()); },
         com::DISP_E_EXCEPTION, "Nothing : Type unknown"},
        {"graphic type twice", [&] { return NewGraphicType(u"Pump", 2008); }, Number(1286),
         "Graphic type already exist"},
        {"document type name with //",
         [&] {
             com::Ptr<cvo::ICvDocumentType> d;
             return workspace_->CreateDocumentType(u"a//b", nullptr, d.Put());
         },
         Number(1321), "Invalid identifier"},
        {"document type of unknown father",
         [&] {
             com::Ptr<cvo::ICvDocumentType> d;
             // The temporary type object lives until the end of the full expression, so the raw
             // pointer from Get() stays valid during the call.
             return workspace_->CreateDocumentType(u"Sub", DocumentType(u"None").Get(), d.Put());
         },
         Number(1228), "Document type not found"},
    };
    for (const auto& c : cases) {
        // The name alone decides what counts as a duplicate. Pump is refused even with class 2008,
        // and arrow even with another type number and text than the first time.
        const Failure f = Check(c.call());
        EXPECT_EQ(f.hr, c.hr) << c.label;
        EXPECT_EQ(f.description, c.description) << c.label;
    }
    // Just Pump and Valve remain. Other was tried twice, once with a bad class and once with an
    // unknown father, and neither attempt left a partly made type behind.
    EXPECT_EQ(model_.GraphicTypes().size(), 2u);
    EXPECT_EQ(model_.FindGraphicType(u"Other"), nullptr);
}

// Only -1 makes the engine group, and an association needs one.
TEST_F(BuilderTest, AssociationsNeedTheGraphicTypesGroup) {
    Open();
    ASSERT_EQ(NewGraphicType(u"Pump", 2006, nullptr, -1), com::S_OK);
    // 1 is a true value in C++ but not the -1 that asks for a group, so Valve is created without
    // one.
    ASSERT_EQ(NewGraphicType(u"Valve", 2006, nullptr, 1), com::S_OK);
    EXPECT_TRUE(schema::HasGroup(*model_.FindGraphicType(u"Pump")));
    EXPECT_FALSE(schema::HasGroup(*model_.FindGraphicType(u"Valve")));
    // A derived type uses its parent's group.
    ASSERT_EQ(NewGraphicType(u"BigPump", 2006, GraphicType(u"Pump").Get(), 0), com::S_OK);
    EXPECT_EQ(model_.FindGraphicType(u"BigPump")->Parent(), model_.FindGraphicType(u"Pump"));
    com::Ptr<cvo::ICvDocumentType> plant;
    workspace_->CreateDocumentType(u"Plant", nullptr, plant.Put());

    com::Ptr<cvo::ICvAssociation> a;
    // The rows hold counted pointers, so the type objects stay alive until the loop has used them.
    // The two successful rows come last, which leaves the association with BigPump in the shared
    // result for the check after the loop.
    const struct {
        const char* label;
        com::Ptr<cvo::ICvDocumentType> doc;
        com::Ptr<cvo::ICvGraphicType> gra;
        com::HResult hr;
    } cases[] = {
        {"null document type", nullptr, GraphicType(u"Pump"), Number(1228)},
        {"null graphic type", plant, nullptr, Number(1229)},
        {"unknown graphic type", plant, GraphicType(u"None"), Number(1229)},
        {"no group", plant, GraphicType(u"Valve"), Number(1267)},
        {"unknown document type", DocumentType(u"None"), GraphicType(u"Pump"), Number(1228)},
        {"own group", plant, GraphicType(u"Pump"), com::S_OK},
        {"parent's group", plant, GraphicType(u"BigPump"), com::S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check(workspace_->CreateAssociation(c.doc.Get(), c.gra.Get(), a.Put())).hr, c.hr)
            << c.label;
    EXPECT_EQ(Describe(com::Variant::Dispatch(Object(a))), "assoc:Plant/BigPump");

    com::Ptr<cvo::ICvAssociations> list;
    // Filtering by Pump gives one association, its own. The one made for the derived BigPump is
    // not included.
    workspace_->GetAssociations(nullptr, GraphicType(u"Pump").Get(), list.Put());
    std::int32_t count = 0;
    list->Count(&count);
    EXPECT_EQ(count, 1);
    // A document type that is not in the model does not narrow the list: both associations come
    // back, as if no filter had been given.
    workspace_->GetAssociations(DocumentType(u"unknown").Get(), nullptr, list.Put());
    list->Count(&count);
    EXPECT_EQ(count, 2);
}

TEST_F(BuilderTest, BehavioursTakeTheCurrentEventNameAndAreMadeOnce) {
    com::Ptr<cvo::ICvBehavior> b;
    // An older event name is accepted in any case shown here and stored under its current one, so
    // cvgonloadschema becomes OnLoadDocument.
    ASSERT_EQ(workspace_->CreateBehavior(u"cvgonloadschema", 1, u"Plant", b.Put()), com::S_OK);
    EXPECT_EQ(Describe(com::Variant::Dispatch(Object(b))), "OnLoadDocument/1/Plant");
    // This spelling leads to the same stored event, and with the same kind and type name it is a
    // duplicate, refused with 1234.
    EXPECT_EQ(Check(workspace_->CreateBehavior(u"CVGOnLoadDocument", 1, u"Plant", b.Put())).hr,
              Number(1234));
    EXPECT_EQ(Check(workspace_->CreateBehavior(u"On-Click", 0, u"Pump", b.Put())).hr, Number(1321));
    ASSERT_EQ(workspace_->CreateBehavior(u"OnClick", 0, u"Pump", b.Put()), com::S_OK);
    // The same event for another type name is a separate behaviour. Neither Pump nor Valve is in
    // the model in this test, so the type name is not required to exist.
    ASSERT_EQ(workspace_->CreateBehavior(u"OnClick", 0, u"Valve", b.Put()), com::S_OK);

    const auto count = [](const com::Ptr<cvo::ICvBehaviors>& list) {
        std::int32_t n = 0;
        list->Count(&n);
        return n;
    };
    com::Ptr<cvo::ICvBehaviors> list;
    workspace_->GetBehaviors(list.Put());
    // Three were made: one of kind 1 for Plant and two of kind 0, for Pump and Valve. The refused
    // calls added nothing.
    EXPECT_EQ(count(list), 3);
    workspace_->GetBehaviorsOf(0, u"", list.Put());
    EXPECT_EQ(count(list), 2);
    // Event names are matched loosely, but type names must match in case, so pump finds none and
    // Pump finds one.
    workspace_->GetBehaviorsOf(0, u"pump", list.Put());
    EXPECT_EQ(count(list), 0);
    workspace_->GetBehaviorsOf(0, u"Pump", list.Put());
    EXPECT_EQ(count(list), 1);
}

} // namespace
} // namespace vesk::objectmodel::testing
