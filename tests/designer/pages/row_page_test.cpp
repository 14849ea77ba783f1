/*
 * Tests the row page base class alone, with a small page whose rows read and write a map instead
 * of an object model. The page's table defines tabs, rows and callbacks; opening it fills the tab
 * strip and the grid, and an edit runs from the editor through the row's save callback to the map
 * and back to the cell. The application stub decides what is visible or editable, the model counts
 * reads and lists writes, and the scripted user interface holds the message boxes.
 */
#include <gmock/gmock.h>

#include "../panel/panel_fixture.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages::rows {
namespace {

using panel::testing::Host;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An application that hides the captions it is told to.
class HidingApplication final : public panel::Application {
  public:
    // The transparent comparison lets a string view be looked up without building a string.
    std::set<std::u16string, std::less<>> hidden;
    std::set<std::u16string, std::less<>> locked;
    // Goes by caption alone, so a hidden caption is hidden for tabs, sections and rows alike.
    bool IsVisible(std::u16string_view, std::u16string_view caption) override {
        return !hidden.contains(caption);
    }
    bool IsEditable(std::u16string_view, std::u16string_view caption) override {
        return !locked.contains(caption);
    }
    void SetModified(bool) override {}
};

// Values by caption; reads and writes recorded.
struct RecordingModel {
    // A caption missing from the map stands for a value that is not set.
    std::map<std::u16string, std::u16string, std::less<>> values;
    std::vector<std::string> writes;
    int reads = 0;
    // When not empty, a save throws this text after the attempt has been recorded.
    std::string failure;
};

// A page with one tab of each kind: sections and values, a conditional row, a list built on
// demand, and the All tab.
class EnginePage final : public RowPage {
  public:
    explicit EnginePage(RecordingModel& model) : RowPage(u"InfoEngine"), model_(model) {
        PageTable table;
        table.tabs = {
            {u"General",
             {Section(u"Line Effects"), Value(u"Line Style"), Value(u"Name"),
              Section(u"Fill Effects"), Value(u"Fill Color"), Value(u"Query")}},
            {u"Misc", {Value(u"Backup Path"), Value(u"Kind")}},
            {u"Items", {}},
            {u"All", {Value(u"Selection Style")}},
        };
        // The settings below address tabs and rows by position, sections included: tab 2 is Items,
        // row 5 of General is Query, row 1 of Misc is Kind. An entry inserted above them shifts
        // these numbers.
        table.tabs[2].inAll = false;
        // Asked at each display, so a changed name list shows without a new table.
        table.tabs[2].more = [this] {
            std::vector<Row> items;
            for (const std::u16string& name : itemNames)
                items.push_back(Value(name));
            return items;
        };
        // Collects the value rows of the other tabs beside its own Selection Style, except those
        // of Items, which opted out above.
        table.tabs[3].all = true;
        // Only read: the row keeps the extension button alone.
        table.tabs[0].rows[5].save = nullptr;
        table.tabs[0].rows[5].extension = [this](int row) { extensions.push_back(row); };
        table.tabs[1].rows[1].condition = [this] { return showKind; };
        // The callbacks hold this page's address, so the page must stay where it is; the fixture
        // keeps it behind a pointer.
        SetTable(std::move(table));
    }
    void Init(panel::IContainer& container, const panel::PageArgs&) override { Show(container); }
    bool Bound() const override { return bound; }
    using RowPage::Commit;

    bool bound = true;
    bool showKind = false;
    std::vector<std::u16string> itemNames{u"VALVE", u"ARROW"};
    std::vector<int> extensions;

