/*
 * Computes column widths and control positions for the two windows as pure functions of sizes in
 * twips. A sub-graphic pass either leaves the places alone, asks for a larger outer size, or
 * returns new places for the caller to store and feed into the next pass.
 */
#include "designer/pages/poles/window_layout.h"

#include <cmath>

namespace vesk::designer::pages::poles {

ColumnWidths ShareColumns(std::int32_t width, int labelPercent, int valuePercent) {
    const auto share = [width](int percent) {
        // Each share is rounded by itself, so the sum can exceed the width: 45 and 55 percent of
        // 10 give 5 and 6.
        return static_cast<std::int32_t>(std::lround(static_cast<double>(width) * percent / 100.0));
    };
    return {share(labelPercent), share(valuePercent)};
}

ColumnWidths PoleColumns(std::int32_t gridWidth) {
    return ShareColumns(gridWidth, 45, 55);
}

SubGraphicLayout LayOutSubGraphic(const SubGraphicPlaces& before, const WindowSize& size) {
    SubGraphicLayout out;
    out.places = before;
    out.outerWidth = size.outerWidth;
    out.outerHeight = size.outerHeight;
    if (size.minimised) return out;
    // One dimension is corrected per pass, height first: 5000 by 5000 asks for 5000 by 6000, and
    // the next pass for 5700 by 6000.
    if (size.outerHeight < kSubGraphicMinHeight) {
        out.step = LayoutStep::Snapped;
        out.outerHeight = kSubGraphicMinHeight;
        return out;
    }
    if (size.outerWidth < kSubGraphicMinWidth) {
        out.step = LayoutStep::Snapped;
        out.outerWidth = kSubGraphicMinWidth;
        return out;
    }
    out.step = LayoutStep::LaidOut;
    SubGraphicPlaces& p = out.places;
    p.frame.left = 120;
    p.frame.top = before.tabStrip.top + before.tabStrip.height + 120;
    p.tabStrip.left = 120;
    p.tabStrip.top = 120;
    p.tabStrip.width = size.clientWidth - 240;
    // A client height of 6750 with a frame of 3135 gives 3255; a result of zero or less keeps the
    // former height.
    if (const std::int32_t h = size.clientHeight - 360 - p.frame.height; h > 0)
        p.tabStrip.height = h;
    p.ok.left = size.clientWidth - p.ok.width - 120;
    p.ok.top = p.frame.top + p.frame.height - p.ok.height;
    p.grid.left = p.tabStrip.left + 60;
    p.grid.top = p.tabStrip.top + 400;
    p.grid.width = p.tabStrip.width - 120;
    if (p.tabStrip.height > 460) p.grid.height = p.tabStrip.height - 460;
    p.columns = ShareColumns(p.grid.width, 40, 60);
    return out;
}

} // namespace vesk::designer::pages::poles
