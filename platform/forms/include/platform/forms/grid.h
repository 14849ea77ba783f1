// The property grid: cells of text in rows and columns counted from 0, the first rows and
// columns fixed (captions, never current), one current cell, and cell formats.
//
// Only the user's actions raise events: code that sets Row, Col or TopRow raises none, so a page
// can format every cell without opening editors. A click that moves the current cell raises
// LeaveCell, EnterCell, MouseUp, Click in that order; an arrow key LeaveCell, EnterCell (and
// Scroll when the top row follows).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/units.h"

namespace vesk::forms {

inline constexpr int kAlignGeneral = 0;
inline constexpr int kAlignLeftCenter = 1;
inline constexpr int kAlignRightCenter = 7;

struct GridEvents {
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void()> enterCell;
    std::function<void()> leaveCell;
    std::function<void()> scroll;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int button, int shift, int x, int y)> mouseUp;
};

// What a widget bound to the grid is told when code changes it.
class GridView {
  public:
    virtual ~GridView() = default;
    virtual void ShapeChanged() = 0; // rows, columns, fixed counts or everything
    virtual void CellChanged(int row, int col) = 0;
    virtual void CurrentChanged() = 0;
    virtual void TopRowChanged() = 0;
    virtual void ColWidthChanged(int col) = 0;
    virtual void VisibleChanged() = 0;
};

class Grid {
  public:
    static constexpr int kRowHeight = 289; // twips

    Grid();

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // Cells keep their text where they remain; fixed counts must stay below the counts.
    void SetRows(int rows);
    void SetCols(int cols);
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);

    // Cells never written read "".
    const std::u16string& TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::u16string text);
    // The same, the text copied into the cell's own storage: a page that shows the same cells
    // again allocates nothing.
    void CopyTextMatrix(int row, int col, std::u16string_view text);

    // The current cell; the selection is the current cell alone.
    int Row() const { return row_; }
    int Col() const { return col_; }
    int RowSel() const { return row_; }
    int ColSel() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    const std::u16string& Text() const { return TextMatrix(row_, col_); }
    void SetText(std::u16string text) { SetTextMatrix(row_, col_, std::move(text)); }

    // Formats of the current cell.
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    int CellAlignment() const;
    void SetCellAlignment(int code);
    // A colour number, -1 for the grid's own.
    std::int32_t CellBackColor() const;
    void SetCellBackColor(std::int32_t color);
    bool BoldAt(int row, int col) const;
    int AlignmentAt(int row, int col) const;
    std::int32_t BackColorAt(int row, int col) const;

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The client size in twips, for the rows that show and the cell places.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // Empties every cell's text and format; the shape stays.
    void Clear();
    // Orders the rows below the fixed ones by the column's text, ignoring case, equal texts
    // keeping their order.
    void Sort(int col);

    // A cell's place in twips relative to the grid's client area; rows scrolled above the top
    // row lie under the fixed rows or above the area.
    Rect CellRect(int row, int col) const;
    int CellLeft() const { return CellRect(row_, col_).left; }
    int CellTop() const { return CellRect(row_, col_).top; }
    int CellWidth() const { return CellRect(row_, col_).width; }
    int CellHeight() const { return CellRect(row_, col_).height; }
    // The cell under a point of the client area; false outside the cells.
    bool CellAt(int x, int y, int& row, int& col) const;
    // Rows below the fixed ones that fit the client height (at least 1).
    int VisibleRows() const;

    // The user's actions. A click on a fixed row or column keeps the current row or column.
    void UserClick(int row, int col, int button = 1, int shift = 0, int x = 0, int y = 0);
    // The second click of a double click.
    void UserDoubleClick(int row, int col, int x = 0, int y = 0);
    void UserKeyDown(int keyCode);
    void UserKeyPress(int& keyAscii);
    void UserScroll(int topRow);

    GridEvents events;
    void SetView(GridView* view) { view_ = view; }

  private:
    struct Cell {
        std::u16string text;
        bool bold = false;
        int alignment = kAlignGeneral;
        std::int32_t back = -1;
    };
    // Empties the text (keeping its storage) and the formats.
    static void Reset(Cell& cell);
    Cell& At(int row, int col);
    const Cell& At(int row, int col) const;
    void CheckCell(int row, int col) const;
    void Reshape(int rows, int cols);
    void UserMove(int row, int col);
    void FollowCurrent();
    static void Raise(const std::function<void()>& event);

    // Row by row; the cells past rows * cols are spare storage.
    std::vector<Cell> cells_;
    std::vector<int> colWidths_;
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    int width_ = 4800;
    int height_ = 2880;
    int helpContext_ = 0;
    bool visible_ = true;
    GridView* view_ = nullptr;
};

} // namespace vesk::forms
