// The model tree's context menus: the popups and their items, the deletions with their
// question and epilogue, and the dialogs the other items ask for.
#include "designer/strings/designer_strings.h"
#include "designer/tree/menus/tree_menus.h"
#include "window_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace vesk::designer::tree::testing {
namespace {

using menus::Dialog;
using menus::DialogRequest;

// Stands in for the real dialogs. Each request becomes one line: the dialog's number, the object's
// description and, when there is a text, that text in single quotes. A test compares these lines
// with what Request() builds.
class RecordingOpener final : public menus::DialogOpener {
  public:
    void Open(const DialogRequest& request) override {
        std::string line =
            std::to_string(static_cast<int>(request.dialog)) + " " + Describe(request.object);
        if (!request.text.empty()) line += " '" + Utf8(request.text) + "'";
        log.push_back(line);
        // Runs inside Open(), after the request is logged, to play the part of what the user does
        // in the dialog before it returns. Calling an empty std::function would throw, hence the
        // test first.
        if (during) during();
    }
    std::vector<std::string> log;
    std::function<void()> during;
};

// Builds the line RecordingOpener::Open() logs for the same request, so the two formats must
// change together. An empty text leaves out the quotes as well, as in the opener.
std::string Request(Dialog dialog, const std::string& object, const std::string& text = "") {
    return std::to_string(static_cast<int>(dialog)) + " " + object +
           (text.empty() ? "" : " '" + text + "'");
}

class MenusTest : public WindowTest {
  protected:
    void LoadMenus() {
        Load();
        // The menus work on the loaded window, the modified flag and the opener together, so they
        // are made only after Load(). Tests call this in place of Load().
        menus_ = std::make_unique<menus::TreeMenus>(*window_, flag_, &opener_);
    }
    // Right-clicks the node and picks the item, as the user does.
    void Pick(std::u16string_view path, std::u16string_view item) {
        // The path is looked up afresh on each call, because node numbers from before a deletion
        // may not hold after the tree is rebuilt. A failed assertion here returns from Pick()
        // only; the calling test goes on.
        const int node = NodeAt(path);
        ASSERT_NE(node, 0) << Utf8(path);
        // The click itself decides which popup opens, so a node that offers the wrong menu fails
        // here rather than in the action.
        const std::u16string_view popup = window_->RightClick(node);
        const menus::Popup* table = menus::FindPopup(popup);
        ASSERT_NE(table, nullptr) << Utf8(popup);
        bool listed = false;
        // Run() is given the item's name alone and not its popup, so without this search a test
        // could run an item that the clicked node does not offer.
        for (const auto& i : table->items)
            listed = listed || i.name == item;
        ASSERT_TRUE(listed) << Utf8(item) << " is not in " << Utf8(popup);
        menus_->Run(item);
    }
    // Takes the text of each recorded call, whatever its kind, so an empty result means that
    // nothing at all went through the scripted UI since the last ClearCalls().
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& call : ui_.Calls())
            out.push_back(Utf8(call.text));
        return out;
    }

    RecordingOpener opener_;
    // Declared after opener_, and so destroyed before it: the menus are given the opener's address
    // and must not outlive it.
    std::unique_ptr<menus::TreeMenus> menus_;
};

