#include "page_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

class BehaviourPageTest : public testing::PageTest {};

// The General rows show the stored behaviour, application events without their prefix; edits
// go to the behaviour and the tree is refreshed with its key.
TEST_F(BehaviourPageTest, GeneralRowsShowAndWriteTheBehaviour) {
    Show(u"CVGCommandRotate", u"90", u"LeftClick", 0, u"Feeder");
    EXPECT_EQ(Tabs(), "General,Command");
    EXPECT_EQ(Grid(), "EventName=LeftClick|MetaType=Graphic|Object Type Name=Feeder|"
                      "Command=CVGCommandRotate");
    Click(u"EventName");
    EXPECT_EQ(List(), "LeftClick,RightClick,LeftDblClick,RightDblClick");
    Click(u"Command");
    EXPECT_EQ(m().cmbList.ListCount(), 34);

    GraphicType(u"Feeder");
    Edit(u"Object Type Name", u"");
    EXPECT_EQ(testing::A(host.refreshes.back()), "LeftClick++0");
    Edit(u"Object Type Name", u"Feeder");
    EXPECT_EQ(testing::A(host.refreshes.back()), "LeftClick-Feeder++0");
    Edit(u"EventName", u"RightClick");
    EXPECT_EQ(testing::A(host.refreshes.back()), "RightClick-Feeder++0");
    EXPECT_EQ(Messages(), "");

    auto load = Show(u"", u"", u"CVGOnLoadDocument", 1);
    EXPECT_EQ(Grid(), "EventName=OnLoadDocument|MetaType=Document|Object Type Name=|Command=");
    Click(u"EventName");
    EXPECT_EQ(List(), "OnLoadDocument");
    const std::size_t refreshes = host.refreshes.size();
    Edit(u"EventName", u"OnLoadDocument");
    EXPECT_EQ(host.refreshes.size(), refreshes) << testing::A(host.refreshes.back());
    // Without a command the Command tab stays empty and hidden.
    Tab(u"Command");
    EXPECT_FALSE(m().grid.Visible());
}

TEST_F(BehaviourPageTest, ADuplicateBehaviourIsRefusedAndNothingChanges) {
    Behavior(u"RightClick", 0, u"Feeder");
    Show(u"CVGCommandFitAll", u"", u"LeftClick", 0, u"Feeder");
    Edit(u"EventName", u"RightClick");
    EXPECT_EQ(Messages(), "This behavior already exists;");
    EXPECT_EQ(Grid(), "EventName=LeftClick|MetaType=Graphic|Object Type Name=Feeder|"
                      "Command=CVGCommandFitAll");
    std::u16string event;
    shown_->GetEventName(&event);
    EXPECT_EQ(testing::A(event), "LeftClick");
}

// Choosing another command makes a new one with no parameter and closes the nested tabs;
// choosing the same one keeps it.
TEST_F(BehaviourPageTest, ChoosingTheCommandReplacesItAndItsTabs) {
    Show(u"CVGCommandContainer", u"CVGCommandRotate#90");
    Tab(u"Command");
    Click(u"Command1");
    EXPECT_EQ(Tabs(), "General,Command,CurrentCommand");
    Tab(u"General");
    Edit(u"Command", u"CVGCommandContainer");
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandRotate#90.000000");
    Edit(u"Command", u"CVGCommandTileWindows");
    // A new command has no parameter; the object model keeps its default.
    EXPECT_EQ(Stored(), "CVGCommandTileWindows#cvTileHorizontally");
    EXPECT_EQ(Tabs(), "General,Command");
}

