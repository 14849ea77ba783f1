/*
 * Turns a point in a window into the status texts for its screen and user-space position.
 * ToUserSpace takes the point's share of the window and applies it to the display area; the two
 * text functions write the numbers through FormatSingle.
 */
#include "designer/shell/pointer_position.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/utf.h"

namespace vesk::designer::shell {

std::u16string FormatSingle(float value) {
    if (value == 0) value = 0; // no "-0"
    char buffer[32];
    // Seven significant digits at most, with an exponent for large or tiny values: 1e10 gives
    // "1e+10", which the loop below turns into "1E+10".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text::FromUtf8(text);
}

UserPoint ToUserSpace(float x, float y, float w, float h, const std::optional<DisplayArea>& area) {
    UserPoint p;
    if (!area) return p;
    const float width = static_cast<float>(area->lowerRightX - area->upperLeftX);
    const float height = static_cast<float>(area->upperLeftY - area->lowerRightY);
    if (w != 0) p.x = static_cast<float>(static_cast<double>(x) / w * width + area->upperLeftX);
    // User space grows upwards, so y is negated: with h 300, upper edge 100 and lower edge 0, y 75
    // gives -0.25 * 100 + 100 = 75. A zero h leaves p.y as it was.
    if (h != 0) p.y = static_cast<float>(static_cast<double>(-y) / h * height + area->upperLeftY);
    return p;
}

std::u16string ScreenText(float x, float y) {
    return u"Screen X= " + FormatSingle(x) + u" / Y= " + FormatSingle(y) + u" ";
}

std::u16string UserSpaceText(UserPoint p) {
    return u"UserSpace X= " + FormatSingle(p.x) + u" / Y= " + FormatSingle(p.y) + u" ";
}

} // namespace vesk::designer::shell
