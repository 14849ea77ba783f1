// Where the controls of the pole and sub-graphic windows lie, in twips, as pure arithmetic: the
// pole window keeps its design places and only shares the grid's width between its columns; the
// sub-graphic window follows its size, never smaller than its minimum.
#pragma once

#include <cstdint>

#include "platform/forms/units.h"

namespace vesk::designer::pages::poles {

struct ColumnWidths {
    std::int32_t label = 0;
    std::int32_t value = 0;
    friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};

// Percentages of a width, each rounded to a whole twip (halves away from zero).
ColumnWidths ShareColumns(std::int32_t width, int labelPercent, int valuePercent);

// The pole window: a fixed client area with the tab strip, the grid inside it and the Close
// button.
struct PoleWindowPlaces {
    std::int32_t clientWidth = 6225;
    std::int32_t clientHeight = 3810;
    forms::Rect tabStrip{120, 240, 6015, 2895};
    forms::Rect grid{240, 615, 5775, 2400};
    forms::Rect close{5040, 3360, 1095, 375};
};
inline constexpr int kPoleHelpContext = 1315;
// 45 % and 55 % of the grid's width.
ColumnWidths PoleColumns(std::int32_t gridWidth);

// The sub-graphic window's controls as a layout pass finds and leaves them.
struct SubGraphicPlaces {
    forms::Rect tabStrip{120, 120, 5895, 3255};
    forms::Rect frame{120, 3495, 3375, 3135};
    forms::Rect ok{0, 0, 975, 375};
    forms::Rect grid{180, 520, 5655, 2775};
    ColumnWidths columns;
    friend bool operator==(const SubGraphicPlaces&, const SubGraphicPlaces&) = default;
};
inline constexpr std::int32_t kSubGraphicMinWidth = 5700;
inline constexpr std::int32_t kSubGraphicMinHeight = 6000;
inline constexpr std::int32_t kSubGraphicClientWidth = 6330;
inline constexpr std::int32_t kSubGraphicClientHeight = 6750;
inline constexpr int kSubGraphicHelpContext = 1318;

struct WindowSize {
    std::int32_t outerWidth = 0;
    std::int32_t outerHeight = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    bool minimised = false;
};

enum class LayoutStep {
    None,    // minimised: nothing moves
    Snapped, // the window was too small: its outer size is set back, the next pass lays out
    LaidOut, // the controls moved
};

struct SubGraphicLayout {
    LayoutStep step = LayoutStep::None;
    // The outer size to set when snapped.
    std::int32_t outerWidth = 0;
    std::int32_t outerHeight = 0;
    SubGraphicPlaces places;
};

// One layout pass from the places before it. The frame goes below the tab strip as it stood
// before the pass, so a pass that changes the tab strip's height leaves the frame where the
// old height put it until the next pass.
SubGraphicLayout LayOutSubGraphic(const SubGraphicPlaces& before, const WindowSize& size);

} // namespace vesk::designer::pages::poles
