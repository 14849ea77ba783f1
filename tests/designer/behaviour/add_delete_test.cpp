#include "page_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

class AddDeleteTest : public testing::PageTest {
  protected:
    // A behaviour of its own per case: the workspace holds each binding once.
    void ShowCaseOn(std::u16string_view name, std::u16string_view stored) {
        Show(name, stored, u"LeftClick", 0, Type());
    }
    std::u16string Type() {
        const std::string number = std::to_string(cases_++);
        std::u16string type(1, u'T');
        type.append(number.begin(), number.end());
        return type;
    }
    int cases_ = 0;
};

// Add only adds labelled rows, numbered after the list's entries; the current row stays and
// the model is untouched until a row is saved.
TEST_F(AddDeleteTest, AddAppendsOrInsertsNumberedRows) {
    const struct {
        const char16_t* name;
        const char16_t* stored;
        int selected;
        int adds;
        const char* rows;
    } cases[] = {
        {u"CVGCommandContainer", u"CVGCommandFitAll&&CVGCommandRotate#90", 1, 2,
         "Name=CVGCommandContainer|Command1=CVGCommandFitAll|Command2=CVGCommandRotate|"
         "Command3=|Command4="},
        {u"CVGCommandExecuteProcedure", u"Tools::Run#a", 0, 1,
         "CurrentCommand=CVGCommandExecuteProcedure|ProcedureSet=Tools|Procedure Name=Run|"
         "Argument1=a|Argument2="},
        {u"CVGCommandUser", u"lib#run", 0, 1,
         "Name=CVGCommandUser|DLLName=lib|DLLEntry=run|Argument1="},
        // A menu grows only once its last item has a caption and a command.
        {u"CVGCommandPopupMenu", u"", 0, 1, "Name=CVGCommandPopupMenu|Item1=|Command1="},
        {u"CVGCommandPopupMenu", u"Fit#CVGCommandFitAll", 0, 1,
         "Name=CVGCommandPopupMenu|Item1=Fit|Command1=CVGCommandFitAll|Item2=|Command2="},
        // A property pair above the deactivate section from the activate one, at the end from
        // the deactivate one.
        {u"CVGCommandTogglePropertyState", u"W,P#cvEnabled#cvDisplayFilterName#C,N#cvDisabled#", 1,
         1,
         "Activate=|Status=Enabled|Label Display Mode=FilterName|GraphicType1=P|Property1=W|"
         "GraphicType2=|Property2=|Desactivate=|Status=Disabled|Label Display Mode=|"
         "GraphicType1=N|Property1=C"},
        {u"CVGCommandTogglePropertyState", u"W,P#cvEnabled#cvDisplayFilterName#C,N#cvDisabled#", 8,
         1,
         "Activate=|Status=Enabled|Label Display Mode=FilterName|GraphicType1=P|Property1=W|"
         "Desactivate=|Status=Disabled|Label Display Mode=|GraphicType1=N|Property1=C|"
         "GraphicType2=|Property2="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::A(c.stored) + " row " + std::to_string(c.selected));
        ShowCaseOn(c.name, c.stored);
        Tab(u"Command");
        const std::string stored = Stored();
        m().grid.SetRow(c.selected);
        for (int i = 0; i < c.adds; ++i)
            page->ClickOnAdd();
        EXPECT_EQ(Grid(), c.rows);
        EXPECT_EQ(m().grid.Row(), c.selected);
        EXPECT_EQ(Stored(), stored);
    }
    // Only the section rows are bold after an insertion.
    for (int r = 0; r < m().grid.Rows(); ++r) {
        const std::u16string& label = m().grid.TextMatrix(r, 0);
        EXPECT_EQ(m().grid.BoldAt(r, 0), label == u"Activate" || label == u"Desactivate") << r;
    }
}

