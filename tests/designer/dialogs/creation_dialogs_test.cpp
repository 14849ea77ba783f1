// The creation dialogs and the save-as: what each lists, what each refuses, and the OK
// sequence against the object model and the tree.
#include "designer/dialogs/model/creation_dialogs.h"
#include "dialog_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vesk::designer::dialogs::testing {
namespace {

using Log = std::vector<std::string>;

class CreationTest : public DialogTest {
  protected:
    void SetUp() override {
        Open();
        BuildFullModel();
    }
    com::Ptr<cvo::ICvGraphicType> GraphicTypeNamed(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        workspace_->GetGraphicType(name, type.Put());
        return type;
    }
    com::Ptr<cvo::ICvDocumentType> DocumentTypeNamed(std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(name, type.Put());
        return type;
    }
};

TEST_F(CreationTest, EveryCreationDialogRefusesBlankNamesAndStaysOpen) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<DialogFrame>(forms::TextBox*&, forms::ComboBox*&)> make;
        std::u16string typed;
        const char* box;
    };
    auto text = [](auto dialog) {
        return [dialog](forms::TextBox*& t, forms::ComboBox*&) {
            auto d = dialog();
            t = &d->name;
            return std::unique_ptr<DialogFrame>(std::move(d));
        };
    };
    auto graphic = text([this] { return std::make_unique<CreateGraphicTypeDialog>(&tree_); });
    const Case cases[] = {
        {"graphic type, blank", graphic, u"   ", "The GraphicType must have a name"},
        {"graphic type, reserved", graphic, u" fdefaultnodegroup ", "The type name is reserved"},
        {"graphic type, reserved upper", graphic, u"FDEFAULTLINKGROUP",
         "The type name is reserved"},
        {"document type",
         text([this] { return std::make_unique<CreateDocumentTypeDialog>(&tree_); }), u"  ",
         "The document type must have a name"},
        {"flag model", text([this] { return std::make_unique<CreateFlagModelDialog>(&tree_); }),
         u" ", "The FlagModel must have a name"},
        {"pattern model",
         text([this] { return std::make_unique<CreatePatternModelDialog>(&tree_); }), u"",
         "The PatternModel must have a name"},
        {"attribute",
         [this](forms::TextBox*&, forms::ComboBox*& c) {
             auto d = std::make_unique<CreateAttributeDialog>(&tree_);
             d->SetElementType(GraphicTypeNamed(u"Station"));
             c = &d->name;
             return std::unique_ptr<DialogFrame>(std::move(d));
         },
         u"   ", "The Attribute must have a name"},
        {"behaviour without meta type",
         [this](forms::TextBox*&, forms::ComboBox*& c) {
             auto d = std::make_unique<CreateBehaviorDialog>(&tree_);
             c = &d->eventName;
             return std::unique_ptr<DialogFrame>(std::move(d));
         },
         u"LeftClick", "Invalid Value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.ClearCalls();
        tree_.log.clear();
        forms::TextBox* box = nullptr;
        forms::ComboBox* combo = nullptr;
        auto dialog = c.make(box, combo);
        Show(*dialog);
        if (box) box->SetText(c.typed);
        if (combo) combo->SetText(c.typed);
        dialog->Ok();
        EXPECT_EQ(Boxes(), (Log{c.box}));
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_TRUE(tree_.log.empty());
        EXPECT_FALSE(host_.modified);
        // The field shows what was tested: the trimmed text.
        if (box) {
            EXPECT_EQ(box->Text(), Trimmed(c.typed));
        }
    }
    // "A longer name that merely begins with a reserved name" is a name like any other.
    EXPECT_FALSE(IsReservedTypeName(u"FDefaultNodeGroups"));
}

