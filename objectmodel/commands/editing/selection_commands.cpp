/*
 * Passes selection requests on to the host through the editing hooks, and registers the creators
 * of the whole editing family. The enabling tests look at the session first, and only then at the
 * views or the engine's selection.
 */
#include "commands/editing/selection_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/editing/digit_commands.h"
#include "commands/editing/editing_hooks.h"
#include "commands/editing/view_steps.h"
#include "commands/engine_view.h"
#include "session/session.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::commands {

bool SelectInCorvaneCommand::IsEnabled() {
    if (!Session::GetInstance().IsOpen()) return false;
    const auto& views = Hooks().documents.viewNames;
    // The hook itself may be empty; it is tested before the call, and without it the command is
    // disabled.
    return views && !views().empty();
}

void SelectInCorvaneCommand::Execute() {
    WaitCursor wait;
    Editing().askForSelectInCorvane();
}

bool SelectFromCorvaneCommand::IsEnabled() {
    if (!Session::GetInstance().IsOpen()) return false;
    // The local owner keeps the engine's list alive while its elements are examined.
    const OwnedList selected(FGetSelectedObjects(nullptr, -1));
    return !Elements(selected.get()).empty();
}

void SelectFromCorvaneCommand::Execute() {
    WaitCursor wait;
    Editing().askForSelectFromCorvane();
}

// The single entry point for registration: view step and digitising commands are registered
// through it too.
void ProvideEditingCommands() {
    ProvideCommandClass<SelectInCorvaneCommand>(u"CVGCommandSelectInCorvane");
    ProvideCommandClass<SelectFromCorvaneCommand>(u"CVGCommandSelectFromCorvane");
    ProvideViewStepCommands();
    ProvideDigitCommands();
}

} // namespace vesk::objectmodel::commands
