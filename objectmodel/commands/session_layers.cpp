/*
 * Fills the session's layer callbacks with the command layer's class registration and its
 * view-state functions.
 */
#include "commands/session_layers.h"

#include "commands/command_registry.h"
#include "commands/view_state.h"

#include <utility>

namespace vesk::objectmodel::commands {

void FillCommandLayers(SessionLayers& layers) {
    // Moving the earlier callback into the capture keeps it callable after the member is
    // overwritten.
    layers.registerClasses = [later = std::move(layers.registerClasses)](ClassRegistry& registry) {
        RegisterCommandClasses(registry);
        if (later) later(registry);
    };
    layers.writeSessionState = [] { return WriteSessionState(); };
    layers.readSessionState = [] { return ReadSessionState(); };
    layers.saveSessionState = [] { SaveSessionState(); };
}

} // namespace vesk::objectmodel::commands
