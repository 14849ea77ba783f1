/*
 * Computes the window's geometry without touching a control. A minimised or undersized window
 * returns early; otherwise the client area is converted to twips, the tab strip takes the height
 * left over by the frame, and the frame, buttons and grid are derived from it in that order.
 */
#include "filter_window_layout.h"

#include <algorithm>
#include <cmath>

namespace vesk::designer::pages {

namespace {

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int32_t NotNegative(std::int32_t v) {
    return std::max<std::int32_t>(v, 0);
}

constexpr std::int32_t kMargin = 120;

} // namespace

// For a grid width of 6135, one column gets 6063, two get 2147 and 3988, and three get 2021 each.
std::vector<std::int32_t> FilterGridColumnWidths(int columns, std::int32_t gridWidth) {
    const double w = gridWidth;
    switch (columns) {
    case 1:
        return {NotNegative(Round(w - 72))};
    case 2:
        return {Round(0.35 * w), Round(0.65 * w)};
    case 3: {
        const std::int32_t each = NotNegative(Round(w / 3 - 24));
        return {each, each, each};
    }
    default:
        if (columns <= 0) return {};
        return {Round(2 * w / 5)};
    }
}

FilterWindowLayout LayOutFilterWindow(const FilterWindowInput& in) {
    FilterWindowLayout out;
    if (in.minimised) return out;
    // Height is tested before width, so a 5000 by 5000 window takes two rounds: first 5000 by
    // 6000, then 5700 by 6000.
    if (in.outerHeight < kFilterWindowMinHeight) {
        out.resizeTo = forms::Rect{0, 0, in.outerWidth, kFilterWindowMinHeight};
        return out;
    }
    if (in.outerWidth < kFilterWindowMinWidth) {
        out.resizeTo = forms::Rect{0, 0, kFilterWindowMinWidth, in.outerHeight};
        return out;
    }
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    // The window's own twips-to-pixels ratio does the conversion: 6000 twips over 400 pixels makes
    // a 384-pixel client 5760 twips. A zero pixel size skips the division.
    if (in.windowWidthPx > 0)
        clientWidth =
            Round(static_cast<double>(in.outerWidth) / in.windowWidthPx * in.clientWidthPx);
    if (in.windowHeightPx > 0)
        clientHeight =
            Round(static_cast<double>(in.outerHeight) / in.windowHeightPx * in.clientHeightPx);

    out.placed = true;
    // Three margins separate the strip, the frame and the edges: a client height of 6000 and a
    // frame of 2655 leave 2985. The strip keeps its given height when nothing is left.
    const std::int32_t stripHeight = clientHeight - 3 * kMargin - in.frameHeight;
    out.tabStrip = {kMargin, kMargin, NotNegative(clientWidth - 2 * kMargin),
                    stripHeight > 0 ? stripHeight : in.tabStripHeight};
    out.frame = {kMargin, out.tabStrip.top + out.tabStrip.height + kMargin, in.frameWidth,
                 in.frameHeight};
    const std::int32_t buttonLeft = clientWidth - in.buttonWidth - kMargin;
    // Buttons stack upwards from the frame's bottom: at 5880, with height 375, the tops are 5505,
    // 5010 and 4515.
    out.close = {buttonLeft, out.frame.top + out.frame.height - in.buttonHeight, in.buttonWidth,
                 in.buttonHeight};
    out.del = {buttonLeft, out.close.top - in.buttonHeight - kMargin, in.buttonWidth,
               in.buttonHeight};
    out.add = {buttonLeft, out.del.top - in.buttonHeight - kMargin, in.buttonWidth,
               in.buttonHeight};
    out.grid = {out.tabStrip.left + 60, out.tabStrip.top + 400,
                NotNegative(out.tabStrip.width - 2 * 60),
                out.tabStrip.height > 460 ? out.tabStrip.height - 460 : 0};
    out.columnWidths = FilterGridColumnWidths(in.gridColumns, out.grid.width);
    return out;
}

} // namespace vesk::designer::pages