// A row added and then filled is stored with the list; a new nested command gets the
// parameter its class needs.
TEST_F(AddDeleteTest, AnAddedRowIsStoredWhenFilled) {
    ShowCaseOn(u"CVGCommandContainer", u"CVGCommandFitAll");
    Tab(u"Command");
    page->ClickOnAdd();
    Edit(u"Command2", u"CVGCommandDelegate");
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandFitAll&&CVGCommandDelegate#"
                        "cvMetaTypeGraphic##");
    ShowCaseOn(u"CVGCommandExecuteProcedure", u"Run");
    Tab(u"Command");
    page->ClickOnAdd();
    Edit(u"Argument1", u"CVG_ObjectName");
    EXPECT_EQ(Stored(), "CVGCommandExecuteProcedure#Run#CVG_ObjectName");
}

// Delete writes the text without the selected entry at once.
TEST_F(AddDeleteTest, DeleteOnTheCommandTab) {
    const struct {
        const char16_t* name;
        const char16_t* stored;
        const char16_t* label;
        const char* after;
    } cases[] = {
        {u"CVGCommandContainer", u"CVGCommandFitAll&&CVGCommandRotate#90&&CVGCommandSelectObject",
         u"Command2", "CVGCommandContainer#CVGCommandFitAll&&CVGCommandSelectObject"},
        {u"CVGCommandContainer", u"CVGCommandFitAll", u"Command1", "CVGCommandContainer#"},
        {u"CVGCommandPopupMenu", u"T1#CVGCommandFitAll&&T2#CVGCommandRotate#90", u"Command1",
         "CVGCommandPopupMenu#T2#CVGCommandRotate#90.000000"},
        {u"CVGCommandPopupMenu", u"T1#CVGCommandFitAll&&T2#CVGCommandRotate#90", u"Item2",
         "CVGCommandPopupMenu#T1#CVGCommandFitAll"},
        {u"CVGCommandExecuteProcedure", u"S::P#a#b#c", u"Argument2",
         "CVGCommandExecuteProcedure#S::P#a#c"},
        // Arguments follow a "#" also without a procedure name.
        {u"CVGCommandExecuteProcedure", u"#a#b", u"Argument1", "CVGCommandExecuteProcedure##b"},
        {u"CVGCommandUser", u"L#E#a,b", u"Argument1", "CVGCommandUser#L#E#b"},
        {u"CVGCommandUser", u"L#E#a", u"Argument1", "CVGCommandUser#L#E"},
        // A property pair goes whole, from either of its rows.
        {u"CVGCommandTogglePropertyState", u"Width,Pole#Color,Node#cvEnabled#cvDisplayFilterName##",
         u"GraphicType1", "CVGCommandTogglePropertyState#Color,Node#cvEnabled#cvDisplayFilterName"},
        {u"CVGCommandTogglePropertyState", u"Width,Pole#cvEnabled#cvDisplayFilterName##",
         u"Property1", "CVGCommandTogglePropertyState#,#cvEnabled#cvDisplayFilterName"},
        // A row that names no entry deletes nothing.
        {u"CVGCommandUser", u"L#E#a", u"DLLName", "CVGCommandUser#L#E#a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::A(c.stored) + " " + testing::A(c.label));
        ShowCaseOn(c.name, c.stored);
        Tab(u"Command");
        m().grid.SetRow(RowOf(c.label));
        page->ClickOnDelete();
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(Messages(), "");
    }
}

// Delete one and two levels down replaces only the item it changes; the outer items stay.
TEST_F(AddDeleteTest, DeleteOnNestedTabsKeepsTheOuterItems) {
    ShowCaseOn(u"CVGCommandContainer",
               u"CVGCommandFitAll&&CVGCommandOnAllViews#CVGCommandExecuteProcedure#Run#a#b&&"
               u"CVGCommandSelectObject");
    Tab(u"Command");
    Click(u"Command2");
    page->clickOnExtBtn(RowOf(u"Command2"));
    Click(u"Command Name");
    page->clickOnExtBtn(RowOf(u"Command Name"));
    EXPECT_EQ(Grid(), "CurrentCommandName=CVGCommandExecuteProcedure|ProcedureSet=|"
                      "Procedure Name=Run|Argument1=a|Argument2=b");
    m().grid.SetRow(RowOf(u"Argument1"));
    page->ClickOnDelete();
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandFitAll&&CVGCommandOnAllViews#"
                        "CVGCommandExecuteProcedure#Run#b&&CVGCommandSelectObject");
    EXPECT_EQ(Grid(), "CurrentCommandName=CVGCommandExecuteProcedure|ProcedureSet=|"
                      "Procedure Name=Run|Argument1=b");

    // Deleting the open item on the Command tab closes its tabs.
    Tab(u"Command");
    m().grid.SetRow(RowOf(u"Command2"));
    page->ClickOnDelete();
    EXPECT_EQ(Stored(), "CVGCommandContainer#CVGCommandFitAll&&CVGCommandSelectObject");
    EXPECT_EQ(Tabs(), "General,Command");

    // An item before the open one moves it up a place: the open one stays open.
    ShowCaseOn(u"CVGCommandPopupMenu",
               u"A#CVGCommandFitAll&&B#CVGCommandUser#L#E#x,y&&C#CVGCommandSelectObject");
    Tab(u"Command");
    // A caption row chooses its own item.
    Click(u"Item2");
    EXPECT_EQ(page->State().At(0).currentIndex, 2);
    Click(u"Command2");
    page->clickOnExtBtn(RowOf(u"Command2"));
    m().grid.SetRow(RowOf(u"Argument2"));
    page->ClickOnDelete();
    EXPECT_EQ(Stored(), "CVGCommandPopupMenu#A#CVGCommandFitAll&&B#CVGCommandUser#L#E#x&&C#"
                        "CVGCommandSelectObject");
    Tab(u"Command");
    m().grid.SetRow(RowOf(u"Command1"));
    page->ClickOnDelete();
    EXPECT_EQ(Stored(), "CVGCommandPopupMenu#B#CVGCommandUser#L#E#x&&C#CVGCommandSelectObject");
    Tab(u"CurrentCommand");
    EXPECT_EQ(Grid(), "Name=CVGCommandUser|DLLName=L|DLLEntry=E|Argument1=x");
}

