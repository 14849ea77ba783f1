// The modal dialogs of the object model go through one installable
// presenter: a headless one that cancels (programs without a display), a
// scripted one for tests, a Qt one where a Qt host runs.
#pragma once

#include "platform/forms/digit_type.h"
#include "platform/forms/document_selection.h"

#include <functional>

namespace vesk::forms {

class DialogPresenter {
  public:
    virtual ~DialogPresenter() = default;
    // Runs the dialog until OK (true) or Cancel (false).
    virtual bool Run(DocumentSelection& dialog) = 0;
    virtual bool Run(DigitTypeSelection& dialog) = 0;
};

// Installs the presenter (nullptr restores the headless one) and returns the
// previous one; the caller keeps ownership.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& GetDialogPresenter();

// Answers from functions that act on the dialog as a user would; a missing
// function cancels. Installs itself for its lifetime.
class ScriptedDialogs final : public DialogPresenter {
  public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    bool Run(DocumentSelection& dialog) override;
    bool Run(DigitTypeSelection& dialog) override;

    std::function<bool(DocumentSelection&)> documentSelection;
    std::function<bool(DigitTypeSelection&)> digitType;
    int shown = 0;

  private:
    DialogPresenter* previous_;
};

} // namespace vesk::forms
