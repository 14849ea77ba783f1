// What the status bar says while the pointer moves over a toolbar.
#pragma once

#include <string>

#include "platform/forms/toolbar.h"

namespace vesk::designer::shell {

// The description of the first visible button, separators included, strictly inside whose place
// less a margin on every side the point (in the toolbar's units) lies; "Ready..." when none.
std::u16string HoverText(const forms::Toolbar& toolbar, int x, int y);

} // namespace vesk::designer::shell
