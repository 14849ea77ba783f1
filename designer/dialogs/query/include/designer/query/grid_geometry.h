// Where the query editor puts its grids' columns, its in-place editors and its controls, in
// twips. Positions are 32-bit: a large window never wraps around.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vesk::designer::query {

struct Rect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The widths of the data columns of a preview grid of width W whose column 0 is col0 wide,
// for D data columns: all share what is left when they fit at 1000 twips each (W / 1000 > D,
// each (W - 340 - col0) / D rounded), each gets 1000 when they do not (W / 1000 < D), and the
// current widths stay when W / 1000 equals D (nothing returned).
std::vector<std::int32_t> SizePreviewColumns(std::int32_t gridWidth, std::int32_t col0,
                                             int dataColumns);

// The width that fits a column to its longest text (characters, heading rows included).
std::int32_t FitColumnWidth(std::span<const std::u16string> texts);

// A grid and the cell an editor opens over, the cell relative to the grid.
struct CellPlace {
    Rect grid;
    Rect cell;
    int rows = 0; // the grid's row count: above its height at 289 twips a row, a vertical
                  // scroll bar takes 256 twips of the editor's width
};
// A drop-down list of that height over the cell.
Rect PlaceComboEditor(const CellPlace& at, std::int32_t listHeight);
// A text box inside the cell.
Rect PlaceTextEditor(const CellPlace& at);

// The window is at least this large; a smaller size snaps back (height first).
inline constexpr std::int32_t kMinWindowHeight = 6000;
inline constexpr std::int32_t kMinWindowWidth = 5700;

// The query editor's controls for a client area, from its design grid of 9915 x 8325 twips.
struct QueryEditorLayout {
    Rect labelDataSource, comboDataSources, btnInfoDataSource, checkSystem, labelTables, listTables,
        gridTables, btnTablesPrev, btnTablesNext, labelQuery, btnAllRecords, btnShowResults,
        textQuery, labelParameters, gridParameters, gridQuery, btnQueryPrev, btnQueryNext, btnOK,
        btnCancel;
    // The three separator lines: left, right and height of each.
    struct Line {
        std::int32_t left, right, y;
    } lines[3];
};
QueryEditorLayout LayOutQueryEditor(std::int32_t clientWidth, std::int32_t clientHeight,
                                    bool parametersShown, std::int32_t comboHeight);

// Column widths scaled with their grid's width.
std::vector<std::int32_t> ScaleColumns(std::span<const std::int32_t> widths, std::int32_t oldWidth,
                                       std::int32_t newWidth);

} // namespace vesk::designer::query
