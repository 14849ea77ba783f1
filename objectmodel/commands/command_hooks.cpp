/*
 * Holds the command layer's single set of hooks, empty until SetCommandHooks replaces it as a
 * whole and returns the previous set.
 */
#include "commands/command_hooks.h"

#include <utility>

namespace vesk::objectmodel::commands {
namespace {

CommandHooks& Installed() {
    static CommandHooks hooks;
    return hooks;
}

} // namespace

CommandHooks SetCommandHooks(CommandHooks hooks) {
    return std::exchange(Installed(), std::move(hooks));
}

const CommandHooks& Hooks() {
    return Installed();
}

std::optional<DocumentRef> DocumentOfNet(std::u16string_view netName) {
    const auto& hook = Installed().documents.documentOfNet;
    // An empty net name is answered here and never reaches the hook.
    if (!hook || netName.empty()) return std::nullopt;
    return hook(netName);
}

} // namespace vesk::objectmodel::commands