// Needs no session or window, since it reads only the static popup table and the string table. The
// first part checks that the menus exist, the second spells out nine of them, and the last goes
// over the whole table.
TEST(PopupTable, EveryMenuTheTreeOpensHasItsItemsAndCaptions) {
    // Every menu a node can open is in the table.
    for (const char16_t* menu : {u"mnuWorkspace",
                                 u"mnuDataSources",
                                 u"mnuDocumentTypes",
                                 u"mnuDocumentType",
                                 u"mnuDocumentTypeAttributes",
                                 u"mnuDocumentTypeAttribute",
                                 u"mnuDocumentTypeAssociations",
                                 u"mnuDocumentTypeAssociation",
                                 u"mnuGraphicTypes",
                                 u"mnuGraphicType",
                                 u"mnuNotGroupGraphicType",
                                 u"mnuGraphicTypeAttributes",
                                 u"mnuGraphicTypeAttribute",
                                 u"mnuGraphicTypeProperties",
                                 u"mnuGraphicTypeProperty",
                                 u"mnuGraphicTypeAssociatedProperties",
                                 u"mnuGraphicTypeAssociatedProperty",
                                 u"mnuGraphicTypeAssociatedUserDatas",
                                 u"mnuGraphicTypeAssociatedUserData",
                                 u"mnuBehaviors",
                                 u"mnuBehavior",
                                 u"mnuFlagModels",
                                 u"mnuFlagModel",
                                 u"mnuPatternModels",
                                 u"mnuPatternModel",
                                 u"mnuDataSource"})
        EXPECT_NE(menus::FindPopup(menu), nullptr) << Utf8(menu);
    // Each popup's caption and items as the user reads them.
    struct Case {
        const char16_t* popup;
        const char* caption;
        std::vector<std::string> items;
    };
    // Texts are compared exactly, order included: "Edit " ends with a space. The two graphic type
    // menus differ in one item, "Create Property" for a group and "Associate Property" for the
    // other.
    const Case cases[] = {
        {u"mnuWorkspace", "Workspace", {"Save", "Save As..."}},
        {u"mnuDataSource", "Data Source", {"Edit "}},
        {u"mnuDocumentType",
         "Document Type",
         {"Delete", "Delete Recursively", "Create Attribute", "Create Association", "Copy"}},
        {u"mnuGraphicType",
         "Graphic Type",
         {"Delete", "Delete Recursively", "Create Attribute", "Create Property",
          "Associate User Data", "Copy"}},
        {u"mnuNotGroupGraphicType",
         "Graphic Type",
         {"Delete", "Delete Recursively", "Create Attribute", "Associate Property",
          "Associate User Data", "Copy"}},
        {u"mnuGraphicTypeProperty", "Property", {"Delete", "Copy"}},
        {u"mnuGraphicTypeAssociatedUserData", "User Data", {"Dissociate"}},
        {u"mnuBehavior", "Behavior", {"Delete", "Copy"}},
        {u"mnuPatternModels", "PatternModels", {"Create"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.popup));
        const menus::Popup* popup = menus::FindPopup(c.popup);
        ASSERT_NE(popup, nullptr);
        // The popup holds a key, not the text; DesignerStrings() turns it into what the user
        // reads. The items' captions go the same way.
        EXPECT_EQ(Utf8(DesignerStrings().Text(popup->caption)), c.caption);
        std::vector<std::string> items;
        for (const auto& item : popup->items)
            items.push_back(Utf8(DesignerStrings().Text(item.caption)));
        EXPECT_EQ(items, c.items);
    }
    // Every caption is in the string table, and every item name is unique.
    std::set<std::u16string_view> names;
    // Goes over the table itself rather than a list of names, so a popup added later is checked
    // without touching the test.
    for (const menus::Popup& popup : menus::Popups()) {
        EXPECT_TRUE(DesignerStrings().Has(popup.caption)) << popup.caption;
        for (const auto& item : popup.items) {
            EXPECT_TRUE(DesignerStrings().Has(item.caption)) << item.caption;
            // insert() reports false for a name already in the set. A repeated name would be
            // ambiguous, because TreeMenus::Run() gets no popup to tell two items apart.
            EXPECT_TRUE(names.insert(item.name).second) << Utf8(item.name);
        }
    }
}

