/*
 * Checks how a grid row's caption decides the editor, buttons, list entries and swatch shown for
 * it. The PanelTest cases select a row, call SetEdtControl and read the controls back, while the
 * RowEditors case asks the caption table directly and needs no panel. The loops reuse one panel,
 * so its controls keep what the previous row left until that is cleared or overwritten.
 */
#include <gmock/gmock.h>

#include "designer/panel/row_editors.h"
#include "panel_fixture.h"

namespace vesk::designer::panel::testing {
namespace {

std::vector<std::u16string> Entries(const forms::ComboBox& list) {
    std::vector<std::u16string> entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries.push_back(list.List(i));
    return entries;
}

// What shows after a row's editor was prepared: its editor, the buttons and the swatch.
std::string Shown(ControlManager& m) {
    std::string shown;
    // The order of these calls fixes the order of the names, whatever order the controls were
    // shown in; a row with nothing visible gives "".
    const auto add = [&](const forms::Placement& control, const char* name) {
        if (control.Visible()) shown += std::string(shown.empty() ? "" : " ") + name;
    };
    add(m.txtAscii, "TxtAscii");
    add(m.txtUnicode, "TxtUnicode");
    add(m.cmbList, "CmbList");
    add(m.cmbEdit, "CmbEdit");
    add(m.btnExt, "BtnExt");
    add(m.btnEdt, "BtnEdt");
    add(m.btnBrw, "BtnBrw");
    add(m.picColor, "PicColor");
    return shown;
}

TEST_F(PanelTest, EachCaptionGetsItsEditorOnEveryPage) {
    struct Case {
        std::u16string caption;
        Editor editor;
        std::string shown;
        std::vector<std::u16string> list; // the list's entries, for list rows
    };
    // Editor and buttons are expected separately: Query has no editor yet still shows BtnExt.
    // Lists are compared in order, and the u"" at the end is a real blank entry, which Frame
    // Visibility has and Visibility lacks.
    const Case cases[] = {
        {u"Name", Editor::TxtAscii, "TxtAscii", {}},
        {u"Line Style",
         Editor::CmbList,
         "CmbList",
         {u"Dotted", u"Dashed", u"Solid", u"DashedDotted", u"DashDotDot", u""}},
        {u"Visibility", Editor::CmbList, "CmbList", {u"Visible", u"Invisible"}},
        {u"Frame Visibility", Editor::CmbList, "CmbList", {u"Visible", u"Invisible", u""}},
        {u"Line Color", Editor::TxtAscii, "TxtAscii PicColor", {}},
        {u"Symbol Name", Editor::TxtUnicode, "TxtUnicode BtnEdt BtnBrw", {}},
        {u"Legend Notes", Editor::TxtUnicode, "TxtUnicode", {}},
        {u"Text Font",
         Editor::CmbList,
         "CmbList BtnExt",
         {u"Arial", u"Courier New", u"Symbol", u""}},
        {u"Query", Editor::None, "BtnExt", {}},
        {u"Backup Path", Editor::TxtAscii, "TxtAscii BtnExt", {}},
        {u"Folder Path", Editor::TxtAscii, "TxtAscii BtnExt", {}},
        {u"Pattern Model", Editor::CmbList, "CmbList", {u"C", u"B", u"A", u""}},
        {u"Display Flag Model", Editor::CmbList, "CmbList", {u"F1", u"F2", u""}},
        {u"Data Source", Editor::CmbList, "CmbList BtnExt", {u"Plant", u"Archive", u""}},
        {u"Hatch Style",
         Editor::CmbList,
         "CmbList",
         {u"HatchHorizontal", u"HatchVertical", u"Hatch45", u"Hatch135", u""}},
        // A row the table does not know gets nothing; the page edits it its own way.
        {u"Own Row", Editor::None, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.caption));
        // Hiding the controls and emptying the list before each case ensures that what is read
        // afterwards came from this row alone.
        m().HideInformation();
        m().cmbList.Clear();
        const int row = Row(c.caption);
        ASSERT_GE(row, 0);
        m().grid.SetRow(row);
        EXPECT_EQ(m().SetEdtControl(row), c.editor);
        EXPECT_EQ(m().GetEdtControl(row), c.editor);
        EXPECT_EQ(Shown(m()), c.shown);
        if (c.editor == Editor::CmbList) {
            EXPECT_EQ(Entries(m().cmbList), c.list);
            // Filling the list selects nothing: the index is -1 while no entry is chosen.
            EXPECT_EQ(m().cmbList.ListIndex(), -1);
        }
    }
}

// The editor a caption names, for captions the pages prepare themselves too.
TEST(RowEditors, CaptionsNameTheirEditor) {
    struct Case {
        std::u16string caption;
        Editor editor;
    };
    // Matching respects case: "name" finds no editor, while "Name" in the test above gets
    // TxtAscii.
    const Case cases[] = {
        {u"Text Precision", Editor::TxtAscii},
        {u"Font Symbol Angle", Editor::TxtAscii},
        {u"Text Background Color", Editor::TxtAscii},
        {u"Default Flag Symbol", Editor::TxtUnicode},
        {u"Pattern Text", Editor::TxtUnicode},
        {u"Graphic Effect", Editor::CmbList},
        {u"Label Display Mode", Editor::CmbList},
        {u"Font Symbol", Editor::CmbList},
        {u"Identifier", Editor::None},
        {u"Query", Editor::None},
        {u"name", Editor::None},
        {u"Resizing", Editor::CmbList},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorOf(c.caption), c.editor) << text::ToUtf8(c.caption);
    // An entry can hold several captions, so they are summed over the table: 82 captions in 47
    // entries.
    std::size_t captions = 0;
    for (const RowEditorEntry& entry : RowEditorTable())
        captions += entry.captions.size();
    EXPECT_EQ(RowEditorTable().size(), 47u);
    EXPECT_EQ(captions, 82u);
}

TEST_F(PanelTest, AColourRowPaintsItsSwatchFromItsValueOrTheWorkspaceDefault) {
    struct Case {
        std::u16string caption;
        std::u16string value;
        std::int32_t swatch;
    };
    // A value is looked up as a palette entry, so 7 gives (255, 165, 0). An empty value takes the
    // default belonging to the caption, whereas text without a leading number, such as abc, gives
    // black and not that default.
    const Case cases[] = {
        {u"Fill Color", u"", forms::ColourNumber(0, 255, 0)}, // the workspace's fill colour
        {u"Line Color", u"", forms::ColourNumber(255, 0, 0)}, // its line colour
        {u"Frame Fill Color", u"", 0},                        // no default: black
        {u"Fill Color", u"7", forms::ColourNumber(255, 165, 0)},
        {u"Fill Color", u"7abc", forms::ColourNumber(255, 165, 0)}, // the leading number
        {u"Fill Color", u"255", forms::ColourNumber(255, 255, 255)},
        {u"Fill Color", u"abc", 0},
        // Beyond the palette: no entry, black.
        {u"Fill Color", u"65280", 0},
        {u"Fill Color", u"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.caption + u" " + c.value));
        const int row = Row(c.caption);
        // Written before SetEdtControl, which paints the swatch from the cell's text at that
        // moment.
        m().grid.SetTextMatrix(row, 1, c.value);
        m().grid.SetRow(row);
        m().SetEdtControl(row);
        EXPECT_EQ(m().picColor.BackColor(), c.swatch);
        EXPECT_TRUE(m().picColor.Visible());
    }
}

TEST_F(PanelTest, FontsAndGreyedRows) {
    // Without host fonts the row still gets its list, holding just the blank entry.
    host.fonts.names.clear();
    const int font = Row(u"Text Font");
    m().grid.SetRow(font);
    EXPECT_EQ(m().SetEdtControl(font), Editor::CmbList);
    EXPECT_EQ(Entries(m().cmbList), std::vector<std::u16string>{u""});

    // A value cell painted grey opens nothing over it.
    m().HideInformation();
    const int hatch = Row(u"Hatch Style");
    m().grid.SetRow(hatch);
    // SetCellBackColor names no cell, so the row and column have to be set first.
    m().grid.SetCol(1);
    m().grid.SetCellBackColor(0x808080);
    // Emptied so that the count of 0 below proves the list was not filled; an ungreyed Hatch Style
    // row would put five entries in it.
    m().cmbList.Clear();
    EXPECT_EQ(m().SetEdtControl(hatch), Editor::None);
    EXPECT_EQ(Shown(m()), "");
    EXPECT_EQ(m().cmbList.ListCount(), 0);
}

} // namespace
} // namespace vesk::designer::panel::testing