// Edits on the Command tab through the editors each row gets, each stored at once.
TEST_F(BehaviourPageTest, CommandTabEditsStoreTheComposedText) {
    const struct {
        const char16_t* name;
        const char16_t* stored;
        const char16_t* label;
        const char16_t* value;
        const char* list; // the editor's entries, "" for a text box
        const char* after;
    } cases[] = {
        {u"CVGCommandRotate", u"90", u"Angle", u"45", "", "CVGCommandRotate#45.000000"},
        {u"CVGCommandSymmetry", u"", u"Type", u"SymmetryVertical",
         "SymmetryHorizontal,SymmetryVertical,SymmetryCentered,NoSymmetry",
         "CVGCommandSymmetry#cvSymmetryVertical"},
        {u"CVGCommandInitialPosition", u"cvDB#cvCenter", u"ModeNotSet", u"Nothing",
         "DB,Center,Nothing", "CVGCommandInitialPosition#cvDB#cvNothing"},
        {u"CVGCommandSetPropertyState", u"Width#cvEnabled#cvDisplayFilterName", u"Status",
         u"Disabled", "Enabled,Disabled,",
         "CVGCommandSetPropertyState#Width#cvDisabled#cvDisplayFilterName"},
        {u"CVGCommandDelegate", u"cvMetaTypeGraphic#Pole#RightClick", u"EventName",
         u"OnLoadDocument", "", "CVGCommandDelegate#cvMetaTypeGraphic#Pole#OnLoadDocument"},
        {u"CVGCommandUser", u"lib#run[x]", u"DLLEntry", u"go", "", "CVGCommandUser#lib#go#x"},
        {u"CVGCommandPopupMenu", u"Fit#CVGCommandFitAll", u"Item1", u"Fit all", "",
         "CVGCommandPopupMenu#Fit all#CVGCommandFitAll"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::A(c.name));
        Show(c.name, c.stored, u"LeftClick", 0, u"T" + std::u16string(1, u'a' + n++));
        Tab(u"Command");
        Click(c.label);
        if (m().EdtControl() == panel::Editor::CmbList) {
            EXPECT_EQ(List(), c.list);
        }
        Edit(c.label, c.value);
        EXPECT_EQ(Messages(), "");
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(testing::A(m().grid.TextMatrix(RowOf(c.label), 1)), testing::A(c.value));
    }
}

// Values that would split the text, a library with a path and a procedure set the workspace
// does not know are refused with a message; cell and text stay.
TEST_F(BehaviourPageTest, UnsafeOrSplittingValuesAreRefused) {
    const struct {
        const char16_t* name;
        const char16_t* stored;
        const char16_t* label;
        const char16_t* value;
        const char* message;
    } cases[] = {
        {u"CVGCommandRotate", u"90.000000", u"Angle", u"4#5",
         "A value cannot hold \"#\": it separates the parts of the command's text.;"},
        {u"CVGCommandUser", u"lib#run", u"Argument1", u"a,b",
         "A value cannot hold \",\": it separates the parts of the command's text.;"},
        {u"CVGCommandUser", u"lib#run", u"DLLName", u"/tmp/evil.so",
         "The library must be a plain file name: user libraries are loaded only from the "
         "session's plug-in folders.;"},
        {u"CVGCommandExecuteProcedure", u"Run", u"ProcedureSet", u"Evil.Component",
         "Unknown procedure set: Evil.Component. Choose one of the workspace's procedure sets.;"},
        {u"CVGCommandExecuteProcedure", u"Run", u"ProcedureSet", u"Nowhere",
         "Unknown procedure set: Nowhere. Choose one of the workspace's procedure sets.;"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::A(c.value));
        Show(c.name, c.stored, u"LeftClick", 0, u"T" + std::u16string(1, u'a' + n++));
        Tab(u"Command");
        if (RowOf(c.label) < 0) page->ClickOnAdd();
        const std::string before = Grid();
        Edit(c.label, c.value);
        EXPECT_EQ(Messages(), c.message);
        EXPECT_EQ(Grid(), before);
        EXPECT_EQ(Stored(), testing::A(c.name) + "#" + testing::A(c.stored));
    }
}

// A row whose value its list does not offer (a View command in a Graphic behaviour's
// container, a type the workspace does not hold) keeps it: opening the row and leaving it
// changes nothing.
TEST_F(BehaviourPageTest, OpeningARowAndLeavingItChangesNothing) {
    Show(u"CVGCommandContainer", u"CVGCommandFitAll&&CVGCommandSelectObject", u"LeftClick", 0,
         u"Nowhere");
    const std::string stored = Stored();
    Tab(u"Command");
    Click(u"Command1");
    EXPECT_EQ(testing::A(m().cmbList.Text()), "CVGCommandFitAll");
    m().cmbList.UserLeave();
    Click(u"Command2");
    EXPECT_EQ(Stored(), stored);
    Tab(u"General");
    Click(u"Object Type Name");
    m().cmbList.UserLeave();
    Click(u"EventName");
    std::u16string type;
    shown_->GetTypeName(&type);
    EXPECT_EQ(testing::A(type), "Nowhere");
    EXPECT_EQ(Messages(), "");
}