TEST_F(CreationTest, GraphicTypeClassesFathersAndGroups) {
    CreateGraphicTypeDialog dialog(&tree_);
    Show(dialog);
    EXPECT_EQ(dialog.Title(), u"Create Graphic Type");
    EXPECT_EQ(
        Entries(dialog.graphicClass),
        (std::vector<std::u16string>{u"Drawing", u"Link", u"Node", u"NodeOnLink", u"SubLink"}));
    EXPECT_EQ(dialog.graphicClass.Text(), u"Node");
    EXPECT_TRUE(dialog.father.Visible());
    EXPECT_EQ(Entries(dialog.father), (std::vector<std::u16string>{u"Station"}));
    EXPECT_EQ(dialog.graphicGroup.Value(), forms::kChecked);
    // A class change refills the fathers and empties the choice.
    dialog.father.SetText(u"Station");
    dialog.graphicClass.UserSelect(1);
    EXPECT_EQ(dialog.father.Text(), u"");
    EXPECT_EQ(Entries(dialog.father), (std::vector<std::u16string>{u"Main"}));

    struct Case {
        const char16_t* name;
        int classIndex;
        const char16_t* father;
        int check;
        bool group;
        bool unmovable;
        const char16_t* fatherAfter; // "" for none
    };
    const Case cases[] = {
        {u" SubGroup ", 4, u"", forms::kChecked, true, true, u""},
        {u"SubPlain", 4, u"", forms::kUnchecked, false, false, u""},
        {u"NodeGroup", 2, u"Station", forms::kChecked, true, false, u"Station"},
        {u"Grayed", 3, u"Nobody", forms::kGrayed, true, true, u""},
        // A father of another class typed by hand is passed on as typed.
        {u"Mixed", 2, u"Main", forms::kUnchecked, false, false, u"Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        tree_.log.clear();
        host_.modified = false;
        CreateGraphicTypeDialog d(&tree_);
        Show(d);
        d.name.SetText(c.name);
        d.graphicClass.UserSelect(c.classIndex);
        d.father.UserType(c.father);
        d.graphicGroup.SetValue(c.check);
        d.Ok();
        const std::u16string name = Trimmed(c.name);
        const auto made = GraphicTypeNamed(name);
        if (!made) {
            // Refused by the object model: the error is shown and nothing stays.
            EXPECT_TRUE(d.IsOpen());
            continue;
        }
        EXPECT_FALSE(d.IsOpen());
        EXPECT_EQ(d.name.Text(), name);
        std::int16_t group = 0;
        made->GetIsGraphicGroup(&group);
        EXPECT_EQ(group != 0, c.group);
        std::int16_t set = 0;
        com::Variant mobility;
        made->IsEffectSet(1174, &set);
        if (set != 0) made->GetEffect(1174, &mobility);
        com::TakeErrorInfo();
        EXPECT_EQ(set != 0 && mobility.IntegerValue() == 0, c.unmovable);
        com::Ptr<cvo::ICvGraphicType> father;
        made->GetFather(father.Put());
        EXPECT_EQ(father ? NameOf(father.Get()) : u"", c.fatherAfter);
        EXPECT_TRUE(host_.modified);
        EXPECT_EQ(tree_.log, (Log{"refresh", "edit graphic " + Utf8(name)}));
    }
}

TEST_F(CreationTest, GraphicTypeTakesItsPresetFromTheFolderItWasCalledOn) {
    tree_.parent = {u"Main", 2004};
    CreateGraphicTypeDialog dialog(&tree_);
    Show(dialog);
    EXPECT_EQ(dialog.graphicClass.Text(), u"Link");
    EXPECT_EQ(dialog.father.Text(), u"Main");
    EXPECT_EQ(Entries(dialog.father), (std::vector<std::u16string>{u"Main"}));
    // Under the workspace: nothing preset.
    tree_.parent = {};
    Show(dialog);
    EXPECT_EQ(dialog.graphicClass.Text(), u"Node");
    EXPECT_EQ(dialog.father.Text(), u"");
}

TEST_F(CreationTest, ASecondTypeOfTheSameNameShowsTheObjectModelsError) {
    CreateGraphicTypeDialog dialog(&tree_);
    Show(dialog);
    dialog.name.SetText(u" Station ");
    dialog.Ok();
    EXPECT_EQ(Boxes(), (Log{"Graphic type already exist"}));
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.name.Text(), u"Station");
    EXPECT_FALSE(host_.modified);
}

