// What the view commands need of the layers around them: the fit margins the
// workspace keeps and the host's answer on printing. Each member may stay
// empty; then the default margins apply and the object model prints.
#pragma once

#include "commands/command_hooks.h"

#include <functional>
#include <string_view>

namespace vesk::objectmodel::commands {

inline constexpr int kRelativeMargin = 2084;
inline constexpr int kAbsoluteMargin = 2085;

struct Margin {
    double value = 0;
    int mode = kRelativeMargin;
};

struct ViewCommandHooks {
    // The margin around a fitted selection (0.05 relative) and a fitted net (0.02 relative).
    std::function<Margin()> fitMargin;
    std::function<Margin()> fitAllMargin;
    // False when the host prints the view itself (IsPrintMadeByCorvane).
    std::function<bool(const DocumentRef&, std::u16string_view viewName)> isPrintMadeByHost;
};

// Installs the hooks and returns the previous ones.
ViewCommandHooks SetViewCommandHooks(ViewCommandHooks hooks);

Margin FitMargin();
Margin FitAllMargin();
bool IsPrintMadeByHost(const DocumentRef& document, std::u16string_view viewName);

} // namespace vesk::objectmodel::commands
