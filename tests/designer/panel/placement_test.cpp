/*
 * Checks where the panel puts its editors and buttons, and how its grid rows are found, styled and
 * reset. The first two tests need no window: they fill a PlacementInput with twips and compare the
 * rectangles computed from it. The others run on the PanelTest fixture and call the manager
 * directly, then read rows, fonts, alignments and widths back from its grid.
 */
#include <gmock/gmock.h>

#include "designer/panel/placement.h"
#include "panel_fixture.h"

namespace vesk::designer::panel::testing {
namespace {

using forms::Rect;

// The grid at (100, 200), 6000 wide and high enough for its 10 rows unless said otherwise; the
// cell (1200, 300, 2000, 285); buttons 300 wide; the list 315 high.
PlacementInput Sample() {
    PlacementInput in;
    in.grid = {100, 200, 6000, 289 * 10};
    in.cell = {1200, 300, 2000, 285};
    in.rows = 10;
    in.btnExtWidth = 300;
    in.btnEdtWidth = 300;
    in.cmbHeight = 315;
    return in;
}

// Cell places are relative to the grid, so the text editor starts at 100 + 1200 = 1300 and 200 +
// 300 = 500. Its width is the cell's less 56, 1944 here, while the list starts 32 further left and
// gives up only 32, so it gets 1968. The button's left edge is 100 + 6000 - 300 - 32 = 5768,
// whatever the cell's width.
TEST(Placement, EditorsLieOverTheCellClearOfTheExtensionButtonAndTheScrollBar) {
    struct Case {
        const char* what;
        PlacementInput in;
        Rect text;
        Rect combo;
        Rect button;
    };
    PlacementInput ext = Sample();
    // A visible extension button takes its 300 from both editors: 1944 becomes 1644 and 1968
    // becomes 1668.
    ext.btnExtVisible = true;
    PlacementInput scroll = Sample();
    // The bar takes 256 from both editors and moves the button left by as much, from 5768 to 5512.
    scroll.grid.height -= 1; // one twip lower than its rows: the scroll bar shows
    PlacementInput narrow = Sample();
    // Here 40 - 56 - 300 is negative, and the width is held at 0 instead.
    narrow.cell.width = 40;
    narrow.btnExtVisible = true;
    PlacementInput wide = Sample();
    // The text editor's margin uses up the whole cell, 56 - 56 = 0, while the list keeps 56 - 32 =
    // 24.
    wide.cell.width = 56;
    const Case cases[] = {
        {"plain", Sample(), {1300, 500, 1944, 277}, {1268, 485, 1968, 315}, {5768, 484, 300, 285}},
        {"extension button",
         ext,
         {1300, 500, 1644, 277},
         {1268, 485, 1668, 315},
         {5768, 484, 300, 285}},
        {"scroll bar",
         scroll,
         {1300, 500, 1688, 277},
         {1268, 485, 1712, 315},
         {5512, 484, 300, 285}},
        {"narrow cell", narrow, {1300, 500, 0, 277}, {1268, 485, 0, 315}, {5768, 484, 300, 285}},
        {"exactly the margin",
         wide,
         {1300, 500, 0, 277},
         {1268, 485, 24, 315},
         {5768, 484, 300, 285}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TxtRect(c.in), c.text);
        EXPECT_EQ(CmbRect(c.in), c.combo);
        EXPECT_EQ(BtnRect(c.in), c.button);
        EXPECT_EQ(PicColorRect(c.in), c.button);
        // The Unicode editor shares the place of the plain one but is 10 lower in height, 267
        // instead of 277.
        Rect unicode = c.text;
        unicode.height -= 10;
        EXPECT_EQ(TxtUnicodeRect(c.in), unicode);
    }
}

TEST(Placement, ButtonsStayInsideTheWindowWhileTheSwatchMayNot) {
    PlacementInput in = Sample();
    in.grid = {0, 0, 400, 289 * 10};
    // 400 - 300 - 32 = 68: the edit button there, the browse button left of it (held at 0).
    EXPECT_EQ(BtnEdtRect(in).left, 68);
    // 68 - 300 would be -232, outside the window.
    EXPECT_EQ(BtnBrwRect(in).left, 0);
    // The extension button moves left of the edit button only while that one shows.
    EXPECT_EQ(BtnExtRect(in).left, 68);
    in.btnEdtVisible = true;
    EXPECT_EQ(BtnExtRect(in).left, 0);
    in.grid.height = 100; // the scroll bar takes 256 more
    // 68 - 256 gives -188. The button is held at 0, but the swatch in the next check keeps the
    // negative place, so the two rectangles agree only while the place is not negative.
    EXPECT_EQ(BtnRect(in).left, 0);
    EXPECT_EQ(PicColorRect(in).left, 68 - 256);
    // Browse moves left by the edit button's width even when that one is hidden.
    in = Sample();
    EXPECT_EQ(BtnBrwRect(in).left, BtnEdtRect(in).left - 300);
    // Places past 16 bits stay exact.
    in.grid = {40000, 50000, 70000, 289 * 10};
    EXPECT_EQ(TxtRect(in).left, 41200);
    // The 332 is the button's width of 300 plus the gap of 32 to the right edge.
    EXPECT_EQ(BtnRect(in).left, 40000 + 70000 - 332);
}

TEST_F(PanelTest, GetRowFindsTheFirstRowOfAnExactCaption) {
    EXPECT_EQ(Row(u"General"), 0);
    EXPECT_EQ(Row(u"Name"), 1);
    EXPECT_EQ(Row(u"name"), -1);
    EXPECT_EQ(Row(u"Name "), -1);
    // Row 5 now repeats the caption of row 1, and the upper one must still win.
    m().grid.SetTextMatrix(5, 0, u"Name");
    EXPECT_EQ(Row(u"Name"), 1);
    m().grid.SetRows(0);
    EXPECT_EQ(Row(u"Name"), -1);
}

TEST_F(PanelTest, SectionRowsAreBoldLeftCaptionsAndTheValueIsLeftAlone) {
    m().grid.SetRow(4);
    m().grid.SetCol(1);
    // Made bold beforehand, so that a section call which also touched the value column would show.
    m().grid.SetCellFontBold(true);
    m().SetSectionRow(4);
    // Styling a row moves the current cell to its caption and leaves it there. A caller that needs
    // its old cell must set it again.
    EXPECT_EQ(m().grid.Row(), 4);
    EXPECT_EQ(m().grid.Col(), 0);
    EXPECT_TRUE(m().grid.BoldAt(4, 0));
    EXPECT_EQ(m().grid.AlignmentAt(4, 0), forms::kAlignLeftCenter);
    EXPECT_TRUE(m().grid.BoldAt(4, 1));
    m().SetNormalRow(4);
    EXPECT_FALSE(m().grid.BoldAt(4, 0));
    EXPECT_EQ(m().grid.AlignmentAt(4, 0), forms::kAlignRightCenter);
}

TEST_F(PanelTest, ResetGridLeavesSeventyBlankHiddenRowsAndSharesTheWidth) {
    struct Case {
        // 0 puts the captions to the right, -1 to the left.
        int labelAlign;
        int cols;
        int fixedCols;
        // The shares add up to the grid's width of 6000: two fifths and three fifths for two
        // columns, one fifth and twice two fifths for three.
        std::vector<int> widths;
        int captionAlignment;
    };
    const Case cases[] = {
        {0, 2, 1, {2400, 3600}, forms::kAlignRightCenter},
        {-1, 2, 1, {2400, 3600}, forms::kAlignLeftCenter},
        {0, 1, 0, {6000}, forms::kAlignRightCenter},
        {0, 3, 1, {1200, 2400, 2400}, forms::kAlignRightCenter},
        {0, 4, 1, {1200, 2400, 1200, 1200}, forms::kAlignRightCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cols);
        m().ResetGrid(c.labelAlign, c.cols, c.fixedCols, 0);
        forms::Grid& grid = m().grid;
        EXPECT_FALSE(grid.Visible());
        EXPECT_EQ(grid.Rows(), 70);
        EXPECT_EQ(grid.Cols(), c.cols);
        EXPECT_EQ(grid.FixedCols(), c.fixedCols);
        EXPECT_EQ(grid.FixedRows(), 0);
        EXPECT_EQ(grid.TextMatrix(1, 0), u"");
        EXPECT_FALSE(grid.BoldAt(0, 0));
        EXPECT_EQ(grid.AlignmentAt(3, 0), c.captionAlignment);
        // With a single column there is no value column to look at.
        if (c.cols > 1) {
            EXPECT_EQ(grid.AlignmentAt(3, 1), forms::kAlignLeftCenter);
        }
        for (int col = 0; col < c.cols; ++col)
            EXPECT_EQ(grid.ColWidth(col), c.widths[static_cast<std::size_t>(col)]);
        // The reset leaves the current cell at the last row and column, so code that relies on a
        // current row must choose one afterwards.
        EXPECT_EQ(grid.Row(), 69);
        EXPECT_EQ(grid.Col(), c.cols - 1);
    }
    // Five columns keep the widths they had.
    m().grid.SetCols(5);
    // A width that no share of 6000 in the cases above gives, so a recalculation would be noticed.
    m().grid.SetColWidth(4, 777);
    m().ResetGrid(0, 5, 1, 0);
    EXPECT_EQ(m().grid.ColWidth(4), 777);
}

} // namespace
} // namespace vesk::designer::panel::testing
