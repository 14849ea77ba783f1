// A toolbar: buttons and separators counted from 1, addressed by position or key. Places are in
// the toolbar's units (twips); the hover test keeps a margin inside each button.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/units.h"

namespace vesk::forms {

struct ToolButton {
    std::u16string key;
    std::u16string tag;
    std::u16string imageKey;
    std::u16string description; // the status text shown while the pointer is over it
    std::u16string toolTip;
    bool separator = false;
    bool visible = true;
    bool enabled = true;
    int value = 0; // 1 pressed, 0 not
    Rect place;
};

class Toolbar {
  public:
    static constexpr int kHoverMargin = 10;

    // Returns the new button's position.
    int Add(ToolButton button);
    int Count() const { return static_cast<int>(buttons_.size()); }
    // FormsErrorCode::OutOfRange outside 1 to Count.
    ToolButton& Button(int position);
    const ToolButton& Button(int position) const;
    // 0 when no button has the key (exact).
    int PositionOfKey(std::u16string_view key) const;

    // Places the visible buttons left to right from `left`, separators narrower.
    void Layout(int left, int top, int buttonWidth, int separatorWidth, int height);
    // The visible button (not a separator) strictly inside whose place, less the margin, the
    // point lies; 0 when none.
    int HoverTest(int x, int y) const;

    // A click of a visible, enabled button raises ButtonClick with it.
    void UserClick(int position);
    std::function<void(const ToolButton& button)> buttonClick;

  private:
    std::vector<ToolButton> buttons_;
};

} // namespace vesk::forms
