#include "commands/editing/editing_hooks.h"

#include "workspace/notify.h"
#include "workspace/selection_dialogs.h"
#include "workspace/workspace_layers.h"

namespace vesk::objectmodel::commands {
namespace {

EditingHooks& Installed() {
    static EditingHooks hooks = DefaultEditingHooks();
    return hooks;
}

template <typename F> void Fill(F& member, const F& fallback) {
    if (!member) member = fallback;
}

} // namespace

EditingHooks DefaultEditingHooks() {
    EditingHooks h;
    h.model = []() -> schema::Model* {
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
    return h;
}

EditingHooks SetEditingHooks(EditingHooks hooks) {
    const EditingHooks defaults = DefaultEditingHooks();
    Fill(hooks.model, defaults.model);
    Fill(hooks.isDigitEnabled, defaults.isDigitEnabled);
    Fill(hooks.isDigitMadeByCorvane, defaults.isDigitMadeByCorvane);
    Fill(hooks.nameOfDigitNode, defaults.nameOfDigitNode);
    Fill(hooks.nameOfDigitDrawing, defaults.nameOfDigitDrawing);
    Fill(hooks.nameOfDigitLink, defaults.nameOfDigitLink);
    Fill(hooks.askForSelectInCorvane, defaults.askForSelectInCorvane);
    Fill(hooks.askForSelectFromCorvane, defaults.askForSelectFromCorvane);
    Fill(hooks.chooseDigitType, defaults.chooseDigitType);
    EditingHooks previous = std::move(Installed());
    Installed() = std::move(hooks);
    return previous;
}

const EditingHooks& Editing() {
    return Installed();
}

} // namespace vesk::objectmodel::commands