  private:
    // Builds a row whose callbacks carry their own copy of the caption, as the argument is gone
    // once this returns.
    Row Value(std::u16string caption) {
        Row row;
        row.caption = caption;
        row.value = [this, caption]() -> std::optional<std::u16string> {
            ++model_.reads;
            const auto found = model_.values.find(caption);
            if (found == model_.values.end()) return std::nullopt;
            return found->second;
        };
        // Records first and fails afterwards, so a test sees the attempt even when nothing is
        // stored. The returned text is what the cell shows; a throw leaves the cell alone.
        row.save = [this, caption](const std::u16string& text) -> CellText {
            model_.writes.push_back(text::ToUtf8(caption) + "=" + text::ToUtf8(text));
            if (text == u"NULL") throw Refusal(u"The type name is reserved");
            if (!model_.failure.empty()) throw std::runtime_error(model_.failure);
            model_.values[caption] = text;
            return text;
        };
        return row;
    }
    // Not owned. The fixture declares its model before the page, so the model is destroyed after
    // it.
    RecordingModel& model_;
};

class RowPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.manager.SetCvcvo(&application);
        model.values = {{u"Line Style", u"Dashed"},
                        {u"Name", u"Pump"},
                        {u"Backup Path", u"./backup"},
                        {u"Selection Style", u"Handle"},
                        {u"VALVE", u"Solid"}};
        page = std::make_unique<EnginePage>(model);
        m().SetInfo(page.get());
    }
    panel::ControlManager& m() { return host.manager; }
    // Opens the page as if another one had been shown before. An empty key means that no tab was
    // left behind.
    void Open(std::u16string_view key = u"") {
        // The tab the previous page left selected.
        m().SetInfo(nullptr);
        m().tabStrip.Clear();
        if (!key.empty()) {
            m().tabStrip.Add(0, std::u16string(key), std::u16string(key));
            m().tabStrip.Select(1);
        }
        m().SetInfo(page.get());
        page->Init(host, {});
    }
    std::vector<std::u16string> Captions() {
        std::vector<std::u16string> out;
        for (int r = 0; r < m().grid.Rows(); ++r)
            out.push_back(m().grid.TextMatrix(r, 0));
        return out;
    }
    std::vector<std::u16string> Tabs() {
        std::vector<std::u16string> out;
        for (int i = 1; i <= m().tabStrip.Count(); ++i)
            out.push_back(m().tabStrip.Item(i).key);
        return out;
    }
    std::u16string Cell(std::u16string_view caption) {
        return m().grid.TextMatrix(m().GetRow(caption), 1);
    }
    // Sends Enter and then the loss of focus, as a real editor does; the edit must still be saved
    // once.
    void Edit(std::u16string_view caption, std::u16string text) {
        m().grid.UserClick(m().GetRow(caption), 1);
        m().txtAscii.SetText(std::move(text));
        m().txtAscii.UserKey(forms::kKeyReturn);
        m().txtAscii.UserLeave();
    }

    win::ScriptedUi ui;
    Host host;
    HidingApplication application;
    RecordingModel model;
    std::unique_ptr<EnginePage> page;
};

TEST_F(RowPageTest, TabsKeepThePreviousKeyElseTheFirstAndFollowVisibility) {
    struct Case {
        std::u16string previous;
        std::vector<std::u16string> hidden;
        std::u16string selected;
        std::vector<std::u16string> tabs;
    };
    // Definition is no tab of this page, so the first one is selected. With General hidden, the
    // first visible tab is Misc; with all four hidden, nothing is selected.
    const Case cases[] = {
        {u"Misc", {}, u"Misc", {u"General", u"Misc", u"Items", u"All"}},
        {u"Definition", {}, u"General", {u"General", u"Misc", u"Items", u"All"}},
        {u"", {}, u"General", {u"General", u"Misc", u"Items", u"All"}},
        {u"General", {u"General"}, u"Misc", {u"Misc", u"Items", u"All"}},
        {u"All", {u"General", u"Misc", u"Items", u"All"}, u"", {}},
    };
    for (const Case& c : cases) {
        // Set before opening, because the tabs are built then.
        application.hidden = {c.hidden.begin(), c.hidden.end()};
        Open(c.previous);
        EXPECT_EQ(Tabs(), c.tabs) << text::ToUtf8(c.previous);
        EXPECT_EQ(m().tabStrip.SelectedKey(), c.selected) << text::ToUtf8(c.previous);
    }
}

TEST_F(RowPageTest, DisplayWritesSectionsRowsAndValuesAndNothingToTheModel) {
    Open(u"General");
    EXPECT_THAT(Captions(), ElementsAre(u"Line Effects", u"Line Style", u"Name", u"Fill Effects",
                                        u"Fill Color", u"Query"));
    // Rows 0 and 3 are the sections Line Effects and Fill Effects; row 1 is an ordinary value.
    EXPECT_TRUE(m().grid.BoldAt(0, 0));
    EXPECT_TRUE(m().grid.BoldAt(3, 0));
    EXPECT_FALSE(m().grid.BoldAt(1, 0));
    EXPECT_EQ(Cell(u"Line Style"), u"Dashed");
    // A value the model has not set leaves the cell empty.
    EXPECT_EQ(Cell(u"Fill Color"), u"");
    EXPECT_TRUE(m().grid.Visible());
    EXPECT_TRUE(m().tabStrip.Visible());
    EXPECT_EQ(host.resizes, 1);
    EXPECT_THAT(model.writes, IsEmpty());
}

TEST_F(RowPageTest, AllShowsEveryValueRowOnceSortedWithoutSectionsOrListTabs) {
    // Without this, Kind would be missing from All, since its condition holds there too.
    page->showKind = true;
    Open(u"All");
    EXPECT_THAT(Captions(), ElementsAre(u"Backup Path", u"Fill Color", u"Kind", u"Line Style",
                                        u"Name", u"Query", u"Selection Style"));
    for (int r = 0; r < m().grid.Rows(); ++r)
        EXPECT_FALSE(m().grid.BoldAt(r, 0));
    EXPECT_EQ(Cell(u"Selection Style"), u"Handle");
    EXPECT_EQ(Cell(u"Backup Path"), u"./backup");

    // A hidden section hides its rows on the tab and in All, though their captions are not.
    application.hidden = {u"Fill Effects", u"Name"};
    // Hiding Fill Effects takes Fill Color and Query with it, and Name is hidden by itself, so
    // four of the seven rows remain.
    page->Display();
    EXPECT_THAT(Captions(),
                ElementsAre(u"Backup Path", u"Kind", u"Line Style", u"Selection Style"));
    m().tabStrip.SelectKey(u"General");
    page->Display();
    EXPECT_THAT(Captions(), ElementsAre(u"Line Effects", u"Line Style"));
}