TEST_F(CreationTest, AttributeNamesKindsAndTheViewColour) {
    struct Names {
        const char16_t* type;
        bool document;
        std::vector<std::u16string> names;
    };
    GraphicType(u"Sub", 1999);
    GraphicType(u"Drawn", 2008);
    const Names names[] = {
        {u"Network",
         true,
         {u"CVG_ViewColor", u"CVG_ViewTitle", u"CVG_SpaceSymbolScaling", u"CVG_SpaceLabelScaling",
          u"CVG_SymbolPaperScale", u"CVG_LabelPaperScale", u"CVG_SpacePaperScale",
          u"CVG_VectorImages", u"CVG_RasterImages"}},
        {u"Main",
         false,
         {u"CVG_OriginNode", u"CVG_ExtremityNode", u"CVG_OriginPortNumber",
          u"CVG_ExtremityPortNumber", u"CVG_InitialListPoints"}},
        {u"Sub",
         false,
         {u"CVG_OriginNode", u"CVG_ExtremityNode", u"CVG_OriginPortNumber",
          u"CVG_ExtremityPortNumber", u"CVG_InitialListPoints", u"CVG_ReferenceLink"}},
        {u"Valve",
         false,
         {u"CVG_InitialXPosition", u"CVG_InitialYPosition", u"CVG_InitialRotation",
          u"CVG_ReferenceLink", u"CVG_RelativePosition", u"CVG_AbsolutePosition"}},
        {u"Drawn",
         false,
         {u"CVG_InitialXPosition", u"CVG_InitialYPosition", u"CVG_InitialRotation"}},
    };
    for (const Names& n : names) {
        SCOPED_TRACE(Utf8(n.type));
        CreateAttributeDialog dialog(&tree_);
        if (n.document)
            dialog.SetElementType(DocumentTypeNamed(n.type));
        else
            dialog.SetElementType(GraphicTypeNamed(n.type));
        Show(dialog);
        EXPECT_EQ(Entries(dialog.name), n.names);
        EXPECT_EQ(dialog.Title(), n.document ? u"Create Document Type Attribute"
                                             : u"Create Graphic Type Attribute");
        EXPECT_EQ(dialog.kind.Text(), u"Field Attribute");
        std::vector<std::u16string> kinds = {u"Constant Attribute", u"Field Attribute",
                                             u"Formatted Attribute", u"Function Attribute"};
        if (!n.document) kinds.push_back(u"Geometry Attribute");
        kinds.push_back(u"Query Attribute");
        EXPECT_EQ(Entries(dialog.kind), kinds);
    }

    struct Made {
        const char16_t* name;
        const char16_t* kind;
        std::int32_t type;
        bool viewColour; // the constant value 7
    };
    const Made made[] = {
        {u" CVG_ViewColor ", u"Constant Attribute", 0, true},
        {u"cvg_viewcolor", u"Constant Attribute", 0, false},
        {u"Pasted", u"Something pasted", 0, false},
        {u"Place", u"Geometry Attribute", 4, false},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(Utf8(m.name));
        tree_.log.clear();
        CreateAttributeDialog dialog(&tree_);
        auto network = DocumentTypeNamed(u"Network");
        dialog.SetElementType(m.type == 4 ? com::Ptr<cvo::ICvElementType>(GraphicTypeNamed(u"Main"))
                                          : com::Ptr<cvo::ICvElementType>(network));
        Show(dialog);
        dialog.name.SetText(m.name);
        dialog.kind.SetText(m.kind);
        dialog.Ok();
        EXPECT_FALSE(dialog.IsOpen());
        const std::u16string name = Trimmed(m.name);
        EXPECT_EQ(tree_.log, (Log{"refresh", "edit attribute " +
                                                 std::string(m.type == 4 ? "Main" : "Network") +
                                                 " " + Utf8(name)}));
        com::Ptr<cvo::ICvAttribute> attribute;
        (m.type == 4 ? com::Ptr<cvo::ICvElementType>(GraphicTypeNamed(u"Main"))
                     : com::Ptr<cvo::ICvElementType>(network))
            ->GetAttribute(name, attribute.Put());
        ASSERT_TRUE(attribute);
        EXPECT_EQ(TypeOf(attribute.Get()), m.type);
        if (m.type == 0) {
            std::u16string value;
            attribute.As<cvo::ICvAttributeConstant>()->GetConstantValue(&value);
            EXPECT_EQ(value == u"7", m.viewColour);
        }
    }
}

