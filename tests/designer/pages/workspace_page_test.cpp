/*
 * Checks how a folder path is made relative to a base, and how the workspace page shows and writes
 * the workspace's effects. Tests put values straight into the workspace, show the page and read
 * its cells. Edits made through the page pass a recorder that logs them in a shared list of
 * writes, while the tests' own direct calls do not appear there. That list grows from edit to
 * edit, so it is cleared before a step whose writes are compared alone.
 */
#include "cvo/enums.h"
#include "designer/pages/workspace/relative_folder.h"
#include "designer/pages/workspace/workspace_page.h"
#include "page_fixture.h"

namespace vesk::designer::pages::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RelativeFolder, FoldersAreStoredRelativeToTheSessionOnWholeComponents) {
    struct Case {
        const char* base;
        const char* folder;
        const char16_t* stored;
    };
    // The path climbs from the base to the last shared folder and then descends: from /work/a/x to
    // /work/b/c two components of the base remain, giving "../..", then "b/c". A folder below the
    // base starts with "./", the base itself is ".", closing slashes do not count, and a folder
    // that is already relative comes back unchanged.
    const Case cases[] = {
        {"/work", "/work/symbols", u"./symbols"},
        {"/work", "/work", u"."},
        {"/work/a", "/work/b", u"../b"},
        {"/work/a/x", "/work/b/c", u"../../b/c"},
        {"/work/x", "/", u"../.."},
        {"/work/ab", "/work/ac/d", u"../ac/d"}, // a shared start of a name is no shared folder
        {"/work/a/x", "/work", u"../.."},
        {"/work/", "/work/symbols/", u"./symbols"},
        {"/work", "relative/x", u"relative/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativeFolder(c.base, c.folder), c.stored) << c.base << " " << c.folder;
}

class WorkspacePageTest : public PageTest {
  protected:
    // The recorder is attached before the first Show, so writes made while displaying would be
    // logged too.
    void SetUp() override {
        Open();
        page.decorate = Recorder();
    }
    void Show(std::u16string_view previous = u"") {
        PageTest::Show(page, {com::Ptr<com::IUnknown>(workspace_.Get()), {}}, previous);
    }
    // A refused value fails the test and names the effect, but ASSERT_EQ leaves just this helper;
    // the calling test runs on.
    void Set(std::int32_t effect, com::Variant value) {
        ASSERT_EQ(workspace_->SetEffect(effect, value), com::S_OK) << effect;
    }
    // The result code is dropped, so a test notices a failed read only through the value it
    // compares.
    com::Variant Get(std::int32_t effect) {
        com::Variant value;
        workspace_->GetEffect(effect, &value);
        return value;
    }
    WorkspacePage page;
};

TEST_F(WorkspacePageTest, TabsKeepThePreviousPagesKeyElseGeneral) {
    // The first entry spells out std::pair so that the braced entries after it convert to the same
    // type.
    for (auto [previous, selected] : {std::pair{u"Effects", u"Effects"},
                                      {u"Definition", u"General"},
                                      {u"All", u"All"},
                                      {u"", u"General"}}) {
        // The same page is shown again each time. The last case follows a display of All and still
        // selects General, so the tab comes from the key passed in and not from the strip's
        // earlier state.
        Show(previous);
        EXPECT_THAT(Tabs(), ElementsAre(u"General", u"Effects", u"Highlight", u"All"));
        EXPECT_EQ(m().tabStrip.SelectedKey(), selected);
    }
}

TEST_F(WorkspacePageTest, AllShowsTheTwentyEightWorkspaceRowsInLabelOrder) {
    Show(u"All");
    EXPECT_THAT(Captions(),
                ElementsAre(u"Backup Path", u"Default Flag Symbol", u"Default Node Symbol",
                            u"Default Scaling", u"Error Testing", u"Fill Color", u"Fill Style",
                            u"Fit All Margin", u"Fit All Margin Mode", u"Fit Margin",
                            u"Fit Margin Mode", u"Folder Path", u"Hatch Style",
                            u"InterLine Spacing", u"Line Color", u"Line Style", u"Line Width",
                            u"Link Label Distance", u"Log Recording", u"Selection Style",
                            u"Separator", u"Symbol Clipping", u"Symbol Path", u"Text Alignment",
                            u"Text Angle", u"Text Color", u"Text Font", u"Text Size"));
    // No bold caption means that no section heading is mixed in with the rows.
    for (int r = 0; r < m().grid.Rows(); ++r)
        EXPECT_FALSE(m().grid.BoldAt(r, 0)) << r;
}

TEST_F(WorkspacePageTest, TabsShowTheirSectionsAndAHiddenSectionHidesItsRows) {
    Show(u"Highlight");
    EXPECT_EQ(Captions().front(), u"Selection Style");
    EXPECT_EQ(Captions().size(), 19u);
    // Hides the section by its heading alone and says yes to the rows in it, so it is the page
    // that has to drop those rows.
    struct HideFill final : panel::Application {
        bool IsVisible(std::u16string_view, std::u16string_view c) override {
            return c != u"Fill Effects";
        }
        bool IsEditable(std::u16string_view, std::u16string_view) override { return true; }
        void SetModified(bool) override {}
    } hide;
    m().SetCvcvo(&hide);
    SelectTab(u"Effects");
    EXPECT_THAT(Captions(),
                ElementsAre(u"Line Effects", u"Line Color", u"Line Style", u"Line Width",
                            u"Text Effects", u"Separator", u"Text Alignment", u"Text Angle",
                            u"Text Color", u"Text Font", u"Text Size", u"InterLine Spacing"));
    SelectTab(u"All");
    // The 28 rows less Fill Color, Fill Style and Hatch Style. The hidden section counts here too,
    // although this tab shows no headings.
    EXPECT_EQ(Captions().size(), 25u);
    EXPECT_EQ(Row(u"Fill Style"), -1);
    // The local object ends with this test while the panel belongs to the fixture, so the panel is
    // given back the host's application first.
    m().SetCvcvo(&host.application);
}

TEST_F(WorkspacePageTest, ValuesShowAsWordsNumbersAndFontNamesAndDisplayWritesNothing) {
    Set(cvo::cvWorkspaceErrorTesting, com::Variant(1));
    Set(cvo::cvWorkspaceLogRecording, com::Variant(0));
    Set(cvo::cvWorkspaceFitAllMarginMode, com::Variant(2085));
    Set(cvo::cvWorkspaceFillStyle, com::Variant(0));
    Set(cvo::cvWorkspaceLineColor, com::Variant(255));
    Set(cvo::cvWorkspaceTextFont, com::Variant(2));
    Set(cvo::cvWorkspaceHighlightingMode, com::Variant(3));
    Show(u"All");
    EXPECT_EQ(Cell(u"Error Testing"), u"Enabled");
    EXPECT_EQ(Cell(u"Log Recording"), u"Disabled");
    EXPECT_EQ(Cell(u"Fit All Margin Mode"), u"Absolute");
    EXPECT_EQ(Cell(u"Fill Style"), u""); // hollow has no word
    EXPECT_EQ(Cell(u"Line Color"), u"255");
    EXPECT_EQ(Cell(u"Text Font"), u"Courier New");
    EXPECT_EQ(Cell(u"Selection Style"), u"HandleAndHighlight");
    // The page keeps the number behind the font name shown: 2 for Courier New.
    EXPECT_EQ(page.FontNumber(), 2);
    EXPECT_EQ(page.SymbolName(), u"");
    SelectTab(u"Highlight");
    EXPECT_EQ(Cell(u"Selection Style"), u"HandleAndHighlight");
    // The highlight has a line width of its own, still unset here, so the cell is empty.
    EXPECT_EQ(Cell(u"Line Width"), u"");
    ASSERT_EQ(workspace_->SetHighlightingEffect(cvo::cvHighlightLineWidth, com::Variant(3)),
              com::S_OK);
    // The effect was set behind the page's back, so the cells have to be filled again before the
    // new value shows.
    page.Display();
    EXPECT_EQ(Cell(u"Line Width"), u"3");
    EXPECT_THAT(writes, IsEmpty());
}

TEST_F(WorkspacePageTest, EachEditWritesOneEffectOfTheRightType) {
    Show(u"General");
    Choose(u"Fit Margin Mode", u"Absolute");
    // A word from a list is written as its number in a 16-bit integer, here 2085 for Absolute.
    EXPECT_THAT(writes, ElementsAre("Set(2002, I2 2085)"));
    EXPECT_EQ(Cell(u"Fit Margin Mode"), u"Absolute");
    writes.clear();
    Type(u"Fit Margin", u"12.5");
    // Typed text is written as the string it is; the workspace converts it, so the value read back
    // is the number 12.5.
    EXPECT_THAT(writes, ElementsAre("Set(2000, BSTR \"12.5\")"));
    EXPECT_EQ(Get(cvo::cvWorkspaceFitMargin), com::Variant(12.5));

    // The same word again writes nothing.
    writes.clear();
    Choose(u"Fit Margin Mode", u"Absolute");
    EXPECT_THAT(writes, IsEmpty());

    SelectTab(u"Effects");
    Choose(u"Text Font", u"Symbol");
    EXPECT_THAT(writes, ElementsAre("Set(1011, I2 3)"));
    // The empty font item changes nothing.
    writes.clear();
    Choose(u"Text Font", u"");
    EXPECT_THAT(writes, IsEmpty());
    EXPECT_EQ(Cell(u"Text Font"), u"Symbol");
}

// An emptied cell has three outcomes: the backup path returns to its old value, the node symbol
// stays empty, and a highlighting effect is cleared.
TEST_F(WorkspacePageTest, EmptyRowsFollowEachEffectsRule) {
    Set(cvo::cvWorkspaceBackupPath, com::Variant(u"./backup"));
    Show(u"General");
    Type(u"Backup Path", u"");
    EXPECT_EQ(Cell(u"Backup Path"), u"./backup");
    EXPECT_EQ(Get(cvo::cvWorkspaceBackupPath), com::Variant(u"./backup"));
    Type(u"Default Node Symbol", u"");
    EXPECT_EQ(Cell(u"Default Node Symbol"), u"");
    EXPECT_EQ(Get(cvo::cvWorkspaceDefaultNodeSymbol), com::Variant(u""));
    EXPECT_THAT(writes, IsEmpty());

    writes.clear();
    ASSERT_EQ(workspace_->SetHighlightingEffect(cvo::cvHighlightLineStyle, com::Variant(2)),
              com::S_OK);
    SelectTab(u"Highlight");
    EXPECT_EQ(Cell(u"Line Style"), u"Dashed");
    Choose(u"Line Style", u"");
    // The empty word removes the effect through a call of its own instead of storing an empty
    // value.
    EXPECT_THAT(writes, ElementsAre("Clear(1001)"));
    EXPECT_EQ(Cell(u"Line Style"), u"");
    // Starts as -1, the true value of a VariantBool, so the check below passes only if the call
    // really stores 0.
    cvo::VariantBool set = -1;
    workspace_->IsHighlightingEffectSet(cvo::cvHighlightLineStyle, &set);
    EXPECT_EQ(set, 0);
}

TEST_F(WorkspacePageTest, ARefusedValueIsShownOnceAndLeavesTheCell) {
    Set(cvo::cvWorkspaceLineWidth, com::Variant(2));
    Show(u"Effects");
    Messages();
    // The text is no number, so the workspace keeps its width of 2 and the cell goes back to it;
    // the user sees a single message.
    Type(u"Line Width", u"wide");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Cell(u"Line Width"), u"2");
    EXPECT_EQ(Get(cvo::cvWorkspaceLineWidth), com::Variant(2.0));
}

TEST_F(WorkspacePageTest, AChosenFolderIsStoredRelativeToTheSession) {
    Show(u"General");
    const int row = Row(u"Folder Path");
    // The folder has to exist before it is chosen, since a choice that is no folder is ignored, as
    // the end of this test shows.
    std::filesystem::create_directory(dir_ / "symbols");
    // The answer is set before the click, because the folder dialog asks for it during the click.
    ui.AnswerFolder(text::FromUtf8((dir_ / "symbols").string()));
    page.clickOnExtBtn(row);
    EXPECT_EQ(Cell(u"Folder Path"), u"./symbols");
    EXPECT_EQ(Get(cvo::cvWorkspaceFolderPath), com::Variant(u"./symbols"));
    EXPECT_TRUE(host.application.Modified());
    EXPECT_TRUE(host.enabled);
    bool prompted = false;
    // Looks through the logged dialog calls for the folder prompt, whose text has to carry the
    // row's caption after a carriage return.
    for (const win::UiCall& call : ui.Calls())
        if (call.kind == win::UiKind::Folder) prompted = call.text == u"\rFolder Path";
    EXPECT_TRUE(prompted);

    // A cancel, or a choice that is no folder, changes nothing.
    writes.clear();
    ui.AnswerFolder(std::nullopt);
    page.clickOnExtBtn(row);
    ui.AnswerFolder(text::FromUtf8((dir_ / "missing").string()));
    page.clickOnExtBtn(row);
    EXPECT_THAT(writes, IsEmpty());
    EXPECT_EQ(Cell(u"Folder Path"), u"./symbols");
}

} // namespace
} // namespace vesk::designer::pages::testing
