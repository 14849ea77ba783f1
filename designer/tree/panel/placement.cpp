#include "designer/panel/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vesk::designer::panel {

bool ScrollBarShown(const PlacementInput& in) {
    return static_cast<std::int64_t>(in.grid.height) <
           static_cast<std::int64_t>(kPanelRowHeight) * in.rows;
}

namespace {

int Scroll(const PlacementInput& in) {
    return ScrollBarShown(in) ? kScrollBarWidth : 0;
}

// Rounded to the nearest, halves to even, as the combo's centring halves a difference.
int Half(int value) {
    return static_cast<int>(std::nearbyint(value * 0.5));
}

} // namespace

forms::Rect TxtRect(const PlacementInput& in) {
    int width = in.cell.width - 56;
    if (in.btnExtVisible) width -= in.btnExtWidth;
    width -= Scroll(in);
    return {in.grid.left + in.cell.left, in.grid.top + in.cell.top, std::max(width, 0),
            in.cell.height - 8};
}

forms::Rect TxtUnicodeRect(const PlacementInput& in) {
    forms::Rect rect = TxtRect(in);
    rect.height -= 10;
    return rect;
}

forms::Rect CmbRect(const PlacementInput& in) {
    int width = in.cell.width - 32;
    if (in.btnExtVisible) width -= in.btnExtWidth;
    width -= Scroll(in);
    return {in.grid.left + in.cell.left - 32,
            in.grid.top + in.cell.top - Half(in.cmbHeight - in.cell.height), std::max(width, 0),
            in.cmbHeight};
}

forms::Rect PicColorRect(const PlacementInput& in) {
    return {in.grid.left + in.grid.width - in.btnExtWidth - 32 - Scroll(in),
            in.grid.top + in.cell.top - 16, in.btnExtWidth, in.cell.height};
}

forms::Rect BtnRect(const PlacementInput& in) {
    forms::Rect rect = PicColorRect(in);
    rect.left = std::max(rect.left, 0);
    return rect;
}

forms::Rect BtnEdtRect(const PlacementInput& in) {
    return BtnRect(in);
}

// A button shifted left of its neighbour is still kept inside the window.
forms::Rect BtnExtRect(const PlacementInput& in) {
    forms::Rect rect = BtnRect(in);
    if (in.btnEdtVisible) rect.left = std::max(rect.left - in.btnEdtWidth, 0);
    return rect;
}

// Left of the edit button's place whether or not that one shows.
forms::Rect BtnBrwRect(const PlacementInput& in) {
    forms::Rect rect = BtnRect(in);
    rect.left = std::max(rect.left - in.btnEdtWidth, 0);
    return rect;
}

} // namespace vesk::designer::panel