TEST_F(MenusTest, DeletionsAskThenDeleteMarkAndRefresh) {
    LoadMenus();
    struct Case {
        const char16_t* node;
        const char16_t* item;
        const char16_t* gone; // a node the deletion removes
    };
    // The rows share one workspace and run in order, each really deleting its node. A new row must
    // therefore not rely on a node that an earlier one has removed, such as Station's property
    // Load or the type Main.
    const Case cases[] = {
        {u"Workspace/Environment/Flag Models/Alarm", u"mnuFlagModelDelete",
         u"Workspace/Environment/Flag Models/Alarm"},
        {u"Workspace/Environment/Pattern Models/Tag", u"mnuPatternModelDelete",
         u"Workspace/Environment/Pattern Models/Tag"},
        {u"Workspace/Document Types/Network/Attributes/Title", u"mnuDocumentTypeAttributeDelete",
         u"Workspace/Document Types/Network/Attributes/Title"},
        {u"Workspace/Graphic Types/Station/Attributes/Owner", u"mnuGraphicTypeAttributeDelete",
         u"Workspace/Graphic Types/Station/Attributes/Owner"},
        {u"Workspace/Graphic Types/Station/Properties/Load", u"mnuGraphicTypePropertyDelete",
         u"Workspace/Graphic Types/Station/Properties/Load"},
        // Not a group: asked all the same.
        {u"Workspace/Graphic Types/Main", u"mnuNotGroupGraphicTypeDeleteRecursively",
         u"Workspace/Graphic Types/Main"},
        {u"Workspace/Document Types/Network/Document Types/District", u"mnuDocumentTypeDelete",
         u"Workspace/Document Types/Network/Document Types/District"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.item));
        // Makes sure the node is there beforehand; otherwise the check for its absence at the end
        // would pass on a mistyped path.
        ASSERT_NE(NodeAt(c.gone), 0);
        // No keeps everything.
        flag_.modified = false;
        ui_.ClearCalls();
        ui_.AnswerMessageBox(win::IDNO);
        Pick(c.node, c.item);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you confirm?"}));
        // The mask keeps only the bits that choose the buttons, so an icon or a default button
        // added to the box does not break the comparison.
        EXPECT_EQ(ui_.Calls().at(0).flags & win::MB_TYPEMASK, win::MB_YESNO);
        // After No, both the node and the clear flag must be as before. The same node is then used
        // again for the Yes half of the row.
        EXPECT_NE(NodeAt(c.gone), 0);
        EXPECT_FALSE(flag_.modified);
        // Yes deletes.
        ui_.AnswerMessageBox(win::IDYES);
        Pick(c.node, c.item);
        EXPECT_EQ(NodeAt(c.gone), 0);
        EXPECT_TRUE(flag_.modified);
        // After the rebuild the window's current node must be the one the tree has selected, or
        // the page would show another object than the tree does.
        EXPECT_EQ(window_->CurrentNode(), Nodes().Selected());
    }
}

