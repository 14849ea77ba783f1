#include "platform/forms/dialogs.h"

namespace vesk::forms {

namespace {

// Without a display nobody can answer: the dialog is cancelled.
class HeadlessDialogs final : public DialogPresenter {
  public:
    bool Run(DocumentSelection&) override { return false; }
    bool Run(DigitTypeSelection&) override { return false; }
};

HeadlessDialogs headless;
DialogPresenter* current = &headless;

} // namespace

DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) {
    DialogPresenter* previous = current;
    current = presenter != nullptr ? presenter : &headless;
    return previous;
}

DialogPresenter& GetDialogPresenter() {
    return *current;
}

ScriptedDialogs::ScriptedDialogs() : previous_(SetDialogPresenter(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    SetDialogPresenter(previous_);
}

bool ScriptedDialogs::Run(DocumentSelection& dialog) {
    ++shown;
    return documentSelection && documentSelection(dialog);
}

bool ScriptedDialogs::Run(DigitTypeSelection& dialog) {
    ++shown;
    return digitType && digitType(dialog);
}

} // namespace vesk::forms
