/*
 * Keeps a grid's cells in one row-major vector, together with the column widths, the current cell
 * and the first scrolled row. Program calls check their indices, change the state and tell the
 * view, if there is one; changes of shape all go through Reshape, which brings the current cell
 * and top row back into range. The User methods stand for mouse and keyboard input and also raise
 * the events, which the program's setters do not.
 */
#include "platform/forms/grid.h"

#include <algorithm>
#include <string>

#include "platform/forms/collation.h"
#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"

namespace vesk::forms {
namespace {

constexpr int kDefaultColWidth = 960;

[[noreturn]] void OutOfRange(const char* what, int value) {
    throw FormsError(FormsErrorCode::OutOfRange,
                     std::string("grid ") + what + " " + std::to_string(value) + " out of range");
}

} // namespace

Grid::Grid() {
    Reshape(2, 2);
}

void Grid::Raise(const std::function<void()>& event) {
    if (event) event();
}

Grid::Cell& Grid::At(int row, int col) {
    // With 3 columns, row 2 column 1 is index 7. The cast comes before the product, which at the
    // largest allowed shape does not fit an int. Callers check the range.
    return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

const Grid::Cell& Grid::At(int row, int col) const {
    return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

void Grid::CheckCell(int row, int col) const {
    if (row < 0 || row >= rows_) OutOfRange("row", row);
    if (col < 0 || col >= cols_) OutOfRange("column", col);
}

void Grid::Reshape(int rows, int cols) {
    // Taken from the old shape; the vector itself may be longer, as it keeps spare cells.
    const std::size_t used = static_cast<std::size_t>(rows_) * cols_;
    const std::size_t needed = static_cast<std::size_t>(rows) * cols;
    if (cols == cols_) {
        // Rows come and go at the end: cells past the used ones keep their storage for the next
        // growth, and come back empty.
        if (cells_.size() < needed) cells_.resize(needed);
        // With 2 columns, going from 3 rows to 4 empties cells 6 and 7, which may still hold what
        // an earlier, taller grid left there.
        for (std::size_t i = used; i < needed; ++i)
            Reset(cells_[i]);
    } else {
        // Another column count changes the index of each cell, so the common part moves to a new
        // vector. At() still counts with the old cols_ here, so the members change only
        // afterwards.
        std::vector<Cell> cells(needed);
        for (int r = 0; r < std::min(rows, rows_); ++r)
            for (int c = 0; c < std::min(cols, cols_); ++c)
                cells[static_cast<std::size_t>(r) * cols + c] = std::move(At(r, c));
        cells_ = std::move(cells);
    }
    rows_ = rows;
    cols_ = cols;
    // Columns that remain keep their width.
    colWidths_.resize(static_cast<std::size_t>(cols), kDefaultColWidth);
    // The current cell stays on the cells that remain, below the fixed ones where there are any.
    row_ = std::clamp(row_, std::min(fixedRows_, rows_ - 1), std::max(rows_ - 1, 0));
    // With 4 columns and 1 fixed, column 5 becomes 3 and column 0 becomes 1. With no columns the
    // bounds are -1 and 0, still in the order clamp requires.
    col_ = std::clamp(col_, std::min(fixedCols_, cols_ - 1), std::max(cols_ - 1, 0));
    topRow_ =
        std::clamp(topRow_, std::min(fixedRows_, std::max(rows_ - 1, 0)), std::max(rows_ - 1, 0));
    if (view_ != nullptr) view_->ShapeChanged();
}

void Grid::SetRows(int rows) {
    // A count equal to the fixed rows is allowed and leaves no rows to scroll, a case the User
    // methods test for.
    if (rows < 0 || rows < fixedRows_ || rows > 0x7FFFFF) OutOfRange("row count", rows);
    if (rows == rows_) return;
    Reshape(rows, cols_);
}

void Grid::SetCols(int cols) {
    if (cols < 0 || cols < fixedCols_ || cols > 0xFFFF) OutOfRange("column count", cols);
    if (cols == cols_) return;
    Reshape(rows_, cols);
}

void Grid::SetFixedRows(int rows) {
    // The exception for 0 lets a grid without rows have no fixed ones.
    if (rows < 0 || (rows >= rows_ && rows != 0)) OutOfRange("fixed row count", rows);
    // A grid not scrolled stays so: its first row below the fixed ones is the top one.
    if (topRow_ <= fixedRows_) topRow_ = rows;
    // Changed after the test above, which compares the top row with the old count.
    fixedRows_ = rows;
    // The shape is the same, so no cell is touched; this moves the current cell out of the fixed
    // rows and tells the view.
    Reshape(rows_, cols_);
}

void Grid::SetFixedCols(int cols) {
    if (cols < 0 || (cols >= cols_ && cols != 0)) OutOfRange("fixed column count", cols);
    fixedCols_ = cols;
    Reshape(rows_, cols_);
}

// The reference points into the cell storage: it is good only until the cell is written or the
// grid is reshaped, cleared or sorted.
const std::u16string& Grid::TextMatrix(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).text;
}

void Grid::SetTextMatrix(int row, int col, std::u16string text) {
    CheckCell(row, col);
    At(row, col).text = std::move(text);
    if (view_ != nullptr) view_->CellChanged(row, col);
}

void Grid::CopyTextMatrix(int row, int col, std::u16string_view text) {
    CheckCell(row, col);
    // Copies into the cell's own string, which can reuse its storage, where SetTextMatrix takes
    // over the caller's string.
    At(row, col).text.assign(text);
    if (view_ != nullptr) view_->CellChanged(row, col);
}

void Grid::Reset(Cell& cell) {
    cell.text.clear();
    cell.bold = false;
    cell.alignment = kAlignGeneral;
    cell.back = -1;
}

// Unlike UserMove this raises no leave or enter event, and it accepts a fixed row. The grid does
// not scroll to the row.
void Grid::SetRow(int row) {
    if (row < 0 || row >= rows_) OutOfRange("row", row);
    row_ = row;
    if (view_ != nullptr) view_->CurrentChanged();
}

void Grid::SetCol(int col) {
    if (col < 0 || col >= cols_) OutOfRange("column", col);
    col_ = col;
    if (view_ != nullptr) view_->CurrentChanged();
}

bool Grid::CellFontBold() const {
    return BoldAt(row_, col_);
}

void Grid::SetCellFontBold(bool bold) {
    // Needed even for the current cell: a grid without rows or columns still has a current
    // position but no cell there.
    CheckCell(row_, col_);
    At(row_, col_).bold = bold;
    if (view_ != nullptr) view_->CellChanged(row_, col_);
}

int Grid::CellAlignment() const {
    return AlignmentAt(row_, col_);
}

void Grid::SetCellAlignment(int code) {
    CheckCell(row_, col_);
    if (code < 0 || code > 9) OutOfRange("alignment", code);
    At(row_, col_).alignment = code;
    if (view_ != nullptr) view_->CellChanged(row_, col_);
}

std::int32_t Grid::CellBackColor() const {
    return BackColorAt(row_, col_);
}

void Grid::SetCellBackColor(std::int32_t color) {
    CheckCell(row_, col_);
    At(row_, col_).back = color;
    if (view_ != nullptr) view_->CellChanged(row_, col_);
}

bool Grid::BoldAt(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).bold;
}

int Grid::AlignmentAt(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).alignment;
}

