// The model tree window's layout as geometry: the tree on the left, the splitter, and the
// information panel on the right, all in twips. Sizes are 32-bit, so large screens do not
// overflow, and no control is given a negative size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vesk::designer::tree {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Line {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// The client area in twips from the window's outer size in twips and its window and client
// rectangles in pixels.
struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
ClientSize ClientSizeInTwips(double outerWidth, double outerHeight, std::int32_t windowWidthPx,
                             std::int32_t windowHeightPx, std::int32_t clientWidthPx,
                             std::int32_t clientHeightPx);

// The sizes the layout keeps from the controls as they are.
struct PanelSizes {
    std::int32_t imageWidth = 480;
    std::int32_t imageHeight = 480;
    std::int32_t labelHeight = 285;
    std::int32_t buttonHeight = 375;
    std::int32_t saveWidth = 1000;
};

struct PanelLayout {
    std::int32_t split = 0; // the split position after clamping
    Rect tree;
    Rect splitter;
    Rect image;
    Rect label;
    Rect close;
    Rect save;
    Line line;
    Rect add; // also the Add-flag-model and Edit buttons' place
    Rect remove;
    Rect preview; // width and height only: its place in the frame is its own
    Rect frame;
    Rect tabs;
    Rect grid;
    // The grid's column widths; empty when its number of columns keeps its widths.
    std::vector<std::int32_t> columns;
};

// Lays the window out for split position x (clamped: the tree at least 100 wide, the panel at
// least 5200) and a grid of gridColumns columns.
PanelLayout LayoutPanel(std::int32_t x, ClientSize client, const PanelSizes& sizes,
                        int gridColumns);

// The column widths of a grid of that many columns and that width; empty for a count whose
// widths stay as they are.
std::vector<std::int32_t> GridColumnWidths(int columns, std::int32_t gridWidth);

// The smallest outer size the window keeps.
inline constexpr std::int32_t kMinimumWidth = 5300;
inline constexpr std::int32_t kMinimumHeight = 6000;
struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize AtLeastMinimum(WindowSize size);

// The splitter's drag: a bar follows the pointer between its limits; the release gives the
// split position.
class SplitterDrag {
  public:
    // A press on the strip at its place.
    void Press(const Rect& strip);
    // The pointer at x from the strip's left edge; outerWidth is the window's outer width.
    void Move(std::int32_t stripLeft, double x, std::int32_t outerWidth);
    // Ends the drag: the split position (the bar's left less 180, halves to even); none when no
    // drag was under way.
    std::optional<std::int32_t> Release();

    bool Moving() const { return moving_; }
    // The bar, shown while dragging.
    const Rect& Bar() const { return bar_; }
    double BarLeft() const { return barLeft_; }

  private:
    bool moving_ = false;
    Rect bar_;
    double barLeft_ = 0;
};

} // namespace vesk::designer::tree