TEST_F(RowPageTest, ConditionsAndListRowsAreAskedAtEveryDisplay) {
    Open(u"Misc");
    EXPECT_THAT(Captions(), ElementsAre(u"Backup Path"));
    page->showKind = true;
    page->Display();
    EXPECT_THAT(Captions(), ElementsAre(u"Backup Path", u"Kind"));

    m().tabStrip.SelectKey(u"Items");
    page->Display();
    // List rows keep the order of the names and are not sorted, unlike the rows of All.
    EXPECT_THAT(Captions(), ElementsAre(u"VALVE", u"ARROW"));
    EXPECT_EQ(Cell(u"VALVE"), u"Solid");
    page->itemNames = {};
    page->Display();
    EXPECT_THAT(Captions(), IsEmpty());
}

TEST_F(RowPageTest, AnUnboundPageOnlyHidesTheEditors) {
    Open(u"General");
    // Unbound only after the first display, so the grid already has rows that must survive the
    // second one.
    page->bound = false;
    const int reads = model.reads;
    page->Display();
    // An unchanged count shows that no value callback ran while the page had no object.
    EXPECT_EQ(model.reads, reads);
    EXPECT_THAT(Captions(), ElementsAre(u"Line Effects", u"Line Style", u"Name", u"Fill Effects",
                                        u"Fill Color", u"Query"));
}

TEST_F(RowPageTest, AnEditWritesOnceAndTheCellFollowsOnlyASuccess) {
    Open(u"General");
    Edit(u"Name", u"Valve");
    EXPECT_THAT(model.writes, ElementsAre("Name=Valve"));
    EXPECT_EQ(Cell(u"Name"), u"Valve");

    model.writes.clear();
    model.failure = "Invalid identifier";
    Edit(u"Name", u"Bad:Name");
    // The write was attempted, yet the cell below still shows Valve, the last text that was saved.
    EXPECT_THAT(model.writes, ElementsAre("Name=Bad:Name"));
    EXPECT_EQ(Cell(u"Name"), u"Valve");
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Invalid identifier");

    // The page's own refusal is shown the same way, once.
    model.failure.clear();
    // Drops the message of the previous failure so that the count below is for the refusal alone.
    ui.ClearCalls();
    Edit(u"Name", u"NULL");
    EXPECT_EQ(Cell(u"Name"), u"Valve");
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"The type name is reserved");
}

TEST_F(RowPageTest, RowsWithoutASaveOrAnEditorTakeNoOtherRowsText) {
    Open(u"General");
    // The extension-only row: the text box's text of another row is not carried into it.
    m().txtAscii.SetText(u"leftover");
    // Save works on the grid's current row, and Query has its save removed in the table.
    m().grid.SetRow(m().GetRow(u"Query"));
    page->Save();
    EXPECT_THAT(model.writes, IsEmpty());
    // Sections have no save either.
    m().grid.SetRow(0);
    page->Save();
    EXPECT_THAT(model.writes, IsEmpty());

    page->clickOnExtBtn(m().GetRow(u"Query"));
    page->clickOnExtBtn(m().GetRow(u"Name"));
    // Name has no extension callback, so its click is ignored and only the Query row is listed.
    EXPECT_THAT(page->extensions, ElementsAre(m().GetRow(u"Query")));
}

TEST_F(RowPageTest, ALockedRowGetsNoEditor) {
    application.locked = {u"Name"};
    Open(u"General");
    EXPECT_EQ(page->SetEdtControl(m().GetRow(u"Name")), panel::Editor::None);
    // The two rows differ in nothing but their captions, so the list editor comes from the
    // caption; the text row Name would have an editor too if it were not locked.
    EXPECT_EQ(page->SetEdtControl(m().GetRow(u"Line Style")), panel::Editor::CmbList);
}

TEST_F(RowPageTest, CommitSavesThePagesOwnTextAndShowsAFailure) {
    Open(u"Misc");
    const int row = m().GetRow(u"Backup Path");
    // Commit takes the text from the caller instead of an editor and goes through the same save
    // callback. It returns whether the save succeeded, and the cell changes only then.
    EXPECT_TRUE(page->Commit(row, u"../b"));
    EXPECT_EQ(Cell(u"Backup Path"), u"../b");
    model.failure = "Invalid value";
    EXPECT_FALSE(page->Commit(row, u"x"));
    EXPECT_EQ(Cell(u"Backup Path"), u"../b");
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Invalid value");
}

} // namespace
} // namespace vesk::designer::pages::rows