std::int32_t Grid::BackColorAt(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).back;
}

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) OutOfRange("column", col);
    return colWidths_[static_cast<std::size_t>(col)];
}

void Grid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) OutOfRange("column", col);
    // A negative width becomes 0, and CellAt never finds a column of width 0.
    colWidths_[static_cast<std::size_t>(col)] = std::max(twips, 0);
    if (view_ != nullptr) view_->ColWidthChanged(col);
}

void Grid::SetTopRow(int row) {
    if (row < fixedRows_ || row >= rows_) OutOfRange("top row", row);
    topRow_ = row;
    if (view_ != nullptr) view_->TopRowChanged();
}

void Grid::SetVisible(bool visible) {
    visible_ = visible;
    if (view_ != nullptr) view_->VisibleChanged();
}

void Grid::SetClientSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

void Grid::Clear() {
    // Counts by the shape, not by the vector's size, which may include spare cells. Fixed cells
    // are emptied too, while widths and shape stay.
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows_) * cols_; ++i)
        Reset(cells_[i]);
    if (view_ != nullptr) view_->ShapeChanged();
}

// Orders the rows below the fixed ones by one column's text, ignoring case. The current cell and
// top row keep their numbers and do not follow the rows that move.
void Grid::Sort(int col) {
    if (col < 0 || col >= cols_) OutOfRange("column", col);
    if (rows_ - fixedRows_ < 2) return;
    std::vector<std::pair<std::u16string, int>> keys;
    // Each key is made once per row and carries its row number, so the sort moves keys and not
    // whole rows.
    for (int r = fixedRows_; r < rows_; ++r)
        keys.emplace_back(SortKey(At(r, col).text), r);
    // Stable: "b", "A", "a" in rows 1 to 3 come out as rows 2, 3, 1, the equal keys in their
    // former order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // As long as the old vector, so that the spare cells remain available.
    std::vector<Cell> sorted(cells_.size());
    std::move(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(fixedRows_) * cols_,
              sorted.begin());
    int to = fixedRows_;
    for (const auto& key : keys) {
        for (int c = 0; c < cols_; ++c)
            sorted[static_cast<std::size_t>(to) * cols_ + c] = std::move(At(key.second, c));
        ++to;
    }
    cells_ = std::move(sorted);
    if (view_ != nullptr) view_->ShapeChanged();
}

