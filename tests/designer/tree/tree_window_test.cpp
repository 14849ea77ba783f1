/*
 * Drives the tree window over a real session and checks what a user would notice: the current
 * node, page, help context, header, buttons, message boxes, stored placement and saved files.
 * Tests find nodes by their slash-separated labels, act on the window, and read the log in which
 * the pages record each request made of them. Message boxes are answered and counted through ui_,
 * and flag_ is the modified mark shared with the window. Changes made directly in the object model
 * reach the tree only when it is refreshed, which several tests use to create a stale tree on
 * purpose.
 */
#include "designer/tree/model/vocabulary.h"
#include "platform/win/settings.h"
#include "window_fixture.h"

#include <fstream>
#include <iterator>

namespace vesk::designer::tree::testing {
namespace {

TEST_F(WindowTest, LoadShowsTheTreeWithNoPageAndTheWorkspaceHelp) {
    Load();
    EXPECT_EQ(window_->CurrentNode(), 0);
    EXPECT_EQ(window_->CurrentPage(), Page::None);
    // The same help context that a click on the workspace root gives, although no node is current
    // yet.
    EXPECT_EQ(window_->HelpContext(), 1270);
    EXPECT_FALSE(window_->PanelHeader().imageVisible);
    EXPECT_FALSE(window_->PanelHeader().labelVisible);
    // These four act on a page, so they stay hidden while there is none. Save and Close belong to
    // the window itself and are there from the start.
    for (forms::Button* b :
         {window_->BtnAdd(), window_->BtnDelete(), window_->BtnEdit(), window_->BtnAddFlag()})
        EXPECT_FALSE(b->Visible());
    EXPECT_TRUE(window_->BtnSave().Visible());
    EXPECT_TRUE(window_->BtnClose().Visible());
    EXPECT_NE(NodeAt(u"Workspace/Graphic Types/Station"), 0);
    EXPECT_TRUE(pages_.log.empty());
}

TEST_F(WindowTest, PlacementComesFromTheSettingsAndUnreadableValuesGiveDefaults) {
    Open();
    // A null entry means the value is not stored at all, as opposed to an empty string, which is
    // stored but cannot be read as a number.
    const struct {
        const char16_t* left;
        const char16_t* top;
        const char16_t* width;
        const char16_t* height;
        WindowPlacement expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {1000, 600, 10400, 8640}},
        {u"2000", u"700.5", u"9000", u"7000", {2000, 700.5, 9000, 7000}},
        {u"abc", u"", u"12x", u" 8000 ", {1000, 600, 10400, 8000}},
    };
    // Each value falls back by itself. In the last row "abc", "" and "12x" give the defaults 1000,
    // 600 and 10400, while " 8000 " is accepted with its blanks and gives 8000.
    for (const auto& c : cases) {
        // Clears what the previous row stored; otherwise a null entry would pick up the old value.
        win::DeleteSetting(kAppTitle, kSettingsSection);
        const std::pair<std::u16string_view, const char16_t*> values[] = {
            {u"CvTreeLeft", c.left},
            {u"CvTreeTop", c.top},
            {u"CvTreeWidth", c.width},
            {u"CvTreeHeight", c.height}};
        for (const auto& [key, value] : values)
            if (value != nullptr) win::SaveSetting(kAppTitle, kSettingsSection, key, value);
        // Placement is read during Load, so every row needs a new window.
        TreeWindow window(workspace_, pages_, flag_);
        window.Load();
        EXPECT_EQ(window.placement.left, c.expected.left);
        EXPECT_EQ(window.placement.top, c.expected.top);
        EXPECT_EQ(window.placement.width, c.expected.width);
        EXPECT_EQ(window.placement.height, c.expected.height);
    }
    // Unloading saves the place, except for a minimised window.
    TreeWindow window(workspace_, pages_, flag_);
    window.Load();
    window.placement = {1234, 567, 8901, 6543};
    window.Unload(true);
    // The "abc" is still the one stored by the last row of the table, which proves that the
    // minimised unload wrote nothing. Changing that row means changing this line.
    EXPECT_EQ(win::GetSetting(kAppTitle, kSettingsSection, u"CvTreeLeft"), u"abc");
    window.Unload(false);
    EXPECT_EQ(ReadPlacement().left, 1234);
    EXPECT_EQ(ReadPlacement().height, 6543);
}

// A click on each kind of node: the page, its objects in their order, the help context, the
// header's picture and title.
TEST_F(WindowTest, EachKindOfNodeShowsItsPage) {
    Load();
    // The rows run in order on one window and cannot be shuffled freely: Valve expects help 1218
    // only because the associated property clicked just before it left that number behind.
    const struct {
        std::u16string_view path;
        const char* init;
        int help;
        int picture;
        const char* title;
    } cases[] = {
        {u"Workspace", "Init InfoWorkspace workspace", 1270, 36, "plant"},
        {u"Workspace/Document Types/Network", "Init InfoDocumentType document:Network", 1257, 5,
         "Network"},
        {u"Workspace/Document Types/Network/Associations/Station",
         "Init InfoGraphicType graphic:Station", 1342, 8, "Station"},
        {u"Workspace/Document Types/Network/Attributes/Title", "Init InfoAttribute attribute:Title",
         1345, 19, "Title"},
        {u"Workspace/Graphic Types/Station", "Init InfoGraphicType graphic:Station", 1228, 8,
         "Station"},
        {u"Workspace/Graphic Types/Main", "Init InfoGraphicType graphic:Main", 1226, 10, "Main"},
        {u"Workspace/Graphic Types/Frame", "Init InfoGraphicType graphic:Frame", 1230, 16, "Frame"},
        {u"Workspace/Graphic Types/Station/Attributes/Where", "Init InfoAttribute attribute:Where",
         1252, 22, "Where"},
        {u"Workspace/Graphic Types/Station/Properties/State - (Kind)",
         "Init InfoProperty property:State", 1222, 25, "State"},
        {u"Workspace/Graphic Types/Station/Properties/Load", "Init InfoProperty property:Load",
         1223, 26, "Load"},
        {u"Workspace/Graphic Types/Station/Graphic Types/Valve/Properties/State - (Size)",
         "Init InfoAssociatedProperty property:State graphic:Valve", 1218, 25, "State"},
        // A node-on-link type has no help of its own: the one shown before stays.
        {u"Workspace/Graphic Types/Station/Graphic Types/Valve",
         "Init InfoGraphicType graphic:Valve", 1218, 7, "Valve"},
        {u"Workspace/Graphic Types/Station/User Data/Id - (Name)",
         "Init InfoAssociatedUserData graphic:Station userdata:Id", 1211, 35, "Id"},
        {u"Workspace/Behaviors/Graphic Types Behaviors/LeftClick-Station",
         "Init InfoBehavior behavior:LeftClick/Station/0", 1319, 34, "LeftClick-Station"},
        {u"Workspace/Behaviors/View Types Behaviors/Key0/25/0", "", 0, 0, ""},
        {u"Workspace/Behaviors/Legend Behaviors/Property Filter Behaviors/LeftDblClick",
         "Init InfoBehavior behavior:LeftDblClick//5", 1329, 34, "LeftDblClick"},
        {u"Workspace/Environment/Flag Models/Alarm", "Init InfoFlagModel flag:Alarm", 1207, 32,
         "Alarm"},
        {u"Workspace/Environment/Pattern Models/Arrow", "Init InfoPatternModel pattern:Arrow", 1204,
         33, "Arrow"},
        {u"Workspace/Environment/Pattern Models/Tag", "Init InfoPatternModel pattern:Tag", 1204, 37,
         "Tag"},
    };
    for (const auto& c : cases) {
        const int node = NodeAt(c.path);
        if (c.init[0] == '\0') continue; // a path with "/" in a node's text
        ASSERT_NE(node, 0) << Utf8(c.path);
        // With the log emptied, the last entry can only come from this click.
        pages_.log.clear();
        window_->NodeClick(node);
        EXPECT_EQ(pages_.Last(), c.init) << Utf8(c.path);
        EXPECT_EQ(window_->HelpContext(), c.help) << Utf8(c.path);
        EXPECT_EQ(window_->PanelHeader().picture, c.picture) << Utf8(c.path);
        EXPECT_EQ(Utf8(window_->PanelHeader().title), c.title) << Utf8(c.path);
        EXPECT_TRUE(window_->PanelHeader().imageVisible);
        // The click also moves the tree's own selection, not just the window's current node.
        EXPECT_EQ(Nodes().Selected(), node);
    }
    // The view behaviour's label holds "/": found by the tree's own look-up.
    pages_.log.clear();
    window_->NodeClick(Model().GetBehaviorNode(u"Key0/25/0", 3));
    // The record joins event, type name and meta type with "/". This behaviour has no type name,
    // hence the two slashes before the 3.
    EXPECT_EQ(pages_.Last(), "Init InfoBehavior behavior:Key0/25/0//3");
    EXPECT_EQ(window_->HelpContext(), 1321);
}

TEST_F(WindowTest, AFolderOnlySetsItsHelpAndKeepsThePage) {
    Load();
    // Shows a page first, so that there is something for the folder click to leave in place.
    window_->NodeClick(NodeAt(u"Workspace/Environment/Flag Models/Alarm"));
    pages_.log.clear();
    window_->NodeClick(NodeAt(u"Workspace/Environment/Flag Models"));
    EXPECT_EQ(window_->HelpContext(), 1208);
    EXPECT_TRUE(pages_.log.empty());
    // The page remains the current one although its header is hidden: header and page are separate
    // states.
    EXPECT_EQ(window_->CurrentPage(), Page::FlagModel);
    EXPECT_FALSE(window_->PanelHeader().imageVisible);
    EXPECT_FALSE(window_->PanelHeader().labelVisible);
}

TEST_F(WindowTest, AnObjectDeletedBehindTheTreeClearsThePanelWithoutABox) {
    Load();
    // The node number is taken while the type still exists. Deleting the type through the object
    // model leaves this node in the tree, pointing at nothing.
    const int main = NodeAt(u"Workspace/Graphic Types/Main");
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(u"Main", type.Put()));
    Check(type->Delete(0));
    pages_.log.clear();
    window_->NodeClick(main);
    EXPECT_TRUE(pages_.log.empty());
    EXPECT_EQ(window_->CurrentPage(), Page::None);
    EXPECT_FALSE(window_->PanelHeader().imageVisible);
    // The failed look-up is silent: the panel is emptied and the user is not interrupted by a
    // message.
    EXPECT_TRUE(ui_.Calls().empty());
    Model().RefreshTree();
    // The old number must not come to denote another node after the refresh, or a caller still
    // holding it would act on the wrong object.
    EXPECT_FALSE(Nodes().Exists(main));
    EXPECT_EQ(NodeAt(u"Workspace/Graphic Types/Main"), 0);
    window_->RefreshInformation(); // the current node went: nothing to show
    EXPECT_EQ(window_->CurrentNode(), 0);
}