TEST_F(CreationTest, BehaviourListsFollowTheMetaType) {
    struct Case {
        const char16_t* meta;
        std::vector<std::u16string> events;
        std::vector<std::u16string> objects;
    };
    const std::vector<std::u16string> mouse = {u"LeftClick", u"RightClick", u"LeftDblClick",
                                               u"RightDblClick"};
    const Case cases[] = {
        {u"Document", {u"OnLoadDocument"}, {u"", u"Network", u"District"}},
        {u"Undefined", {u"OnInitApplication"}, {u""}},
        {u"Graphic", mouse, {u"", u"Station", u"Main", u"Valve", u"Frame"}},
        {u"LegendGroup", mouse, {u"", u"Station", u"Main", u"Valve", u"Frame"}},
        {u"View", mouse, {u"", u"Network", u"District"}},
        {u"LegendProperty", mouse, {u""}},
        {u"LegendPropertyFilter", mouse, {u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.meta));
        CreateBehaviorDialog dialog(&tree_);
        dialog.SetContainer(&host_);
        dialog.eventName.SetText(u"Typed");
        dialog.AffectMetaTypeCombo(c.meta);
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_EQ(dialog.metaType.Text(), c.meta);
        EXPECT_EQ(Entries(dialog.eventName), c.events);
        auto objects = Entries(dialog.objectType);
        std::sort(objects.begin() + 1, objects.end());
        auto expected = c.objects;
        std::sort(expected.begin() + 1, expected.end());
        EXPECT_EQ(objects, expected);
        EXPECT_EQ(dialog.objectType.Text(), u"");
    }
    // Without a preset meta type: the mouse events, no meta type, no object types.
    CreateBehaviorDialog dialog(&tree_);
    Show(dialog);
    EXPECT_EQ(Entries(dialog.eventName), mouse);
    EXPECT_EQ(dialog.metaType.Text(), u"");
    EXPECT_EQ(dialog.objectType.ListCount(), 0);
    EXPECT_EQ(Entries(dialog.metaType).size(), 7u);
}