// After a delete the page shows the node the tree selected, and the next click shows the node
// clicked: an edit on the page reaches the object the user sees selected. A type with a sub-type
// too, whose sub-type moves up in its place.
TEST_F(MenusTest, AfterADeleteThePageFollowsTheSelection) {
    LoadMenus();
    struct Case {
        const char16_t* deleted;
        const char16_t* clicked;
        const char* shown;
    };
    // The rows depend on their order and on each other's outcome. Valve starts below Station, so
    // its path directly under Graphic Types exists only once the second row has deleted Station
    // and the sub-type has moved up.
    const Case cases[] = {
        {u"Workspace/Graphic Types/Main", u"Workspace/Graphic Types/Station",
         "Init InfoGraphicType graphic:Station"},
        {u"Workspace/Graphic Types/Station", u"Workspace/Graphic Types/Valve",
         "Init InfoGraphicType graphic:Valve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.deleted));
        ui_.AnswerMessageBox(win::IDYES);
        // Main is not a group and opens another popup than Station, so the item's name differs
        // too. The string_view makes the comparison go by characters; two bare pointers would be
        // compared by address.
        Pick(c.deleted, c.deleted == std::u16string_view(u"Workspace/Graphic Types/Main")
                            ? u"mnuNotGroupGraphicTypeDelete"
                            : u"mnuGraphicTypeDelete");
        ASSERT_EQ(NodeAt(c.deleted), 0);
        // The page of the node the tree selected in its place.
        const int selected = Nodes().Selected();
        ASSERT_NE(selected, 0);
        EXPECT_EQ(window_->CurrentNode(), selected);
        // Which node the tree selects after a deletion is not fixed here, so the test only looks
        // for that node's text in the last page call. The clicked node below is known, and its
        // call is compared in full.
        EXPECT_NE(pages_.Last().find(Utf8(Nodes().Text(selected))), std::string::npos)
            << pages_.Last();
        // Looked up only now, after the deletion: a number taken earlier could belong to the old
        // tree, and the second row's path did not exist then.
        const int clicked = NodeAt(c.clicked);
        ASSERT_NE(clicked, 0);
        window_->NodeClick(clicked);
        EXPECT_EQ(window_->CurrentNode(), clicked);
        EXPECT_EQ(Nodes().Selected(), clicked);
        EXPECT_EQ(pages_.Last(), c.shown);
    }
}

TEST_F(MenusTest, RecursiveDeletionTakesTheSubTypes) {
    LoadMenus();
    // Valve must start out below Station, or its absence at the end would say nothing about
    // recursion.
    ASSERT_NE(NodeAt(u"Workspace/Graphic Types/Station/Graphic Types/Valve"), 0);
    ui_.AnswerMessageBox(win::IDYES);
    Pick(u"Workspace/Graphic Types/Station", u"mnuGraphicTypeDeleteRecursively");
    // Asks the model as well as the tree, since a missing node alone could hide a type that is
    // still there. The plain deletion differs: there Valve survives and moves up.
    com::Ptr<cvo::ICvGraphicType> valve;
    workspace_->GetGraphicType(u"Valve", valve.Put());
    EXPECT_FALSE(valve);
    EXPECT_EQ(NodeAt(u"Workspace/Graphic Types/Station"), 0);
}

// Deleting a type that document types use names them in the question; No keeps everything,
// Yes leaves no node of the type, of its associations or of its behaviours (one added after the
// tree was built included), and a click where its behaviour was ends nowhere.
TEST_F(MenusTest, DeletingATypeInUseNamesItsDocumentTypesAndLeavesNoNodeOfIt) {
    LoadMenus();
    Behavior(u"LeftDblClick", 0, u"Station");
    // Behavior() adds to the model only, so the tree is rebuilt to give the new behaviour its
    // node.
    window_->MdlTree().RefreshTree();
    const std::u16string behaviour =
        u"Workspace/Behaviors/Graphic Types Behaviors/LeftDblClick-Station";
    ASSERT_NE(NodeAt(behaviour), 0);
    // Makes the behaviour's node the current one, so the deletion below takes away the very node
    // the window is showing.
    window_->NodeClick(NodeAt(behaviour));
    // Both document types are named, Network before District, and the question carries the usual
    // "Do you confirm?" on a second line. The same text is expected after No and again after Yes.
    const std::string question =
        "The document types Network, District use the graphic type \"Station\": their documents "
        "will no longer show it, and its behaviours go with it.\nDo you confirm?";
    ui_.AnswerMessageBox(win::IDNO);
    Pick(u"Workspace/Graphic Types/Station", u"mnuGraphicTypeDelete");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{question}));
    EXPECT_NE(NodeAt(u"Workspace/Graphic Types/Station"), 0);
    EXPECT_FALSE(flag_.modified);

    ui_.ClearCalls();
    ui_.AnswerMessageBox(win::IDYES);
    Pick(u"Workspace/Graphic Types/Station", u"mnuGraphicTypeDelete");
    // The No before must have changed nothing, so the second question still names the same two
    // document types.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{question}));
    // The type's own node, its association under Network and both of its behaviours must go, the
    // one the fixture loaded and the one added above.
    for (const char16_t* gone :
         {u"Workspace/Graphic Types/Station",
          u"Workspace/Document Types/Network/Associations/Station", behaviour.c_str(),
          u"Workspace/Behaviors/Graphic Types Behaviors/LeftClick-Station"})
        EXPECT_EQ(NodeAt(gone), 0) << Utf8(gone);
    EXPECT_TRUE(flag_.modified);
    // A sub-type moves up and keeps its node; a type no document uses is asked plainly.
    ASSERT_NE(NodeAt(u"Workspace/Graphic Types/Valve"), 0);
    // By now Valve stands directly under Graphic Types. Only the question is checked here, not
    // what the deletion does.
    ui_.ClearCalls();
    Pick(u"Workspace/Graphic Types/Valve", u"mnuNotGroupGraphicTypeDelete");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you confirm?"}));
}