TEST_F(WindowTest, EditOperationsExpandSelectAndShowOrDoNothing) {
    Load();
    com::Ptr<cvo::ICvGraphicType> station;
    Check(workspace_->GetGraphicType(u"Station", station.Put()));
    com::Ptr<cvo::ICvDocumentType> network;
    Check(workspace_->GetDocumentType(u"Network", network.Put()));

    window_->EditProperty(station.Get(), u"State");
    EXPECT_EQ(window_->CurrentNode(), 0) << "the label lacks the attribute the tree shows";
    EXPECT_TRUE(pages_.log.empty());

    // The Edit calls match the full label as the tree shows it, including the associated attribute
    // in brackets.
    window_->EditProperty(station.Get(), u"State - (Kind)");
    EXPECT_EQ(pages_.Last(), "Init InfoProperty property:State");
    // Owners of both sorts are tried, a document type here and a graphic type below, as their
    // attributes live in different branches.
    window_->EditAttribute(network.Get(), u"Title");
    EXPECT_EQ(pages_.Last(), "Init InfoAttribute attribute:Title");
    EXPECT_EQ(Nodes().Selected(), NodeAt(u"Workspace/Document Types/Network/Attributes/Title"));
    window_->EditAttribute(station.Get(), u"Name");
    EXPECT_EQ(Nodes().Selected(), NodeAt(u"Workspace/Graphic Types/Station/Attributes/Name"));
    // Station is associated with Network as well as District, so the second argument decides which
    // of the two association nodes is meant.
    window_->EditGraphicTypeFromAssociation(u"Station", u"District");
    const int association =
        NodeAt(u"Workspace/Document Types/Network/Document Types/District/Associations/Station");
    EXPECT_EQ(Nodes().Selected(), association);
    // Folders above the target are opened too, so the selected node is in view.
    EXPECT_TRUE(Nodes().Expanded(NodeAt(u"Workspace/Document Types/Network/Document Types")));
    window_->EditGraphicType(u"Station");
    const int stationNode = NodeAt(u"Workspace/Graphic Types/Station");
    EXPECT_EQ(Nodes().Selected(), stationNode);
    EXPECT_TRUE(Nodes().Expanded(stationNode));
    window_->EditUserData(station.Get(), u"Id - (Name)");
    EXPECT_EQ(pages_.Last(), "Init InfoAssociatedUserData graphic:Station userdata:Id");
    window_->EditBehavior(u"OnLoadDocument", 1);
    EXPECT_EQ(pages_.Last(), "Init InfoBehavior behavior:OnLoadDocument//1");
    window_->EditFlagModel(u"Alarm");
    window_->EditPatternModel(u"Tag");
    EXPECT_EQ(pages_.Last(), "Init InfoPatternModel pattern:Tag");

    // Baseline for the five misses that follow: a meta type the event does not have, a name
    // differing only in case, and three names that were not created. Neither the log nor the
    // selection may move.
    const std::size_t shown = pages_.log.size();
    const int selected = Nodes().Selected();
    window_->EditBehavior(u"OnLoadDocument", 7);
    window_->EditDocumentType(u"network");
    window_->EditDataSource(u"Nothing");
    window_->EditUserAttributeSet(u"Nothing");
    window_->EditUserProcedureSet(u"Nothing");
    EXPECT_EQ(pages_.log.size(), shown);
    EXPECT_EQ(Nodes().Selected(), selected);
}

