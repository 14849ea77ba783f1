// The pointer's place over a view window as the status bar shows it: in the window's twips and
// in the user space of the window's own view.
#pragma once

#include <optional>
#include <string>

namespace vesk::designer::shell {

// The user-space corners of what a view shows.
struct DisplayArea {
    double upperLeftX = 0, upperLeftY = 0, lowerRightX = 0, lowerRightY = 0;
};

struct UserPoint {
    float x = 0, y = 0;
};

// A single as the forms run time writes it: up to seven significant digits, no leading blank,
// "." as the decimal point, "E+07" style exponents for very large and small values.
std::u16string FormatSingle(float value);

// The pointer at (x, y) twips from the top left of a client area w by h twips, in the user space
// of the area shown there (Y up). A coordinate that cannot be computed (no area, an empty
// client) stays 0.
UserPoint ToUserSpace(float x, float y, float w, float h, const std::optional<DisplayArea>& area);

// "Screen X= <x> / Y= <y> " and "UserSpace X= <x> / Y= <y> ".
std::u16string ScreenText(float x, float y);
std::u16string UserSpaceText(UserPoint p);

} // namespace vesk::designer::shell
