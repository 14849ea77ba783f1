#include <gmock/gmock.h>

#include "panel_fixture.h"

namespace vesk::designer::panel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The grid raises a click's events in one order, whatever the panel does with them.
TEST_F(PanelTest, AClickRaisesLeaveEnterMouseUpAndClickInThatOrder) {
    std::vector<std::string> events;
    forms::GridEvents& e = m().grid.events;
    const auto wrap = [&](std::function<void()>& handler, const char* name) {
        handler = [&events, name, inner = handler] {
            events.push_back(name);
            if (inner) inner();
        };
    };
    wrap(e.leaveCell, "LeaveCell");
    wrap(e.enterCell, "EnterCell");
    wrap(e.click, "Click");
    e.mouseUp = [&events, inner = e.mouseUp](int b, int s, int x, int y) {
        events.push_back("MouseUp");
        if (inner) inner(b, s, x, y);
    };
    // Cells made current by code raise nothing.
    m().grid.SetRow(Row(u"Name"));
    m().SetSectionRow(0);
    EXPECT_THAT(events, IsEmpty());
    Click(u"Line Style");
    EXPECT_THAT(events, ElementsAre("LeaveCell", "EnterCell", "MouseUp", "Click"));
}

TEST_F(PanelTest, AClickOpensTheRowsEditorWithItsValue) {
    Click(u"Name");
    EXPECT_EQ(m().EdtControl(), Editor::TxtAscii);
    EXPECT_EQ(m().EdtRow(), Row(u"Name"));
    EXPECT_TRUE(m().txtAscii.Visible());
    EXPECT_EQ(m().txtAscii.Text(), u"Pump");
    EXPECT_EQ(m().FocusTarget(), Focus::TxtAscii);
    // Opened with its value selected: what is typed replaces it.
    EXPECT_EQ(m().txtAscii.SelStart(), 0);
    EXPECT_EQ(m().txtAscii.SelLength(), 4);
    m().txtAscii.UserTypeText(u"Q");
    EXPECT_EQ(m().txtAscii.Text(), u"Q");
    m().txtAscii.UserKey(forms::kKeyEscape);

    // Another row: the first editor closes, the list opens on the row's word.
    Click(u"Line Style");
    EXPECT_FALSE(m().txtAscii.Visible());
    EXPECT_TRUE(m().cmbList.Visible());
    EXPECT_EQ(m().cmbList.Text(), u"Dashed");
    EXPECT_EQ(m().EdtRow(), Row(u"Line Style"));
}

TEST_F(PanelTest, ATypedCharacterReplacesTheValueAndEscapeRestoresIt) {
    const int name = Row(u"Name");
    m().grid.SetRow(name);
    int key = 'X';
    m().grid.UserKeyPress(key);
    EXPECT_TRUE(m().txtAscii.Visible());
    EXPECT_EQ(m().txtAscii.Text(), u"X");
    EXPECT_EQ(m().txtAscii.SelStart(), 1);

    m().txtAscii.UserKey(forms::kKeyEscape);
    EXPECT_EQ(m().txtAscii.Text(), u"Pump");
    EXPECT_FALSE(m().txtAscii.Visible());
    EXPECT_EQ(m().FocusTarget(), Focus::Grid);
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(host.application.Modified());

    // Opened by entering its cell, an editor closed with Escape keeps its row: a release on
    // the row opens nothing until a key is typed.
    Click(u"Line Style");
    Click(u"Name");
    m().txtAscii.SetText(u"Other");
    m().txtAscii.UserKey(forms::kKeyEscape);
    EXPECT_EQ(m().EdtRow(), name);
    m().grid.UserClick(name, 1);
    EXPECT_FALSE(m().txtAscii.Visible());
    int space = ' ';
    m().grid.UserKeyPress(space);
    EXPECT_TRUE(m().txtAscii.Visible());
    EXPECT_EQ(m().txtAscii.Text(), u"Pump");
}

TEST_F(PanelTest, ALetterOnAListRowOpensTheListWithoutTheLetter) {
    m().grid.SetRow(Row(u"Visibility"));
    int key = 'I';
    m().grid.UserKeyPress(key);
    EXPECT_TRUE(m().cmbList.Visible());
    EXPECT_EQ(m().cmbList.ListIndex(), -1);
}