TEST_F(WindowTest, RightClickSelectsShowsAndNamesTheMenu) {
    Load();
    // Node 0 means the click hit no node: there is no menu and the current node is left alone.
    EXPECT_EQ(window_->RightClick(0), u"");
    EXPECT_EQ(window_->CurrentNode(), 0);
    // A node without a menu still becomes current and sets its help, so the empty result says
    // nothing about whether the click had an effect.
    EXPECT_EQ(window_->RightClick(NodeAt(u"Workspace/Environment")), u"");
    EXPECT_EQ(window_->CurrentNode(), NodeAt(u"Workspace/Environment"));
    EXPECT_EQ(window_->HelpContext(), 1333);
    // The menu depends on whether the type is a group: Station was built as one, Main was not.
    EXPECT_EQ(window_->RightClick(NodeAt(u"Workspace/Graphic Types/Station")), u"mnuGraphicType");
    EXPECT_EQ(pages_.Last(), "Init InfoGraphicType graphic:Station");
    EXPECT_EQ(window_->RightClick(NodeAt(u"Workspace/Graphic Types/Main")),
              u"mnuNotGroupGraphicType");
    EXPECT_EQ(window_->RightClick(NodeAt(u"Workspace/Graphic Types/Station/Graphic Types")),
              u"mnuGraphicTypes");
}

