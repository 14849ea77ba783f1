// The filter-effect window's layout as geometry, in twips: the tab strip and its grid above,
// the preview frame below on the left, the Add, Delete and Close buttons stacked on the right
// level with the frame's bottom. Sizes are 32-bit, so a window on a large screen does not
// overflow, and no control gets a negative size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/units.h"

namespace vesk::designer::pages {

// The smallest outer size the window keeps.
inline constexpr std::int32_t kFilterWindowMinWidth = 5700;
inline constexpr std::int32_t kFilterWindowMinHeight = 6000;

struct FilterWindowInput {
    // The window's outer size in twips and its window and client rectangles in pixels.
    std::int32_t outerWidth = 0;
    std::int32_t outerHeight = 0;
    std::int32_t windowWidthPx = 0;
    std::int32_t windowHeightPx = 0;
    std::int32_t clientWidthPx = 0;
    std::int32_t clientHeightPx = 0;
    bool minimised = false;
    // The sizes the layout keeps as they are: the tab strip's height when there is no room
    // for a new one, the frame's and the buttons' sizes.
    std::int32_t tabStripHeight = 3015;
    std::int32_t frameWidth = 2895;
    std::int32_t frameHeight = 2655;
    std::int32_t buttonWidth = 1935;
    std::int32_t buttonHeight = 375;
    // The grid's column count.
    int gridColumns = 2;
};

struct FilterWindowLayout {
    // Set when the window is to be resized to this outer size first; nothing else is laid out
    // then (the resize lays the window out again).
    std::optional<forms::Rect> resizeTo;
    // Nothing is laid out (a minimised window, or a resize pending).
    bool placed = false;
    forms::Rect tabStrip;
    forms::Rect grid;
    forms::Rect frame;
    forms::Rect add;
    forms::Rect del;
    forms::Rect close;
    // Widths of the grid's first columns, in order; a grid of 4 or more columns has only its
    // first one set.
    std::vector<std::int32_t> columnWidths;
};

FilterWindowLayout LayOutFilterWindow(const FilterWindowInput& in);

// The grid's column widths for its width and column count.
std::vector<std::int32_t> FilterGridColumnWidths(int columns, std::int32_t gridWidth);

} // namespace vesk::designer::pages
