// Where the in-place editors, the buttons and the colour swatch lie over a row: pure functions
// of the grid's place, the current cell and the controls' sizes, in 32-bit twips.
#pragma once

#include "platform/forms/units.h"

namespace vesk::designer::panel {

struct PlacementInput {
    forms::Rect grid; // the grid in the host window
    forms::Rect cell; // the current cell, relative to the grid
    int rows = 0;     // the grid's row count, fixed rows included
    int btnExtWidth = 0;
    bool btnExtVisible = false;
    int btnEdtWidth = 0;
    bool btnEdtVisible = false;
    int cmbHeight = 0;
};

// A grid row is taken as 289 twips; a grid lower than its rows has a 256-twip scroll bar.
inline constexpr int kPanelRowHeight = 289;
inline constexpr int kScrollBarWidth = 256;
bool ScrollBarShown(const PlacementInput& in);

forms::Rect TxtRect(const PlacementInput& in);
forms::Rect TxtUnicodeRect(const PlacementInput& in);
// The combo keeps its own height: the rectangle's height is the list's.
forms::Rect CmbRect(const PlacementInput& in);
// The right end of the row; never left of 0.
forms::Rect BtnRect(const PlacementInput& in);
forms::Rect BtnEdtRect(const PlacementInput& in);
forms::Rect BtnExtRect(const PlacementInput& in);
forms::Rect BtnBrwRect(const PlacementInput& in);
// As BtnRect, but may start left of 0.
forms::Rect PicColorRect(const PlacementInput& in);

} // namespace vesk::designer::panel