// A page renames its object and asks the container to refresh with the new name.
TEST_F(WindowTest, RefreshWithANewNameSelectsTheRenamedNode) {
    Load();
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Main"));
    com::Ptr<cvo::ICvGraphicType> main;
    Check(workspace_->GetGraphicType(u"Main", main.Put()));
    // The rename happens in the object model only. The tree still says Main until Refresh is given
    // the new name to look for.
    Check(main->PutName(u"Pipe"));
    // Has to be a variable, since Refresh may rewrite the key it is given, as the behaviour rows
    // below show.
    std::u16string key = u"Pipe";
    window_->Refresh(key);
    EXPECT_EQ(window_->CurrentNode(), NodeAt(u"Workspace/Graphic Types/Pipe"));
    EXPECT_EQ(Nodes().Selected(), window_->CurrentNode());
    EXPECT_EQ(window_->PanelHeader().title, u"Pipe");
    EXPECT_EQ(NodeAt(u"Workspace/Graphic Types/Main"), 0);

    // An attribute of a graphic type: its owner is looked up among the graphic types.
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Station/Attributes/Kind"));
    com::Ptr<cvo::ICvGraphicType> station;
    Check(workspace_->GetGraphicType(u"Station", station.Put()));
    com::Ptr<cvo::ICvAttribute> kind;
    Check(station->GetAttribute(u"Kind", kind.Put()));
    Check(kind->PutName(u"Sort"));
    key = u"Sort";
    window_->Refresh(key);
    EXPECT_EQ(window_->CurrentNode(), NodeAt(u"Workspace/Graphic Types/Station/Attributes/Sort"));

    // A behaviour page's key carries its meta type after "++"; an unknown digit means 0.
    const struct {
        std::u16string key;
        std::u16string shortened;
        // These numbers are looked up once, before the loop, so the test also relies on unchanged
        // behaviours keeping their nodes through each rebuild.
        int node;
    } behaviours[] = {
        {u"LeftClick-Station++0", u"LeftClick-Station",
         Model().GetBehaviorNode(u"LeftClick-Station", 0)},
        {u"LeftClick-Station++9", u"LeftClick-Station",
         Model().GetBehaviorNode(u"LeftClick-Station", 0)},
        {u"OnLoadDocument++1", u"OnLoadDocument", Model().GetBehaviorNode(u"OnLoadDocument", 1)},
        {u"OnLoadDocument++x", u"OnLoadDocument", 0},
    };
    for (const auto& b : behaviours) {
        // Every row starts again from a behaviour page, as the "++" form is the key of that kind
        // of page.
        window_->NodeClick(Model().GetBehaviorNode(u"LeftClick-Station", 0));
        key = b.key;
        window_->Refresh(key);
        // The caller gets its key back without the suffix. For "OnLoadDocument++x" the x counts as
        // meta type 0, where no such event exists, so the current node is 0 although the key and
        // the title are still set.
        EXPECT_EQ(key, b.shortened);
        EXPECT_EQ(window_->PanelHeader().title, b.shortened);
        EXPECT_EQ(window_->CurrentNode(), b.node) << Utf8(b.key);
    }

    // An empty key only rebuilds the tree.
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Station"));
    // The title is kept to show that a refresh without a name does not touch the header.
    const auto header = window_->PanelHeader().title;
    key.clear();
    window_->Refresh(key);
    EXPECT_EQ(window_->CurrentNode(), NodeAt(u"Workspace/Graphic Types/Station"));
    EXPECT_EQ(window_->PanelHeader().title, header);
}