TEST_F(CreationTest, BehavioursAreStoredAndSelectedByTheEventTheObjectModelKeeps) {
    com::Ptr<cvo::ICvBehaviors> existing;
    builder_->GetBehaviorsOf(1, u"", existing.Put());
    for (const auto& b : Items(existing.Get()))
        b->Delete();
    struct Case {
        const char16_t* meta;
        const char16_t* event;
        int objectIndex; // -1 for none
        const char* stored;
        const char* selected;
    };
    const Case cases[] = {
        {u"Document", u" OnLoadDocument ", -1, "OnLoadDocument", "edit behavior OnLoadDocument 1"},
        {u"Undefined", u"OnInitApplication", -1, "OnInitApplication",
         "edit behavior OnInitApplication 6"},
        {u"Graphic", u"RightClick", 2, "RightClick", "edit behavior RightClick-Main 0"},
        {u"Graphic", u"onloaddocument", -1, "onloaddocument", "edit behavior onloaddocument 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.event));
        tree_.log.clear();
        CreateBehaviorDialog dialog(&tree_);
        dialog.SetContainer(&host_);
        dialog.AffectMetaTypeCombo(c.meta);
        dialog.eventName.SetText(c.event);
        if (c.objectIndex >= 0) dialog.objectType.UserSelect(c.objectIndex);
        dialog.Ok();
        ASSERT_FALSE(dialog.IsOpen()) << (Boxes().empty() ? "" : Boxes().back());
        EXPECT_EQ(tree_.log, (Log{"refresh", c.selected}));
        com::Ptr<cvo::ICvBehaviors> all;
        builder_->GetBehaviors(all.Put());
        bool found = false;
        for (const auto& b : Items(all.Get())) {
            std::u16string event;
            b->GetEventName(&event);
            found = found || Utf8(event) == c.stored;
        }
        EXPECT_TRUE(found);
    }
    // The same binding twice: the object model's error, nothing more made.
    ui_.ClearCalls();
    CreateBehaviorDialog again(&tree_);
    again.SetContainer(&host_);
    again.AffectMetaTypeCombo(u"Graphic");
    again.eventName.SetText(u"RightClick");
    again.objectType.UserSelect(2);
    again.Ok();
    EXPECT_EQ(Boxes(), (Log{"Behavior already exist"}));
    EXPECT_TRUE(again.IsOpen());
}

TEST_F(CreationTest, FlagAndPatternModels) {
    CreatePatternModelDialog pattern(&tree_);
    Show(pattern);
    EXPECT_EQ(Entries(pattern.type),
              (std::vector<std::u16string>{u"Pattern Symbol", u"PatternText"}));
    EXPECT_EQ(pattern.type.Text(), u"Pattern Symbol");
    pattern.name.SetText(u" Label ");
    pattern.type.UserSelect(1);
    pattern.Ok();
    com::Ptr<cvo::ICvPatternModel> model;
    workspace_->GetPatternModel(u"Label", model.Put());
    ASSERT_TRUE(model);
    EXPECT_EQ(TypeOf(model.Get()), 1109);
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit pattern Label"}));

    CreateFlagModelDialog flag(&tree_);
    Show(flag);
    flag.name.SetText(u"Alarm");
    flag.Ok();
    EXPECT_EQ(Boxes(), (Log{"Flag model already exist"}));
    EXPECT_TRUE(flag.IsOpen());
    EXPECT_EQ(flag.name.Text(), u"Alarm");
}

TEST_F(CreationTest, DocumentTypeParentFromTheTreeOrTyped) {
    tree_.parent = {u"Network", 0};
    CreateDocumentTypeDialog dialog(&tree_);
    Show(dialog);
    EXPECT_EQ(dialog.parent.Text(), u"Network");
    EXPECT_EQ(Entries(dialog.parent), (std::vector<std::u16string>{u"Network", u"District"}));
    dialog.name.SetText(u" Plant ");
    dialog.Ok();
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit document Plant"}));
    com::Ptr<cvo::ICvDocumentType> father;
    DocumentTypeNamed(u"Plant")->GetFather(father.Put());
    ASSERT_TRUE(father);
    EXPECT_EQ(NameOf(father.Get()), u"Network");
    // A parent naming nothing gives none, without a message.
    tree_.parent = {};
    Show(dialog);
    EXPECT_EQ(dialog.parent.Text(), u"");
    dialog.name.SetText(u"Alone");
    dialog.parent.UserType(u"Nobody");
    dialog.Ok();
    com::Ptr<cvo::ICvDocumentType> none;
    DocumentTypeNamed(u"Alone")->GetFather(none.Put());
    EXPECT_FALSE(none);
    EXPECT_TRUE(Boxes().empty());
}

class SaveAsTest : public CreationTest {
  protected:
    fs::path SessionFolder() {
        std::u16string file;
        workspace_->GetSessionFileName(&file);
        return fs::path(Utf8(file)).parent_path();
    }
};

TEST_F(SaveAsTest, SavesBesideTheSessionAndRenamesIt) {
    host_.modified = true;
    // The process works elsewhere: the files still go beside the session.
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    SaveAsDialog dialog(&tree_);
    Show(dialog);
    EXPECT_FALSE(dialog.EscapeCancels());
    dialog.name.SetText(u"plant2");
    dialog.Ok();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(fs::exists(dir_ / "plant2.ini"));
    EXPECT_FALSE(fs::exists(elsewhere / "plant2.ini"));
    std::u16string file;
    workspace_->GetSessionFileName(&file);
    EXPECT_EQ(fs::path(Utf8(file)), dir_ / "plant2.ini");
    EXPECT_FALSE(host_.modified);
    EXPECT_EQ(tree_.log, (Log{"caption " + Utf8(file)}));
}

TEST_F(SaveAsTest, RefusedNamesAndTheOverwriteQuestion) {
    struct Case {
        const char16_t* typed;
        int answer; // to the overwrite question; 0 when none is asked
        Log boxes;
        bool open;
    };
    Write("taken.ini", "x");
    const Case cases[] = {
        {u"", 0, {"The session must have a name"}, true},
        {u"  ", 0, {"The session must have a name"}, true},
        {u"../plant3", 0, {"The name must not hold a folder"}, true},
        {u"sub/plant3", 0, {"The name must not hold a folder"}, true},
        {u"sub\\plant3", 0, {"The name must not hold a folder"}, true},
        {u"taken", win::IDNO, {"This File already exists! Do you want to continue?"}, true},
        {u"taken", win::IDYES, {"This File already exists! Do you want to continue?"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.typed));
        ui_.ClearCalls();
        std::u16string before;
        workspace_->GetSessionFileName(&before);
        if (c.answer != 0) ui_.AnswerMessageBox(c.answer);
        SaveAsDialog dialog(&tree_);
        Show(dialog);
        dialog.name.SetText(c.typed);
        dialog.Ok();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(dialog.IsOpen(), c.open);
        std::u16string after;
        workspace_->GetSessionFileName(&after);
        if (c.open) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(dialog.name.Text(), c.typed);
        }
    }
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "plant3.ini"));
}

TEST_F(SaveAsTest, ANameWithADotNamesTheFilesAsTheObjectModelWritesThem) {
    SaveAsDialog dialog(&tree_);
    Show(dialog);
    dialog.name.SetText(u"plant4.v2");
    dialog.Ok();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(fs::exists(dir_ / "plant4.ini"));
    std::u16string file;
    workspace_->GetSessionFileName(&file);
    EXPECT_EQ(fs::path(Utf8(file)), dir_ / "plant4.ini");
}

} // namespace
} // namespace vesk::designer::dialogs::testing
