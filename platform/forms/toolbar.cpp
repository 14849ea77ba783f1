/*
 * Holds a row of buttons, numbered from 1, lays them out from left to right and finds the one
 * under a point. HoverTest reads the places that Layout stored, so Layout must run again after a
 * button is added, shown or hidden.
 */
#include "platform/forms/toolbar.h"

#include <utility>

#include "platform/forms/forms_error.h"

namespace vesk::forms {

int Toolbar::Add(ToolButton button) {
    buttons_.push_back(std::move(button));
    return Count();
}

ToolButton& Toolbar::Button(int position) {
    return const_cast<ToolButton&>(std::as_const(*this).Button(position));
}

const ToolButton& Toolbar::Button(int position) const {
    if (position < 1 || position > Count())
        throw FormsError(FormsErrorCode::OutOfRange,
                         "no toolbar button " + std::to_string(position));
    return buttons_[static_cast<std::size_t>(position - 1)];
}

// Gives 0 for an unknown key, which a caller must test for, as Button throws on 0.
int Toolbar::PositionOfKey(std::u16string_view key) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

void Toolbar::Layout(int left, int top, int buttonWidth, int separatorWidth, int height) {
    for (ToolButton& b : buttons_) {
        if (!b.visible) {
            b.place = {left, top, 0, 0};
            continue;
        }
        // With left 0 and widths of 24 and 8, a button, a separator and a button start at 0, 24
        // and 32.
        const int width = b.separator ? separatorWidth : buttonWidth;
        b.place = {left, top, width, height};
        left += width;
    }
}

int Toolbar::HoverTest(int x, int y) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ToolButton& b = buttons_[i];
        if (!b.visible || b.separator) continue;
        const Rect& r = b.place;
        // The tests are strict, so a point exactly on the margin is a miss.
        if (x > r.left + kHoverMargin && x < r.left + r.width - kHoverMargin &&
            y > r.top + kHoverMargin && y < r.top + r.height - kHoverMargin)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// A bad position throws, but a separator or a hidden or disabled button is passed over silently.
void Toolbar::UserClick(int position) {
    const ToolButton& b = Button(position);
    if (b.separator || !b.visible || !b.enabled) return;
    if (buttonClick) buttonClick(b);
}

} // namespace vesk::forms