// Leaving a text editor saves a changed text, exactly compared, and trimmed.
TEST_F(PanelTest, LeavingATextEditorSavesOnlyAChangedText) {
    struct Case {
        std::u16string typed;
        bool saved;
        std::u16string value;
    };
    const Case cases[] = {
        {u"Pump", false, u"Pump"},
        {u"pump", true, u"pump"},
        {u"Pump ", true, u"Pump"},
        {u"  Valve  ", true, u"Valve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.typed));
        store.values[u"Name"] = u"Pump";
        m().grid.SetTextMatrix(Row(u"Name"), 1, u"Pump");
        store.writes.clear();
        host.application.SetModified(false);
        Click(u"Line Style");
        Click(u"Name");
        m().txtAscii.SetText(c.typed);
        m().txtAscii.UserLeave();
        EXPECT_EQ(host.application.Modified(), c.saved);
        EXPECT_EQ(store.writes.size(), c.saved && c.value != u"Pump" ? 1u : 0u);
        EXPECT_EQ(Cell(u"Name"), c.value);
    }
}

TEST_F(PanelTest, EnterSavesTheListsAndUnicodeAtOnceAndTheTextOnLeaving) {
    Click(u"Line Style");
    m().cmbList.UserSelect(3); // "DashedDotted"
    m().cmbList.UserKey(forms::kKeyReturn);
    EXPECT_THAT(store.writes, ElementsAre("Line Style=DashedDotted"));
    EXPECT_TRUE(host.application.Modified());
    EXPECT_FALSE(m().cmbList.Visible());
    EXPECT_EQ(m().EdtRow(), -1);

    store.writes.clear();
    Click(u"Legend Notes");
    m().txtUnicode.SetText(u"Ünïcode");
    m().txtUnicode.UserKey(forms::kKeyReturn);
    EXPECT_THAT(store.writes, ElementsAre("Legend Notes=Ünïcode"));

    // Enter in the text box only closes it; the loss of focus that follows saves.
    store.writes.clear();
    Click(u"Name");
    m().txtAscii.SetText(u"Valve");
    m().txtAscii.UserKey(forms::kKeyReturn);
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(m().txtAscii.Visible());
    m().txtAscii.UserLeave();
    EXPECT_THAT(store.writes, ElementsAre("Name=Valve"));

    // Enter on an unchanged value reaches Save, which writes nothing equal to what is stored.
    store.writes.clear();
    Click(u"Line Style");
    m().cmbList.UserKey(forms::kKeyReturn);
    EXPECT_THAT(store.writes, IsEmpty());
}

// An entry picked from the open list is saved at once, as Return saves it; picking the value
// the row holds writes nothing.
TEST_F(PanelTest, AnEntryPickedFromTheListIsSavedAtOnce) {
    Click(u"Line Style");
    m().cmbList.UserSelect(3); // "DashedDotted"
    EXPECT_THAT(store.writes, ElementsAre("Line Style=DashedDotted"));
    EXPECT_EQ(Cell(u"Line Style"), u"DashedDotted");
    EXPECT_TRUE(host.application.Modified());
    EXPECT_FALSE(m().cmbList.Visible());
    store.writes.clear();
    Click(u"Name");
    Click(u"Line Style");
    m().cmbList.UserSelect(3);
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_TRUE(m().cmbList.Visible());
}

TEST_F(PanelTest, AHiddenListThatLosesTheFocusSavesNothing) {
    Click(u"Line Style");
    m().cmbList.SetListIndex(0);
    m().cmbList.SetVisible(false);
    m().cmbList.UserLeave();
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(host.application.Modified());
}

TEST_F(PanelTest, AScrollPutsTheEditedValueInItsCellAndSavesIt) {
    Click(u"Name");
    m().txtAscii.SetText(u"Valve");
    m().grid.UserScroll(5);
    EXPECT_THAT(store.writes, ElementsAre("Name=Valve"));
    EXPECT_EQ(Cell(u"Name"), u"Valve");
    EXPECT_FALSE(m().txtAscii.Visible());
    EXPECT_EQ(m().EdtRow(), -1);
    // Saved by a scroll, the change still marks the model modified.
    EXPECT_TRUE(host.application.Modified());
}

TEST_F(PanelTest, UpAndDownMoveTheRowOnlyWhileTheEditorIsHidden) {
    const int name = Row(u"Name");
    Click(u"Name");
    m().EditKeyCode(Editor::TxtAscii, forms::kKeyUp, 0);
    EXPECT_EQ(m().grid.Row(), name);
    m().txtAscii.SetVisible(false);
    int pumped = 0;
    m().pumpMessages = [&] { ++pumped; };
    m().EditKeyCode(Editor::TxtAscii, forms::kKeyUp, 0);
    EXPECT_EQ(m().grid.Row(), name - 1);
    EXPECT_EQ(pumped, 1);
    m().EditKeyCode(Editor::TxtAscii, forms::kKeyUp, 0); // row 0: the first row
    EXPECT_EQ(m().grid.Row(), 0);
    m().grid.SetRow(m().grid.Rows() - 1);
    m().EditKeyCode(Editor::TxtAscii, forms::kKeyDown, 0);
    EXPECT_EQ(m().grid.Row(), m().grid.Rows() - 1);
}

TEST_F(PanelTest, ADoubleClickStepsAListToItsNextWordAndWraps) {
    struct Case {
        std::u16string value;
        std::u16string after;
    };
    const Case cases[] = {
        {u"Visible", u"Invisible"},
        {u"Invisible", u"Visible"}, // the last word wraps to the first
        {u"Unknown", u"Visible"},   // no word: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.value));
        const int row = Row(u"Visibility");
        m().grid.SetTextMatrix(row, 1, c.value);
        Click(u"Visibility");
        m().grid.UserDoubleClick(row, 1);
        EXPECT_EQ(m().cmbList.Text(), c.after);
        Click(u"Name");
    }
}

TEST_F(PanelTest, ARowThatMayNotBeEditedGetsNoEditorAndKeysAskAgain) {
    struct ReadOnlyName final : Application {
        bool IsVisible(std::u16string_view, std::u16string_view) override { return true; }
        bool IsEditable(std::u16string_view, std::u16string_view caption) override {
            ++asked;
            return caption != u"Name";
        }
        void SetModified(bool) override {}
        int asked = 0;
    } application;
    m().SetCvcvo(&application);
    Click(u"Name");
    EXPECT_EQ(m().EdtControl(), Editor::None);
    EXPECT_FALSE(m().txtAscii.Visible());
    const int before = application.asked;
    int key = 'a';
    m().grid.UserKeyPress(key);
    m().grid.UserKeyPress(key);
    EXPECT_EQ(application.asked, before + 2);
    EXPECT_FALSE(m().txtAscii.Visible());
}

// A Save that fails shows why once, leaves the cell as it was and the editor closed; the loss
// of focus that follows does not try again.
TEST_F(PanelTest, AFailingSaveRestoresTheCellAndShowsTheDescriptionOnce) {
    store.failure = "Name already used";
    Click(u"Name");
    m().txtAscii.SetText(u"Valve");
    m().grid.UserScroll(5);
    m().txtAscii.UserLeave();
    EXPECT_EQ(Cell(u"Name"), u"Pump");
    EXPECT_FALSE(m().txtAscii.Visible());
    EXPECT_EQ(store.writes.size(), 1u);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Name already used");
    EXPECT_EQ(ui.Calls()[0].caption, u"CvDesigner2.2");

    // The list too: Enter saves, fails, and the row keeps its word.
    Click(u"Line Style");
    m().cmbList.SetListIndex(0);
    m().cmbList.UserKey(forms::kKeyReturn);
    m().cmbList.UserLeave();
    EXPECT_EQ(Cell(u"Line Style"), u"Dashed");
    EXPECT_EQ(ui.Calls().size(), 2u);
}

TEST_F(PanelTest, TheTabStripShowsThePagesTabsAndAClickDisplaysTheTab) {
    ASSERT_EQ(m().tabStrip.Count(), 3);
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    const int resizes = host.resizes;
    m().tabStrip.UserSelect(2);
    EXPECT_EQ(Row(u"Line Color"), 0);
    EXPECT_EQ(m().grid.Rows(), 2);
    EXPECT_EQ(host.resizes, resizes + 1);
    // Init on a key the strip lacks selects the first tab.
    page->InitTab(u"Nothing");
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
}

} // namespace
} // namespace vesk::designer::panel::testing