// Enter a container's row, open its nested command, edit it one and two levels down: the
// tabs follow, one Display is swallowed when a row closes them, and the whole text keeps the
// items around the edited one.
TEST_F(BehaviourPageTest, NestedTabsScenario) {
    Show(u"CVGCommandContainer",
         u"CVGCommandRotate#90&&CVGCommandOnAllViews#CVGCommandRotate#45&&CVGCommandFitAll");
    Tab(u"Command");
    EXPECT_EQ(Grid(), "Name=CVGCommandContainer|Command1=CVGCommandRotate|"
                      "Command2=CVGCommandOnAllViews|Command3=CVGCommandFitAll");
    EXPECT_EQ(testing::A(host.add.Caption()), "Add Command");
    Click(u"Command2");
    EXPECT_TRUE(m().btnExt.Visible());
    EXPECT_EQ(Tabs(), "General,Command,CurrentCommand");
    // The items of a container hold no list.
    EXPECT_EQ(List().find("CVGCommandContainer"), std::string::npos);
    page->clickOnExtBtn(RowOf(u"Command2"));
    EXPECT_EQ(testing::A(m().tabStrip.SelectedKey()), "CurrentCommand");
    EXPECT_EQ(Grid(), "CurrentCommandName=CVGCommandOnAllViews|Command Name=CVGCommandRotate");
    Click(u"Command Name");
    EXPECT_EQ(List().find("CVGCommandOnAllViews"), std::string::npos);
    EXPECT_EQ(Tabs(), "General,Command,CurrentCommand,CurrentCommand2");
    page->clickOnExtBtn(RowOf(u"Command Name"));
    EXPECT_EQ(Grid(), "CurrentCommandName2=CVGCommandRotate|Parameter=45.000000");
    Edit(u"Parameter", u"30");
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandRotate#90.000000&&CVGCommandOnAllViews#"
                        "CVGCommandRotate#30.000000&&CVGCommandFitAll");

    // Tab 3 again: the nested command now names another command, which closes tab 4.
    Tab(u"CurrentCommand");
    Edit(u"Command Name", u"CVGCommandSelectObject");
    EXPECT_EQ(Tabs(), "General,Command,CurrentCommand");
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandRotate#90.000000&&CVGCommandOnAllViews#"
                        "CVGCommandSelectObject&&CVGCommandFitAll");

    // On the Command tab a row without rows of its own closes tab 3 without redrawing the grid.
    Tab(u"Command");
    m().grid.SetTextMatrix(0, 1, u"marker");
    Click(u"Command3");
    EXPECT_FALSE(m().btnExt.Visible());
    EXPECT_EQ(Tabs(), "General,Command");
    EXPECT_EQ(testing::A(m().grid.TextMatrix(0, 1)), "marker");
    // The next display is a real one.
    Tab(u"Command");
    EXPECT_EQ(testing::A(m().grid.TextMatrix(0, 1)), "CVGCommandContainer");
}

// An all-views behaviour loads its command's stored parameter and writes every edit back.
TEST_F(BehaviourPageTest, AllViewsBehaviourEditsItsNestedContainer) {
    Show(u"CVGCommandOnAllViews", u"CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#45");
    Tab(u"Command");
    EXPECT_EQ(Grid(), "Name=CVGCommandOnAllViews|Command Name=CVGCommandContainer");
    Click(u"Command Name");
    EXPECT_NE(List().find("CVGCommandContainer"), std::string::npos);
    EXPECT_EQ(List().find("CVGCommandOnAllViews"), std::string::npos);
    page->clickOnExtBtn(RowOf(u"Command Name"));
    EXPECT_EQ(Grid(), "Command Name=CVGCommandContainer|Command1=CVGCommandFitAll|"
                      "Command2=CVGCommandRotate");
    Click(u"Command2");
    page->clickOnExtBtn(RowOf(u"Command2"));
    EXPECT_EQ(Grid(), "CurrentCommandName2=CVGCommandRotate|Parameter=45.000000");
    Edit(u"Parameter", u"60");
    EXPECT_EQ(
        Stored(),
        "CVGCommandOnAllViews#CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#60.000000");
    // Delete on tab 3 takes the item out of the nested container only.
    Tab(u"CurrentCommand");
    m().grid.SetRow(RowOf(u"Command1"));
    page->ClickOnDelete();
    EXPECT_EQ(Stored(), "CVGCommandOnAllViews#CVGCommandContainer#CVGCommandRotate#60.000000");
    EXPECT_EQ(Grid(), "Command Name=CVGCommandContainer|Command1=CVGCommandRotate");
}

} // namespace
} // namespace vesk::designer::behaviour