TEST_F(WindowTest, PanelButtonsReachThePageAndDeleteAsksFirst) {
    Load();
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Station"));
    pages_.log.clear();
    window_->ClickAdd();
    window_->ClickEdit();
    window_->ClickAddFlag();
    // The first deletion is declined: the page must not hear of it and the model must stay
    // unmarked.
    ui_.AnswerMessageBox(win::IDNO);
    window_->ClickDelete();
    EXPECT_FALSE(flag_.modified);
    ui_.AnswerMessageBox(win::IDYES);
    window_->ClickDelete();
    EXPECT_TRUE(flag_.modified);
    // Two clicks on Delete but a single Delete entry, because only the confirmed one got through.
    EXPECT_EQ(pages_.log,
              (std::vector<std::string>{"Add InfoGraphicType", "Edit InfoGraphicType",
                                        "Flag InfoGraphicType", "Delete InfoGraphicType"}));
    // Both clicks asked, so the question is put every time and an earlier answer is not
    // remembered.
    ASSERT_EQ(ui_.Calls().size(), 2u);
    EXPECT_EQ(ui_.Calls()[0].text, u"Do you confirm?");
    EXPECT_EQ(ui_.Calls()[0].caption, u"CvDesigner2.2");
    // A page without the buttons gets nothing.
    window_->NodeClick(
        NodeAt(u"Workspace/Graphic Types/Station/Graphic Types/Valve/Properties/State - (Size)"));
    pages_.log.clear();
    window_->ClickAdd();
    EXPECT_TRUE(pages_.log.empty());
}

