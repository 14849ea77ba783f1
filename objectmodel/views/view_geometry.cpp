/*
 * Computes window boxes by arithmetic alone, without touching a window. TileBoxes chooses between
 * a cascade, a single stack for fewer than four windows and a grid, whose lines are each laid out
 * by Stack. What integer division leaves over goes to the last box and the last line, so tiles
 * fill the area without a gap.
 */
#include "views/view_geometry.h"

#include <cmath>

namespace vesk::objectmodel {
namespace {

// Room left for the task bar below the tile area.
constexpr int kTaskBar = 28;

// Boxes of count windows stacked along one axis from start over length; the
// last one takes what the divisions leave.
void Stack(std::vector<WindowBox>& out, int count, bool vertical, int start, int length, int across,
           int acrossLength) {
    // The count must be at least 1. A length of 100 for 3 windows gives 33, 33 and 34.
    const int step = length / count;
    for (int i = 0; i < count; ++i) {
        const int size = i + 1 < count ? step : length - (count - 1) * step;
        if (vertical)
            out.push_back({across, start + i * step, acrossLength, size});
        else
            out.push_back({start + i * step, across, size, acrossLength});
    }
}

std::vector<WindowBox> Cascade(int n, const WindowBox& area) {
    std::vector<WindowBox> out;
    const int width = area.width / 2;
    const int height = area.height / 2;
    int dx = 0;
    int dy = 0;
    for (int i = 0; i < n; ++i) {
        out.push_back({area.x + dx, area.y + dy, width, height});
        dx += 20;
        dy += 20;
        // The offsets wrap separately once past half the area, which keeps each box inside it. In
        // an area of 800 by 600 the window with i = 16 sits at x offset 320 but y offset 0 again.
        if (dx > width) dx = 0;
        if (dy > height) dy = 0;
    }
    return out;
}

// Lines (columns when stacking vertically) of `perLine` windows, the last
// line holding the rest.
std::vector<WindowBox> Grid(bool vertical, int n, int lines, int perLine, const WindowBox& area) {
    std::vector<WindowBox> out;
    const int lineStart = vertical ? area.x : area.y;
    const int lineSpan = vertical ? area.width : area.height;
    const int stackStart = vertical ? area.y : area.x;
    const int stackSpan = vertical ? area.height : area.width;
    const int lineSize = lineSpan / lines;
    for (int line = 0; line + 1 < lines; ++line)
        Stack(out, perLine, vertical, stackStart, stackSpan, lineStart + line * lineSize, lineSize);
    // TileBoxes keeps lines * perLine <= n, so the last line holds at least perLine windows and
    // Stack is not called with 0.
    const int rest = n - (lines - 1) * perLine;
    Stack(out, rest, vertical, stackStart, stackSpan, lineStart + (lines - 1) * lineSize,
          lineSpan - (lines - 1) * lineSize);
    return out;
}

} // namespace

// Five positions run down the diagonal; the next five shift one step right, the next ten one step
// down, and the pattern repeats after 20. In a parent of 1000 by 800 the steps are 45 and 33, so k
// = 7 lands at left + 165, top + 106.
WindowBox CascadeChildBox(const win::Rect& parent, int k) {
    const int w = parent.right - parent.left;
    const int h = parent.bottom - parent.top;
    const double width = 0.7 * w;
    const double height = 0.7 * h;
    const int stepX = static_cast<int>(((w - 30) - width) / 6);
    const int stepY = static_cast<int>(((h - 40) - height) / 6);
    const int a = k % 5;
    const int b = (k / 10) % 2;
    const int c = (k / 5) % 2;
    return {parent.left + 30 + (c + a) * stepX, parent.top + 40 + (b + a) * stepY,
            static_cast<int>(width), static_cast<int>(height)};
}

// Picks the largest free strip beside the main window, or the right half of the screen when that
// window covers over 90 percent. On 1920 by 1080 with a main window from 0,0 to 600,1080 the right
// strip wins: x 600, width 1320, height 1052.
WindowBox DefaultTileArea(int sw, int sh, const std::optional<win::Rect>& mainWindow) {
    const int usable = sh - kTaskBar;
    if (!mainWindow) return {0, 0, sw, usable};
    const long long l = mainWindow->left;
    const long long t = mainWindow->top;
    const long long r = mainWindow->right;
    const long long b = mainWindow->bottom;
    const double covered = static_cast<double>((r - l) * (b - t)) / (static_cast<double>(sw) * sh);
    if (covered > 0.9) return {sw / 2, 0, sw / 2, usable};
    // Strips are compared by area, in long long so that the products do not overflow int. On a tie
    // left goes before top, top before right, and bottom is what remains.
    const long long left = l * usable;
    const long long top = t * sw;
    const long long right = (sw - r) * usable;
    const long long bottom = (sh - b - kTaskBar) * static_cast<long long>(sw);
    if (top <= left && left >= right && left >= bottom) return {0, 0, static_cast<int>(l), usable};
    if (top >= left && top >= right && top >= bottom) return {0, 0, sw, static_cast<int>(t)};
    if (right >= left && right >= top && right >= bottom)
        return {static_cast<int>(r), 0, sw - static_cast<int>(r), usable};
    return {0, static_cast<int>(b), sw, sh - static_cast<int>(b) - kTaskBar};
}

std::vector<WindowBox> TileBoxes(TileMode mode, int n, const WindowBox& area) {
    std::vector<WindowBox> out;
    if (n <= 0) return out;
    if (mode == TileMode::Cascade) return Cascade(n, area);
    // Horizontally means windows one above another at full width; in a grid the lines then become
    // columns.
    const bool columns = mode == TileMode::Horizontally;
    if (n < 4) {
        if (columns)
            Stack(out, n, true, area.y, area.height, area.x, area.width);
        else
            Stack(out, n, false, area.x, area.width, area.y, area.height);
        return out;
    }
    // lines: columns (or rows) of perLine windows each, grown while they fit.
    int lines = static_cast<int>(std::sqrt(static_cast<double>(n)));
    int perLine = lines;
    // For n = 8 both start at 2, perLine grows to 3 and then 4, giving two lines of 4. For n = 7
    // it stops at 3, so the lines hold 3 and 4.
    do {
        if ((perLine + 1) * lines <= n) ++perLine;
        if ((lines + 1) * perLine <= n) ++lines;
    } while ((perLine + 1) * lines <= n);
    return Grid(columns, n, lines, perLine, area);
}

} // namespace vesk::objectmodel
