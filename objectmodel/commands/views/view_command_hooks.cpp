/*
 * Holds one process-wide set of optional hooks and answers the view commands from it: an installed
 * hook is called each time, and an empty one gives way to a built-in default.
 */
#include "commands/views/view_command_hooks.h"

#include <utility>

namespace vesk::objectmodel::commands {
namespace {

ViewCommandHooks& Installed() {
    static ViewCommandHooks hooks;
    return hooks;
}

} // namespace

ViewCommandHooks SetViewCommandHooks(ViewCommandHooks hooks) {
    return std::exchange(Installed(), std::move(hooks));
}

Margin FitMargin() {
    const auto& hook = Installed().fitMargin;
    return hook ? hook() : Margin{0.05, kRelativeMargin};
}

Margin FitAllMargin() {
    const auto& hook = Installed().fitAllMargin;
    // Relative to the box: 200 by 100 gains 4 left and right, 2 above and below.
    return hook ? hook() : Margin{0.02, kRelativeMargin};
}

bool IsPrintMadeByHost(const DocumentRef& document, std::u16string_view viewName) {
    const auto& hook = Installed().isPrintMadeByHost;
    return hook ? hook(document, viewName) : true;
}

} // namespace vesk::objectmodel::commands