// Save lets a flag or pattern model page write its rows first, so they reach the file.
TEST_F(WindowTest, SaveWritesThePagesRowsThenTheWorkspaceThenClearsModified) {
    Load();
    window_->NodeClick(NodeAt(u"Workspace/Environment/Flag Models/Alarm"));
    // The hook adds a model at the moment the page is asked to save. Its name can reach the files
    // only if the page is asked before the workspace is written.
    pages_.onSave = [&] {
        com::Ptr<cvo::ICvFlagModel> made;
        Check(builder_->CreateFlagModel(u"FromThePage", made.Put()));
    };
    // Set by hand, so that the check after the save shows the window clearing it.
    flag_.modified = true;
    EXPECT_TRUE(window_->ClickSave());
    EXPECT_FALSE(flag_.modified);
    // All files of the folder are searched, so the test does not depend on which of them holds
    // flag models.
    EXPECT_NE(SavedText().find("FromThePage"), std::string::npos);
    // Other pages are not asked.
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Station"));
    pages_.log.clear();
    EXPECT_TRUE(window_->ClickSave());
    EXPECT_TRUE(pages_.log.empty());
}

// A save that fails says so once (the object model's own box, when it showed one, is the
// message), keeps the model marked and leaves the files as they were.
TEST_F(WindowTest, AFailedSaveSaysSoOnceAndKeepsModified) {
    Load();
    flag_.modified = true;
    // The session's files are read-only.
    const fs::path ini = dir_ / "plant.ini";
    // The raw bytes are kept, so that even a partial rewrite of the file would be noticed.
    const std::string before = [&] {
        std::ifstream in(ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Write permission is taken from all four files, so the save is refused whichever one it tries
    // first.
    for (const char* leaf : {"plant.ini", "plant.par", "plant.ctx", "plant.mdl"})
        fs::permissions(dir_ / leaf,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    EXPECT_FALSE(window_->ClickSave());
    EXPECT_TRUE(flag_.modified);
    // Exactly one box: the object model and the window could each report the failure, and the user
    // should see just one of the reports.
    ASSERT_EQ(ui_.Calls().size(), 1u);
    EXPECT_NE(ui_.Calls()[0].text.find(u"Session not saved"), std::u16string::npos);
    std::ifstream in(ini, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    // Makes the files writable again, because Windows does not delete read-only files and the
    // folder is removed next.
    for (const char* leaf : {"plant.ini", "plant.par", "plant.ctx", "plant.mdl"})
        fs::permissions(dir_ / leaf, fs::perms::owner_write, fs::perm_options::add);

    // The session's folder is gone: nothing can be written there; said once all the same.
    ui_.ClearCalls();
    // Leaves the session folder before deleting it, in the same order as the fixture's destructor.
    // That destructor later finds the folder already gone, which remove_all accepts.
    fs::current_path(cwd_);
    fs::remove_all(dir_);
    EXPECT_FALSE(window_->ClickSave());
    EXPECT_TRUE(flag_.modified);
    ASSERT_EQ(ui_.Calls().size(), 1u);
    // Only the presence of a text is checked, since the message may come from the object model and
    // its wording is not fixed here.
    EXPECT_FALSE(ui_.Calls()[0].text.empty());
}

TEST_F(WindowTest, CloseRefreshesAndHidesActivationTakesTheSelection) {
    Load();
    bool hidden = false;
    window_->hide = [&] { hidden = true; };
    // Created behind the tree's back, so its node can appear only through the refresh that closing
    // performs.
    GraphicType(u"Late", 2006);
    window_->ClickClose();
    EXPECT_TRUE(hidden);
    EXPECT_NE(NodeAt(u"Workspace/Graphic Types/Late"), 0);

    // Selecting in the tree directly bypasses NodeClick, so the window does not know of the new
    // selection until Activate reads it.
    Nodes().Select(NodeAt(u"Workspace/Graphic Types/Late"));
    pages_.log.clear();
    window_->Activate();
    EXPECT_EQ(window_->CurrentNode(), NodeAt(u"Workspace/Graphic Types/Late"));
    EXPECT_TRUE(pages_.log.empty()) << "only the workspace root is shown on activation";
    EXPECT_EQ(window_->Caption(), Path("plant.ini"));
    // Node 1 is the workspace root, the one selection for which activation does show a page.
    Nodes().Select(1);
    window_->Activate();
    EXPECT_EQ(pages_.Last(), "Init InfoWorkspace workspace");
}

} // namespace
} // namespace vesk::designer::tree::testing
