/*
 * Connects the editing commands to the workspace's notifications, its type selection dialog and
 * the model it supplies.
 */
#include "assembly/object_layers.h"

#include "commands/editing/editing_hooks.h"
#include "workspace/notify.h"
#include "workspace/selection_dialogs.h"
#include "workspace/workspace_layers.h"

namespace vesk::objectmodel {

void InstallEditingHooks() {
    commands::EditingHooks h;
    h.model = []() -> schema::Model* {
        // The model source is looked up on each call, so one set after this function has run still
        // counts; with none set the commands get null.
        const auto& model = GetWorkspaceLayers().model;
        return model ? model() : nullptr;
    };
    h.isDigitEnabled = notify::IsDigitEnabled;
    h.isDigitMadeByCorvane = notify::IsDigitMadeByCorvane;
    h.nameOfDigitNode = notify::NameOfDigitNode;
    h.nameOfDigitDrawing = notify::NameOfDigitDrawing;
    h.nameOfDigitLink = notify::NameOfDigitLink;
    h.askForSelectInCorvane = notify::OnAskForSelectInCorvane;
    h.askForSelectFromCorvane = notify::OnAskForSelectFromCorvane;
    h.chooseDigitType = SelectDigitType;
    commands::SetDefaultEditingHooks(std::move(h));
}

} // namespace vesk::objectmodel