TEST_F(MenusTest, AnAssociationIsDeletedOnlyWhenItIsTheOnlyOne) {
    LoadMenus();
    const std::u16string path = u"Workspace/Document Types/Network/Associations/Station";
    ui_.AnswerMessageBox(win::IDYES);
    Pick(path, u"mnuDocumentTypeAssociationDelete");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you confirm?"}));
    EXPECT_EQ(NodeAt(path), 0);
    EXPECT_TRUE(flag_.modified);

    // The other document type's link is gone under a tree not yet rebuilt: nothing matches,
    // which is said, and the model is not marked.
    const std::u16string stale =
        u"Workspace/Document Types/Network/Document Types/District/Associations/Station";
    // District has its own link to Station, which the deletion above left alone. Its node must
    // still be there for the stale case to mean anything.
    ASSERT_NE(NodeAt(stale), 0);
    com::Ptr<cvo::ICvAssociations> all;
    // The two null arguments set no document type and no graphic type, so the links of all types
    // are returned.
    Check(builder_->GetAssociations(nullptr, nullptr, all.Put()));
    // Deletes through the model, behind the tree's back, and with no refresh afterwards, so the
    // node at stale now stands for a link that no longer exists.
    for (const auto& a : Items(all.Get()))
        Check(a->Delete());
    // The first deletion set the flag, so it is cleared to show that the second one, which deletes
    // nothing, does not set it again.
    flag_.modified = false;
    ui_.ClearCalls();
    ui_.AnswerMessageBox(win::IDYES);
    Pick(stale, u"mnuDocumentTypeAssociationDelete");
    // The menu asks before it looks for the link, so the question comes first even though there is
    // nothing left to delete; the second box tells the user so.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Do you confirm?", "The association was not deleted"}));
    EXPECT_FALSE(flag_.modified);
}

TEST_F(MenusTest, DissociationsAndTheBehaviourDeletionFindTheirObject) {
    LoadMenus();
    // The property State appears under two types, with Size for Valve and Kind for Station, so the
    // menu has to find the association of the clicked node and not just one with the same property
    // name.
    Pick(u"Workspace/Graphic Types/Station/Graphic Types/Valve/Properties/State - (Size)",
         u"mnuGraphicTypeAssociatedPropertyDissociate");
    Pick(u"Workspace/Graphic Types/Station/User Data/Id - (Name)",
         u"mnuGraphicTypeAssociatedUserDataDissociate");
    // No answer was scripted, because dissociating asks nothing, unlike the deletions.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(
        NodeAt(u"Workspace/Graphic Types/Station/Graphic Types/Valve/Properties/State - (Size)"),
        0);
    EXPECT_EQ(NodeAt(u"Workspace/Graphic Types/Station/User Data/Id - (Name)"), 0);
    EXPECT_TRUE(flag_.modified);

    const std::u16string behaviour =
        u"Workspace/Behaviors/Graphic Types Behaviors/LeftClick-Station";
    ASSERT_NE(NodeAt(behaviour), 0);
    // Deleting the behaviour does ask, so Yes is scripted before the pick.
    ui_.AnswerMessageBox(win::IDYES);
    Pick(behaviour, u"mnuBehaviorDelete");
    EXPECT_EQ(NodeAt(behaviour), 0);
}