// A list longer than the grid a tab starts with is shown whole and edited anywhere.
TEST_F(AddDeleteTest, LongListsShowWhole) {
    std::u16string text;
    for (int i = 1; i <= 100; ++i)
        text += (i > 1 ? u"&&" : u"") +
                std::u16string(i == 80 ? u"CVGCommandRotate#80" : u"CVGCommandSelectObject");
    ShowCaseOn(u"CVGCommandContainer", text);
    Tab(u"Command");
    EXPECT_EQ(m().grid.Rows(), 101);
    EXPECT_EQ(testing::A(m().grid.TextMatrix(80, 1)), "CVGCommandRotate");
    m().grid.SetRow(80);
    page->ClickOnDelete();
    EXPECT_EQ(m().grid.Rows(), 100);
    EXPECT_EQ(Stored().find("Rotate"), std::string::npos);
    EXPECT_EQ(Messages(), "");
}

// The page clears the drop-down list before each fill: clearing empties its text too, so a list
// refilled for another row never commits the previous row's choice.
TEST(ListClear, EmptiesTheText) {
    forms::ComboBox list;
    list.AddItem(u"Enabled");
    list.SetListIndex(0);
    EXPECT_EQ(testing::A(list.Text()), "Enabled");
    list.Clear();
    EXPECT_EQ(testing::A(list.Text()), "");
}

// Showing a command never writes to the model, even where a layout has defaults.
TEST_F(AddDeleteTest, DisplayWritesNothing) {
    ShowCaseOn(u"CVGCommandContainer", u"CVGCommandTogglePropertyState");
    const std::string stored = Stored();
    Tab(u"Command");
    Click(u"Command1");
    page->clickOnExtBtn(RowOf(u"Command1"));
    EXPECT_EQ(Grid(), "Activate=|Status=|Label Display Mode=|GraphicType1=|Property1=|"
                      "Desactivate=|Status=|Label Display Mode=");
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(testing::A(host.add.Caption()), "Add Parameter");
}

} // namespace
} // namespace vesk::designer::behaviour