Rect Grid::CellRect(int row, int col) const {
    CheckCell(row, col);
    Rect r;
    for (int c = 0; c < col; ++c)
        r.left += colWidths_[static_cast<std::size_t>(c)];
    r.width = colWidths_[static_cast<std::size_t>(col)];
    // With 1 fixed row and top row 5, row 6 lies 2 row heights down. A row scrolled off, such as
    // 3, gets a negative top, and row 4 lands on the fixed row, so the caller must tell whether it
    // shows.
    r.top = row < fixedRows_ ? row * kRowHeight : (fixedRows_ + row - topRow_) * kRowHeight;
    r.height = kRowHeight;
    return r;
}

// The reverse of CellRect for rows in view. When it returns false, row and col may be unset or out
// of range and must not be used.
bool Grid::CellAt(int x, int y, int& row, int& col) const {
    if (x < 0 || y < 0) return false;
    int left = 0;
    col = -1;
    for (int c = 0; c < cols_; ++c) {
        left += colWidths_[static_cast<std::size_t>(c)];
        // The right edge belongs to the next column.
        if (x < left) {
            col = c;
            break;
        }
    }
    const int band = y / kRowHeight;
    // With 1 fixed row and top row 5, band 0 is row 0 and band 2 is row 6.
    row = band < fixedRows_ ? band : topRow_ + band - fixedRows_;
    return col >= 0 && row < rows_;
}

int Grid::VisibleRows() const {
    // Whole rows below the fixed ones; a row cut off at the bottom does not count. At least 1, so
    // that a page key still moves in a tiny grid.
    return std::max(1, height_ / kRowHeight - fixedRows_);
}

// Scrolls just far enough to show the current row. With 4 visible rows from row 5, moving to row 9
// makes 6 the top row, and moving to row 3 makes it 3.
void Grid::FollowCurrent() {
    int top = topRow_;
    if (row_ >= fixedRows_ && row_ < top) top = row_;
    if (row_ >= top + VisibleRows()) top = row_ - VisibleRows() + 1;
    if (top == topRow_) return;
    topRow_ = top;
    if (view_ != nullptr) view_->TopRowChanged();
    Raise(events.scroll);
}

void Grid::UserMove(int row, int col) {
    if (row == row_ && col == col_) return;
    // Raised while the current cell is still the old one, so that the handler can read what is
    // being left; enterCell then sees the new one.
    Raise(events.leaveCell);
    row_ = row;
    col_ = col;
    if (view_ != nullptr) view_->CurrentChanged();
    Raise(events.enterCell);
}

void Grid::UserClick(int row, int col, int button, int shift, int x, int y) {
    CheckCell(row, col);
    if (button == kLeftButton) {
        // A click on a fixed row keeps the current row but still takes the column, and a fixed
        // column works the same way.
        UserMove(row < fixedRows_ ? row_ : row, col < fixedCols_ ? col_ : col);
    }
    // The release comes before the click, but after the double click in UserDoubleClick.
    if (events.mouseUp) events.mouseUp(button, shift, x, y);
    if (button == kLeftButton) Raise(events.click);
}

void Grid::UserDoubleClick(int row, int col, int x, int y) {
    CheckCell(row, col);
    Raise(events.dblClick);
    if (events.mouseUp) events.mouseUp(kLeftButton, 0, x, y);
}

void Grid::UserKeyDown(int keyCode) {
    int row = row_;
    int col = col_;
    switch (keyCode) {
    case kKeyUp:
        --row;
        break;
    case kKeyDown:
        ++row;
        break;
    case kKeyLeft:
        --col;
        break;
    case kKeyRight:
        ++col;
        break;
    case kKeyPageUp:
        row -= VisibleRows();
        break;
    case kKeyPageDown:
        row += VisibleRows();
        break;
    default:
        return;
    }
    // Without cells beyond the fixed ones there is nowhere to go, and the clamps below would get a
    // lower bound above the upper one.
    if (rows_ <= fixedRows_ || cols_ <= fixedCols_) return;
    // A page step past either end stops at the first or last row.
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col = std::clamp(col, fixedCols_, cols_ - 1);
    if (row == row_ && col == col_) return;
    UserMove(row, col);
    // Follows the move, so that a scroll event comes after enterCell.
    FollowCurrent();
}

void Grid::UserKeyPress(int& keyAscii) {
    // Passed by reference, so that the handler can change the character for the caller.
    if (events.keyPress) events.keyPress(keyAscii);
}

void Grid::UserScroll(int topRow) {
    if (rows_ <= fixedRows_) return;
    // Only the top row moves; the current cell stays where it is and may scroll out of view.
    topRow = std::clamp(topRow, fixedRows_, rows_ - 1);
    if (topRow == topRow_) return;
    topRow_ = topRow;
    if (view_ != nullptr) view_->TopRowChanged();
    Raise(events.scroll);
}

} // namespace vesk::forms