TEST_F(MenusTest, DialogItemsHandTheirObjectToTheOpener) {
    LoadMenus();
    struct Case {
        const char16_t* node;
        const char16_t* item;
        std::string request;
    };
    // The same request can come from a type or from one of its folders: Create Attribute on
    // Network and Create on its Attributes folder both hand over document:Network. Items that
    // create at the top level have no object, shown as "none"; the legend behaviour folder passes
    // a caption as text instead.
    const Case cases[] = {
        {u"Workspace", u"mnuWorkspaceSaveAs", Request(Dialog::SaveAs, "none")},
        {u"Workspace/Document Types", u"mnuDocumentTypesCreate",
         Request(Dialog::CreateDocumentType, "none")},
        {u"Workspace/Document Types/Network", u"mnuDocumentTypeCreateAttribute",
         Request(Dialog::CreateAttribute, "document:Network")},
        {u"Workspace/Document Types/Network/Attributes", u"mnuDocumentTypeAttributesCreate",
         Request(Dialog::CreateAttribute, "document:Network")},
        {u"Workspace/Document Types/Network/Associations", u"mnuDocumentTypeAssociationsCreate",
         Request(Dialog::CreateAssociation, "document:Network")},
        {u"Workspace/Document Types/Network", u"mnuDocumentTypeCopy",
         Request(Dialog::CopyDocumentType, "document:Network")},
        {u"Workspace/Graphic Types", u"mnuGraphicTypesCreate",
         Request(Dialog::CreateGraphicType, "none")},
        {u"Workspace/Graphic Types/Station", u"mnuGraphicTypeCreateProperty",
         Request(Dialog::CreateProperty, "graphic:Station")},
        {u"Workspace/Graphic Types/Main", u"mnuNotGroupGraphicTypeAssociateProperty",
         Request(Dialog::AssociateProperty, "graphic:Main")},
        {u"Workspace/Graphic Types/Station/Properties/State - (Kind)",
         u"mnuGraphicTypePropertyCopy", Request(Dialog::CopyProperty, "property:State")},
        {u"Workspace/Graphic Types/Station", u"mnuGraphicTypeCopy",
         Request(Dialog::CopyGraphicType, "graphic:Station")},
        {u"Workspace/Behaviors/Document Types Behaviors/OnLoadDocument", u"mnuBehaviorCopy",
         Request(Dialog::CopyBehavior, "behavior:OnLoadDocument//1")},
        {u"Workspace/Behaviors/Legend Behaviors/Property Filter Behaviors", u"mnuBehaviorsCreate",
         Request(Dialog::CreateBehavior, "none", "LegendPropertyFilter")},
        {u"Workspace/Environment/Flag Models", u"mnuFlagModelsCreate",
         Request(Dialog::CreateFlagModel, "none")},
        {u"Workspace/Data Sources", u"mnuDataSourcesCreate", Request(Dialog::DataSource, "none")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.item));
        opener_.log.clear();
        Pick(c.node, c.item);
        // The log is cleared for each row, so this also proves that one pick opens one dialog.
        EXPECT_EQ(opener_.log, (std::vector<std::string>{c.request}));
    }
    EXPECT_TRUE(Boxes().empty());
    // Asking for a dialog changes nothing in the model, so the menus leave the flag clear; the
    // opener here only records.
    EXPECT_FALSE(flag_.modified);
    // Two folder keys share the caption LegendGroup, and a key that is not known gives an empty
    // caption rather than an error.
    EXPECT_EQ(menus::MetaTypeCaptionOfFolder(u"LegBvrs"), u"LegendGroup");
    EXPECT_EQ(menus::MetaTypeCaptionOfFolder(u"GrpBvrs"), u"LegendGroup");
    EXPECT_EQ(menus::MetaTypeCaptionOfFolder(u"Other"), u"");
}

TEST_F(MenusTest, ItemsThatEndWithARebuildShowWhatTheDialogMade) {
    LoadMenus();
    // The dialog associates a user data but selects nothing; the tree shows it all the same.
    opener_.during = [this] {
        UserData(Need(com::Ptr<cvo::ICvGraphicType>([this] {
                     com::Ptr<cvo::ICvGraphicType> t;
                     workspace_->GetGraphicType(u"Station", t.Put());
                     return t;
                 }())),
                 u"Code", u"Name");
    };
    Pick(u"Workspace/Graphic Types/Station/User Data",
         u"mnuGraphicTypeAssociatedUserDatasAssociate");
    // The label pairs the user data with its attribute in brackets, so the pair Code and Name
    // gives "Code - (Name)".
    EXPECT_NE(NodeAt(u"Workspace/Graphic Types/Station/User Data/Code - (Name)"), 0);
}

TEST_F(MenusTest, SaveClearsTheModifiedMarkWithoutRebuilding) {
    LoadMenus();
    // Set by hand so that the check below shows a change; a freshly loaded workspace might already
    // be unmarked.
    flag_.modified = true;
    Pick(u"Workspace", u"mnuWorkspaceSave");
    EXPECT_FALSE(flag_.modified);
    // A save that works is silent, so a box here would point to a failure.
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace vesk::designer::tree::testing
