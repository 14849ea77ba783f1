/*
 * Drives a Grid through its User calls, which stand for mouse and keyboard, and through its
 * setters, which stand for code, and compares what each side causes. The fixture wires the event
 * handlers to one log, where each entry also holds the current cell at the moment the event fired,
 * so both the order of events and the time of the move are checked. The plain Grid tests use no
 * handlers and cover cell storage, formats, sorting and geometry.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/grid.h"
#include "platform/forms/keys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::forms {
namespace {

// A property page's grid: a caption column and a value column, a fixed caption row, 10 rows.
class GridEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(2);
        // Five row heights: the fixed row and four value rows fit. The paging and scrolling cases
        // below depend on that count.
        grid.SetClientSize(4000, 5 * Grid::kRowHeight);
        grid.events.click = [this] { Note("Click"); };
        grid.events.dblClick = [this] { Note("DblClick"); };
        grid.events.enterCell = [this] { Note("EnterCell"); };
        grid.events.leaveCell = [this] { Note("LeaveCell"); };
        grid.events.scroll = [this] { Note("Scroll"); };
        grid.events.keyPress = [this](int& key) { Note("KeyPress " + std::to_string(key)); };
        grid.events.mouseUp = [this](int button, int, int, int) {
            Note("MouseUp " + std::to_string(button));
        };
    }
    // The position is read while the handler runs, so LeaveCell must fire before the current cell
    // changes and EnterCell after it.
    void Note(std::string event) {
        log.push_back(event + " @" + std::to_string(grid.Row()) + "," + std::to_string(grid.Col()));
    }
    Grid grid;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(GridEventsTest, ClicksRaiseLeaveEnterMouseUpClickInOrder) {
    struct Case {
        const char* what;
        int row, col, button;
        Log events;
    };
    // A click on a fixed row or column moves just the other coordinate: 4,0 from 1,1 lands on 4,1,
    // while 0,1 stays on 1,1 and so raises no LeaveCell or EnterCell, though MouseUp and Click
    // still come.
    const Case cases[] = {
        {"another cell",
         3,
         1,
         kLeftButton,
         {"LeaveCell @1,1", "EnterCell @3,1", "MouseUp 1 @3,1", "Click @3,1"}},
        {"the current cell", 1, 1, kLeftButton, {"MouseUp 1 @1,1", "Click @1,1"}},
        {"a caption keeps the value column",
         4,
         0,
         kLeftButton,
         {"LeaveCell @1,1", "EnterCell @4,1", "MouseUp 1 @4,1", "Click @4,1"}},
        {"the fixed row keeps the row", 0, 1, kLeftButton, {"MouseUp 1 @1,1", "Click @1,1"}},
        {"the right button moves nothing", 5, 1, kRightButton, {"MouseUp 2 @1,1"}},
    };
    for (const Case& c : cases) {
        grid.SetRow(1);
        grid.SetCol(1);
        // Cleared after the cell is put back, so that a case sees the events of its own click and
        // not those of the case before.
        log.clear();
        grid.UserClick(c.row, c.col, c.button);
        EXPECT_EQ(log, c.events) << c.what;
    }
}

TEST_F(GridEventsTest, DoubleClickFollowsTheFirstClick) {
    grid.UserClick(2, 1);
    grid.UserDoubleClick(2, 1);
    EXPECT_EQ(log, (Log{"LeaveCell @1,1", "EnterCell @2,1", "MouseUp 1 @2,1", "Click @2,1",
                        "DblClick @2,1", "MouseUp 1 @2,1"}));
}

TEST_F(GridEventsTest, ArrowKeysMoveWithinTheValueCellsAndScroll) {
    struct Case {
        int fromRow, key;
        Log events;
    };
    // Row 0 and column 0 are fixed, so Up from row 1 and Left from column 1 do nothing, as does
    // Down from the last row, 9. PageDown moves by the four visible value rows, 1 to 5, which then
    // has to scroll into view.
    const Case cases[] = {
        {1, kKeyUp, {}},
        {9, kKeyDown, {}},
        {1, kKeyLeft, {}},
        {2, kKeyUp, {"LeaveCell @2,1", "EnterCell @1,1"}},
        // Four value rows show: the fifth scrolls one row.
        {4, kKeyDown, {"LeaveCell @4,1", "EnterCell @5,1", "Scroll @5,1"}},
        {1, kKeyPageDown, {"LeaveCell @1,1", "EnterCell @5,1", "Scroll @5,1"}},
        {1, 65, {}},
    };
    for (const Case& c : cases) {
        // An earlier case may have scrolled; without this reset the step from row 4 to 5 might
        // need no Scroll.
        grid.SetTopRow(1);
        grid.SetRow(c.fromRow);
        grid.SetCol(1);
        log.clear();
        grid.UserKeyDown(c.key);
        EXPECT_EQ(log, c.events) << "from " << c.fromRow << " key " << c.key;
    }
}

TEST_F(GridEventsTest, CodeRaisesNothingAndKeyPressGoesToTheHandler) {
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetRow(r);
        grid.SetCol(0);
        grid.SetCellFontBold(true);
        grid.SetCol(1);
        grid.SetText(std::u16string{u'v', static_cast<char16_t>(u'0' + r)});
    }
    grid.SetTopRow(4);
    EXPECT_TRUE(log.empty());
    // Replaces the logging handler. The key goes by reference, so the zero set here must reach the
    // caller's variable.
    grid.events.keyPress = [](int& key) { key = 0; };
    int key = 13;
    grid.UserKeyPress(key);
    EXPECT_EQ(key, 0);
    // Row 4 is the top row already, so a user scroll to it is no change and raises nothing.
    grid.UserScroll(4);
    EXPECT_TRUE(log.empty());
    // Out of range is cut to the last row, 9, not refused. The 9 in the logged entry is the
    // current row left by the loop above, not the top row.
    grid.UserScroll(99);
    EXPECT_EQ(grid.TopRow(), 9);
    EXPECT_EQ(log, (Log{"Scroll @9,1"}));
}

TEST(Grid, CellsKeepTheirPlaceThroughReshapesAndReadEmptyUnwritten) {
    Grid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetTextMatrix(2, 2, u"x");
    g.SetTextMatrix(1, 0, u"caption");
    EXPECT_EQ(g.TextMatrix(2, 1), u"");
    g.SetRows(70);
    // A new column count changes how many cells a row has; 2,2 and 1,0 must still be found under
    // their old coordinates.
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(2, 2), u"x");
    EXPECT_EQ(g.TextMatrix(1, 0), u"caption");
    EXPECT_EQ(g.TextMatrix(69, 3), u"");
    g.SetRows(2);
    EXPECT_THROW(g.TextMatrix(2, 2), FormsError);
    EXPECT_EQ(g.TextMatrix(1, 0), u"caption");
    EXPECT_THROW(g.SetRow(2), FormsError);
    // With two rows, two fixed ones would leave none to scroll, so the call is refused.
    EXPECT_THROW(g.SetFixedRows(2), FormsError);
    g.Clear();
    EXPECT_EQ(g.TextMatrix(1, 0), u"");
    EXPECT_EQ(g.Rows(), 2);
}

TEST(Grid, RowsThatComeBackAfterAShrinkAreNew) {
    Grid g;
    g.SetRows(4);
    g.CopyTextMatrix(3, 1, u"a long text that needs storage of its own");
    g.SetRow(3);
    g.SetCellFontBold(true);
    g.SetCellBackColor(0x808080);
    // Drops row 3 with its text, bold and colour. The call after it keeps the shape, and growing
    // again must not bring the old content back.
    g.SetRows(2);
    g.SetFixedRows(1); // same shape
    g.SetRows(4);
    EXPECT_EQ(g.TextMatrix(3, 1), u"");
    EXPECT_FALSE(g.BoldAt(3, 1));
    // -1 means that the cell has no background colour of its own.
    EXPECT_EQ(g.BackColorAt(3, 1), -1);
    g.CopyTextMatrix(3, 1, u"again");
    EXPECT_EQ(g.TextMatrix(3, 1), u"again");
    EXPECT_THROW(g.CopyTextMatrix(4, 1, u"x"), FormsError);
}

TEST(Grid, FormatsBelongToTheCurrentCell) {
    Grid g;
    g.SetRows(3);
    g.SetRow(2);
    g.SetCol(0);
    g.SetCellFontBold(true);
    g.SetCellAlignment(kAlignLeftCenter);
    g.SetCellBackColor(0x808080);
    // The column stays 0, so the current cell is now 1,0, which was never formatted. The At calls
    // below read 2,0 without moving the current cell.
    g.SetRow(1);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.CellBackColor(), -1);
    EXPECT_TRUE(g.BoldAt(2, 0));
    EXPECT_EQ(g.AlignmentAt(2, 0), kAlignLeftCenter);
    EXPECT_EQ(g.BackColorAt(2, 0), 0x808080);
}

TEST(Grid, SortOrdersRowsIgnoringCaseAndKeepsEqualOnesInOrder) {
    Grid g;
    g.SetRows(6);
    const char16_t* captions[] = {u"Width", u"arrow", u"Colour", u"Arrow", u"colour"};
    for (int r = 1; r < 6; ++r) {
        g.SetTextMatrix(r, 0, captions[r - 1]);
        // The second column records the row each caption started in, which shows whether whole
        // rows moved and how ties fell: arrow from row 2 stays ahead of Arrow from row 4.
        g.SetTextMatrix(r, 1, std::u16string(1, static_cast<char16_t>(u'0' + r)));
    }
    // Would sort last if the fixed row took part; it must stay in row 0.
    g.SetTextMatrix(0, 0, u"zz header");
    g.Sort(0);
    const std::u16string expected[][2] = {
        {u"arrow", u"2"}, {u"Arrow", u"4"}, {u"Colour", u"3"}, {u"colour", u"5"}, {u"Width", u"1"}};
    for (int r = 1; r < 6; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), expected[r - 1][0]);
        EXPECT_EQ(g.TextMatrix(r, 1), expected[r - 1][1]);
    }
    EXPECT_EQ(g.TextMatrix(0, 0), u"zz header");
}

TEST(Grid, CellPlacesFollowColumnWidthsAndTheTopRow) {
    Grid g;
    g.SetRows(20);
    g.SetColWidth(0, 1600);
    g.SetColWidth(1, 2400);
    EXPECT_EQ(g.CellRect(3, 1), (Rect{1600, 3 * 289, 2400, 289}));
    g.SetTopRow(3);
    // The top row sits right under the fixed row, at 1 * 289, while the fixed row stays at 0. Rows
    // scrolled past get a negative top.
    EXPECT_EQ(g.CellRect(3, 1).top, 289);
    EXPECT_EQ(g.CellRect(0, 0).top, 0);
    EXPECT_LT(g.CellRect(1, 1).top, 0);
    int row = 0;
    int col = 0;
    // The y of 583 lies in the third band of 289. The first is the fixed row and the second is row
    // 3, so this is row 4; x is past the 1600 of column 0.
    ASSERT_TRUE(g.CellAt(1700, 289 * 2 + 5, row, col));
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 1);
    // The columns end at 1600 + 2400 = 4000.
    EXPECT_FALSE(g.CellAt(4001, 10, row, col));
}

} // namespace
} // namespace vesk::forms
