/*
 * Computes the tree window's rectangles from a split position and a client size, and tracks the
 * splitter while it is dragged. LayoutPanel works in order of dependence: the clamped split fixes
 * the tree and image, the lower right corner fixes the buttons, which stack upward, and the tabs
 * take the height left between image and frame. SplitterDrag holds its state from Press through
 * Move to Release, whose result LayoutPanel can clamp again.
 */
#include "panel_layout.h"

#include <algorithm>
#include <cmath>

namespace vesk::designer::tree {

namespace {

std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int32_t NotNegative(std::int32_t v) {
    return std::max<std::int32_t>(v, 0);
}

} // namespace

ClientSize ClientSizeInTwips(double outerWidth, double outerHeight, std::int32_t windowWidthPx,
                             std::int32_t windowHeightPx, std::int32_t clientWidthPx,
                             std::int32_t clientHeightPx) {
    ClientSize c;
    // Scales by twips per pixel: 6000 twips over 400 pixels is 15, so 392 client pixels give 5880.
    // A window size of zero leaves 0 and avoids the division.
    if (windowWidthPx > 0) c.width = Round(outerWidth / windowWidthPx * clientWidthPx);
    if (windowHeightPx > 0) c.height = Round(outerHeight / windowHeightPx * clientHeightPx);
    return c;
}

std::vector<std::int32_t> GridColumnWidths(int columns, std::int32_t gridWidth) {
    std::vector<double> fractions;
    switch (columns) {
    case 1:
        fractions = {1.0};
        break;
    case 2:
        fractions = {0.4, 0.6};
        break;
    case 3:
        fractions = {0.2, 0.4, 0.4};
        break;
    case 4:
        fractions = {0.2, 0.4, 0.2, 0.2};
        break;
    default:
        return {};
    }
    std::vector<std::int32_t> widths;
    // Each column is rounded by itself, so the sum may miss the grid width slightly: 103 in four
    // columns gives 21, 41, 21 and 21, which is 104.
    for (double f : fractions)
        widths.push_back(Round(gridWidth * f));
    return widths;
}

PanelLayout LayoutPanel(std::int32_t x, ClientSize client, const PanelSizes& sizes,
                        int gridColumns) {
    PanelLayout l;
    if (x < 100) x = 100;
    // Applied after the lower limit, so the panel's 5200 wins: a client width of 5250 puts the
    // split at 50, not 100.
    if (x > client.width - 5200) x = client.width - 5200;
    // A client area too narrow for both limits: the tree keeps nothing rather than less.
    if (x < 0) x = 0;
    l.split = x;
    l.tree = {120, 120, x, NotNegative(client.height - 240)};
    l.splitter = {x, l.tree.top, 0, l.tree.height};
    l.image = {x + 240, 120, sizes.imageWidth, sizes.imageHeight};
    // The 720 is the 240 before the image, the 360 after it and a right margin of 120.
    l.label = {l.image.left + l.image.width + 360, (l.image.top + l.image.height) / 2,
               NotNegative((client.width - x) - l.image.width - 720), sizes.labelHeight};
    const std::int32_t treeBottom = l.tree.top + l.tree.height;
    l.close = {client.width - 1000 - 120, treeBottom - sizes.buttonHeight, 1000,
               sizes.buttonHeight};
    l.save = {l.close.left - 120 - sizes.saveWidth, l.close.top, l.close.width, sizes.buttonHeight};
    // The last two values are the end point, not a width and height.
    l.line = {l.save.left, l.save.top - 60, l.close.left + l.close.width, l.close.top - 60};
    l.add = {l.save.left, l.line.y1 - sizes.buttonHeight - 120,
             NotNegative(l.close.left + l.close.width - l.save.left), sizes.buttonHeight};
    l.remove = {l.save.left, l.add.top - sizes.buttonHeight - 120, l.add.width, sizes.buttonHeight};
    l.preview = {0, 0, 2010, 1890};
    l.frame = {x + 240, treeBottom - 2250, 2250, 2250};
    const std::int32_t tabsTop = l.image.top + l.image.height + 240;
    // Starting at x + 240 and 360 narrower than the panel, the tabs end 120 short of the client's
    // right edge.
    l.tabs = {x + 240, tabsTop, NotNegative((client.width - x) - 360),
              NotNegative(l.frame.top - tabsTop - 240)};
    l.grid = {l.tabs.left + 60, l.tabs.top + 400, NotNegative(l.tabs.width - 120),
              NotNegative(l.tabs.height - 400 - 60)};
    l.columns = GridColumnWidths(gridColumns, l.grid.width);
    return l;
}

WindowSize AtLeastMinimum(WindowSize size) {
    size.height = std::max(size.height, kMinimumHeight);
    size.width = std::max(size.width, kMinimumWidth);
    return size;
}

void SplitterDrag::Press(const Rect& strip) {
    bar_ = {strip.left, strip.top, strip.width / 4, NotNegative(strip.height - 20)};
    barLeft_ = strip.left;
    moving_ = true;
}

void SplitterDrag::Move(std::int32_t stripLeft, double x, std::int32_t outerWidth) {
    if (!moving_) return;
    const double wanted = stripLeft + x;
    const double high = outerWidth - 5200;
    if (wanted < 100)
        barLeft_ = 100;
    else if (wanted > high)
        barLeft_ = high;
    else
        barLeft_ = wanted;
    // Only the drawn bar is rounded; barLeft_ keeps its fraction, so Release rounds once.
    bar_.left = Round(barLeft_);
}

std::optional<std::int32_t> SplitterDrag::Release() {
    if (!moving_) return std::nullopt;
    moving_ = false;
    // A bar at 3000 gives 2820. At its lower limit of 100 it gives -80, which LayoutPanel raises
    // to its own minimum.
    return Round(barLeft_ - 180);
}

} // namespace vesk::designer::tree
