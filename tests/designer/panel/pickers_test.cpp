#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

#include "designer/components/symbol_dialogs.h"
#include "panel_fixture.h"
#include "temp_dir.h"

namespace vesk::designer::panel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Clicks the swatch of the colour row after opening it.
class ColourTest : public PanelTest {
  protected:
    void Pick(std::u16string_view caption, std::optional<win::ColorRef> answer) {
        Click(caption);
        ui.AnswerColor(answer);
        m().picColor.UserClick();
    }
};

TEST_F(ColourTest, ACancelledPickerLeavesRowEditorAndObjectAsTheyWere) {
    Pick(u"Line Color", std::nullopt);
    EXPECT_EQ(Cell(u"Line Color"), u"255");
    EXPECT_EQ(m().txtAscii.Text(), u"255");
    m().txtAscii.UserLeave();
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(host.application.Modified());
}

TEST_F(ColourTest, AChosenColourIsSavedAsAPaletteIndexUnlessTheRowHoldsItAlready) {
    // The row holds 255, white: white chosen again changes nothing.
    Pick(u"Line Color", forms::ColourNumber(255, 255, 255));
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(host.application.Modified());

    Pick(u"Line Color", forms::ColourNumber(250, 160, 5));
    EXPECT_THAT(store.writes, ElementsAre("Line Color=7"));
    EXPECT_EQ(Cell(u"Line Color"), u"7");
    EXPECT_EQ(m().picColor.BackColor(), forms::ColourNumber(255, 165, 0));
    EXPECT_TRUE(host.application.Modified());
    EXPECT_EQ(m().FocusTarget(), Focus::TxtAscii);
}

TEST_F(ColourTest, OnTheSynthesisTabTheSwatchOpensNoPicker) {
    m().tabStrip.UserSelect(2);
    Click(u"Line Color");
    m().picColor.SetVisible(true);
    ui.ClearCalls();
    m().picColor.UserClick();
    EXPECT_THAT(ui.Calls(), IsEmpty());
}

TEST_F(PanelTest, EditFontListsTheFontsWithTheRowsSelected) {
    const int row = Row(u"Text Font");
    m().grid.SetRow(row);
    m().EditFont();
    EXPECT_TRUE(m().cmbList.Visible());
    EXPECT_TRUE(m().btnExt.Visible());
    EXPECT_EQ(m().cmbList.ListCount(), 4);
    EXPECT_EQ(m().cmbList.List(3), u"");
    EXPECT_EQ(m().cmbList.Text(), u"Courier New");
    // A font the list does not know changes nothing.
    m().HideInformation();
    m().cmbList.Clear();
    m().grid.SetTextMatrix(row, 1, u"Wingdings");
    m().EditFont();
    EXPECT_FALSE(m().cmbList.Visible());
    EXPECT_EQ(m().cmbList.ListCount(), 0);
}

TEST_F(PanelTest, TheExtensionButtonHandsTheRowToThePage) {
    Click(u"Query");
    EXPECT_TRUE(m().btnExt.Visible());
    m().btnExt.UserClick();
    EXPECT_THAT(page->ExtensionClicks(), ElementsAre(Row(u"Query")));
}

class SymbolTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        folder_ = vesk::testing::MakeTempDir("vesk_panel_symbols");
        for (const char* name : {"VALVE", "PUMP"})
            std::ofstream(folder_ / (std::string(name) + ".CGM"))
                << "BEGMF '" << name << "'; BEGPIC '" << name
                << "'; BEGPICBODY; LINE 0,0 10,10; ENDPIC; ENDMF;";
        symbols_ = std::make_unique<SymbolStore>(folder_);
        m().SetSymbolStore(symbols_.get());
    }
    void TearDown() override {
        // The user closes what is still open before the window goes.
        for (const auto& editing : dialogs_.editors)
            if (!editing->Closed()) editing->Close();
        m().SetSymbolStore(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<SymbolStore> symbols_;
    ScriptedSymbolDialogs dialogs_;
};

TEST_F(SymbolTest, BrowsingWritesTheChosenSymbolIntoASymbolRowOnly) {
    dialogs_.browse = [](SymbolBrowsing& browsing) {
        browsing.Select(0); // "PUMP"
        return true;
    };
    Click(u"Symbol Name");
    m().btnBrw.UserClick();
    EXPECT_EQ(Cell(u"Symbol Name"), u"PUMP");
    EXPECT_THAT(store.writes, ElementsAre("Symbol Name=PUMP"));
    EXPECT_TRUE(host.application.Modified());

    // Accepted on a row that is no symbol row, the choice changes nothing.
    store.writes.clear();
    Click(u"Name");
    m().btnBrw.SetVisible(true);
    m().btnBrw.UserClick();
    EXPECT_EQ(Cell(u"Name"), u"Pump");
    EXPECT_THAT(store.writes, IsEmpty());
}

// Pickers that cannot open leave the row as it was and the host usable.
TEST_F(SymbolTest, PickersThatCannotOpenLeaveTheRowAsItWas) {
    Click(u"Symbol Name");
    m().btnBrw.UserClick(); // no browser shows: a cancel
    m().btnEdt.UserClick(); // no editor window opens
    EXPECT_EQ(Cell(u"Symbol Name"), u"VALVE");
    EXPECT_THAT(store.writes, IsEmpty());
    EXPECT_FALSE(host.application.Modified());
    EXPECT_TRUE(host.enabled);
    EXPECT_EQ(m().CvSymbol() != nullptr, true);
    EXPECT_FALSE(m().CvSymbol()->Open());
}

TEST_F(SymbolTest, TheEditorOpensOnKeysOnlyAndItsSaveReachesTheSymbolRow) {
    // A built-in name opens nothing; a name that would be a path is refused and shown.
    for (const std::u16string name : {u"#circle", u"../secret", u"a/b"}) {
        m().grid.SetTextMatrix(Row(u"Symbol Name"), 1, name);
        Click(u"Symbol Name");
        m().btnEdt.UserClick();
        EXPECT_THAT(dialogs_.editors, IsEmpty()) << text::ToUtf8(name);
        Click(u"Name");
    }
    EXPECT_EQ(ui.Calls().size(), 2u);

    dialogs_.edit = [](SymbolEditing&) {};
    m().grid.SetTextMatrix(Row(u"Symbol Name"), 1, u"VALVE");
    Click(u"Symbol Name");
    m().btnEdt.UserClick();
    ASSERT_EQ(dialogs_.editors.size(), 1u);
    EXPECT_FALSE(host.enabled);
    // Saved while no row is chosen, the name goes to the symbol row.
    m().grid.SetRow(0);
    dialogs_.editors[0]->saved(u"VALVE2");
    EXPECT_EQ(Cell(u"Symbol Name"), u"VALVE2");
    EXPECT_THAT(store.writes, ElementsAre("Symbol Name=VALVE2"));
    dialogs_.editors[0]->Close();
    EXPECT_TRUE(host.enabled);

    // A second edit lets the first editor go: its window reaches the panel no more.
    m().btnEdt.UserClick();
    store.writes.clear();
    dialogs_.editors[0]->saved(u"OLD");
    EXPECT_THAT(store.writes, IsEmpty());
}

} // namespace
} // namespace vesk::designer::panel::testing
