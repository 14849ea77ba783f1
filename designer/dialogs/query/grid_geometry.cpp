/*
 * Pure arithmetic, in twips, that places the query editor's grids, in-place editors and controls
 * and sizes its columns; no function keeps state between calls. The two editor placers turn a
 * cell's grid-relative position into the grid's own parent coordinates, clip the result at the
 * grid's right edge, then pass the width through one shared scroll bar rule. The window layout
 * scales a fixed design grid to the client area.
 */
#include "designer/query/grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace vesk::designer::query {
namespace {

constexpr std::int32_t kRowHeight = 289;
constexpr std::int32_t kScrollBar = 256;

// nearbyint follows the current rounding mode; in the default one, ties go to the even number, so
// 2.5 gives 2 and 3.5 gives 4.
std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

// Ten rows need 2890 twips: a grid 2880 high loses 256 of the editor's width, one 2890 high loses
// nothing. The product is taken in 64 bits so that a huge row count cannot overflow, and the
// result never drops below 0.
std::int32_t ScrollBarRule(const CellPlace& at, std::int32_t width) {
    if (static_cast<std::int64_t>(at.grid.height) < static_cast<std::int64_t>(at.rows) * kRowHeight)
        width -= kScrollBar;
    return std::max(width, 0);
}

} // namespace

std::vector<std::int32_t> SizePreviewColumns(std::int32_t gridWidth, std::int32_t col0,
                                             int dataColumns) {
    if (dataColumns <= 0) return {};
    // Integer division decides the case. With gridWidth 5000 and col0 300, 3 columns get
    // Round(4360 / 3) = 1453 each, 6 columns get 1000 each, and 5 columns return an empty vector.
    const std::int32_t fits = gridWidth / 1000;
    if (fits > dataColumns)
        return std::vector<std::int32_t>(
            static_cast<std::size_t>(dataColumns),
            Round(static_cast<double>(gridWidth - 340 - col0) / dataColumns));
    if (fits < dataColumns)
        return std::vector<std::int32_t>(static_cast<std::size_t>(dataColumns), 1000);
    return {};
}

std::int32_t FitColumnWidth(std::span<const std::u16string> texts) {
    std::size_t longest = 0;
    for (const auto& t : texts)
        longest = std::max(longest, t.size());
    return static_cast<std::int32_t>(longest) * 120 + 100;
}

Rect PlaceComboEditor(const CellPlace& at, std::int32_t listHeight) {
    Rect r;
    r.left = at.grid.left + at.cell.left - 24;
    // Centres the list on the cell: a list 315 high over a cell 289 high starts 13 twips above it.
    r.top = at.grid.top + at.cell.top - (listHeight - at.cell.height) / 2;
    r.width = at.cell.width + 16;
    r.height = listHeight;
    const std::int32_t right = at.grid.left + at.grid.width;
    if (r.left + r.width > right) r.width = right - r.left;
    r.width = ScrollBarRule(at, r.width);
    return r;
}

Rect PlaceTextEditor(const CellPlace& at) {
    Rect r;
    r.left = at.grid.left + at.cell.left;
    r.top = at.grid.top + at.cell.top;
    r.width = at.cell.width - 56;
    r.height = at.cell.height - 8;
    const std::int32_t right = at.grid.left + at.grid.width;
    if (r.left + r.width > right) r.width = right - r.left - 56;
    r.width = ScrollBarRule(at, r.width);
    return r;
}

QueryEditorLayout LayOutQueryEditor(std::int32_t clientWidth, std::int32_t clientHeight,
                                    bool parametersShown, std::int32_t comboHeight) {
    const double kx = clientWidth / 9915.0, ky = clientHeight / 8325.0;
    auto x = [&](double v) { return Round(v * kx); };
    auto y = [&](double v) { return Round(v * ky); };
    const std::int32_t R = clientWidth, B = clientHeight;
    // Only the width and height scale here; the 120 twip gap to the right edge stays fixed at any
    // window size.
    auto rightAligned = [&](double top, double width, double height) {
        const std::int32_t w = x(width);
        return Rect{R - 120 - w, y(top), w, y(height)};
    };
    QueryEditorLayout l;
    l.labelDataSource = {x(255), y(260), x(1800), y(255)};
    l.comboDataSources = {x(2520), y(240), x(2415), comboHeight};
    l.btnInfoDataSource = {x(4920), y(240), x(375), comboHeight};
    l.checkSystem = {x(255), y(1000), x(2265), y(255)};
    l.labelTables = {120, y(1320), x(1815), y(255)};
    l.gridTables = {x(2800), y(1200), x(6335), y(1935)};
    // The height is derived from gridTables so that both bottoms line up; gridTables must
    // therefore be set first.
    l.listTables = {120, y(1680), x(2265), l.gridTables.top + l.gridTables.height - y(1680)};
    l.btnTablesPrev = rightAligned(1320, 375, 735);
    l.btnTablesNext = rightAligned(2280, 375, 735);
    l.labelQuery = {120, y(3840), x(740), y(255)};
    l.btnAllRecords = {x(1000), y(3840), x(1455), y(375)};
    l.btnShowResults = {x(1000), y(4320), x(1455), y(375)};
    l.textQuery = rightAligned(3640, 6975, 1255);
    l.labelParameters = {120, y(5040), x(1215), y(255)};
    l.gridParameters = {120, y(5400), x(4095), y(1575)};
    l.gridQuery = parametersShown ? Rect{x(4440), y(5040), x(4695), y(1935)}
                                  : Rect{x(255), y(5040), x(8880), y(1935)};
    l.btnQueryPrev = rightAligned(5160, 375, 735);
    l.btnQueryNext = rightAligned(6120, 375, 735);
    const std::int32_t bw = x(855), bh = y(375);
    l.btnCancel = {R - 120 - bw, B - bh - 120, bw, bh};
    l.btnOK = {l.btnCancel.left - bw - 120, B - bh - 120, bw, bh};
    l.lines[0] = {x(255), x(9480), y(840)};
    l.lines[1] = {x(255), x(9480), y(3480)};
    l.lines[2] = {x(255), x(9475), y(7320)};
    return l;
}

std::vector<std::int32_t> ScaleColumns(std::span<const std::int32_t> widths, std::int32_t oldWidth,
                                       std::int32_t newWidth) {
    std::vector<std::int32_t> out(widths.begin(), widths.end());
    // Without an old width there is no ratio, and the division below would be by zero.
    if (oldWidth <= 0) return out;
    for (auto& w : out)
        w = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * newWidth / oldWidth);
    return out;
}

} // namespace vesk::designer::query
