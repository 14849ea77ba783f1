/*
 * Routes dialogs to the presenter now installed, starting with one that cancels them all.
 * ScriptedDialogs installs itself for its lifetime and answers through its two callbacks.
 */
#include "platform/forms/dialogs.h"

#include "platform/forms/installed.h"

namespace vesk::forms {

namespace {

// Without a display nobody can answer: the dialog is cancelled.
class HeadlessDialogs final : public DialogPresenter {
  public:
    bool Run(DocumentSelection&) override { return false; }
    bool Run(DigitTypeSelection&) override { return false; }
};

// Defined before the slot below, which takes a reference to it when it is constructed.
HeadlessDialogs headless;
Installed<DialogPresenter> installed(headless);

} // namespace

DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) {
    return installed.Set(presenter);
}

DialogPresenter& GetDialogPresenter() {
    return installed.Get();
}

ScriptedDialogs::ScriptedDialogs() : previous_(SetDialogPresenter(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    // Puts back what the constructor replaced, so nested scripts must end in reverse order.
    SetDialogPresenter(previous_);
}

bool ScriptedDialogs::Run(DocumentSelection& dialog) {
    ++shown;
    // Counted even without a callback, which reads as a cancelled dialog.
    return documentSelection && documentSelection(dialog);
}

bool ScriptedDialogs::Run(DigitTypeSelection& dialog) {
    ++shown;
    return digitType && digitType(dialog);
}

} // namespace vesk::forms
