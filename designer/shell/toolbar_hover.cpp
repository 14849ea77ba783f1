#include "designer/shell/toolbar_hover.h"

#include "designer/shell/texts.h"

namespace vesk::designer::shell {

std::u16string HoverText(const forms::Toolbar& toolbar, int x, int y) {
    constexpr int kMargin = forms::Toolbar::kHoverMargin;
    for (int i = 1; i <= toolbar.Count(); ++i) {
        const forms::ToolButton& b = toolbar.Button(i);
        if (!b.visible) continue;
        const forms::Rect& r = b.place;
        if (x > r.left + kMargin && x < r.left + r.width - kMargin && y > r.top + kMargin &&
            y < r.top + r.height - kMargin)
            return b.description;
    }
    return std::u16string(kReady);
}

} // namespace vesk::designer::shell
