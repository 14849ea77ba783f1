/*
 * Makes a runnable object from a number-table row: ParametersOf turns the row into a parameter
 * text, CreateCommand builds the row's class with it, and NumberedObject holds the result behind
 * the interface the session calls. Running it goes through RunGuarded, while the enabled and
 * checked queries go straight to the command.
 */
#include "commands/numbered_objects.h"

#include "commands/command_exception.h"
#include "commands/command_registry.h"
#include "commands/interactor.h"
#include "platform/text/format.h"

namespace vesk::objectmodel::commands {
namespace {

class NumberedObject final : public NumberedCommandObject {
  public:
    NumberedObject(std::shared_ptr<Command> command, CommandChecked checked)
        : command_(std::move(command)), checked_(checked) {}
    void Execute() override {
        RunGuarded(u"Command " + command_->GetCommandText(), [this] { command_->Execute(); });
    }
    bool IsEnabled() override { return command_->IsEnabled(); }
    // A row marked Never reports unchecked without asking the command.
    bool IsChecked() override { return checked_ != CommandChecked::Never && command_->IsChecked(); }

  private:
    std::shared_ptr<Command> command_;
    CommandChecked checked_;
};

std::u16string ParametersOf(const NumberedCommand& row) {
    switch (row.parameter) {
    case CommandParameter::ViewOperation:
        return text::Format(u"%d", row.viewOperation);
    case CommandParameter::InteractorMode:
    case CommandParameter::Text:
        return std::u16string(row.text);
    case CommandParameter::None:
        break;
    }
    return {};
}

} // namespace

std::unique_ptr<NumberedCommandObject> MakeNumberedCommand(const NumberedCommand& row) {
    const std::u16string parameters = ParametersOf(row);
    CreatedCommand made = CreateCommand(row.className, parameters, !parameters.empty());
    std::shared_ptr<Command> command;
    // For a status other than Created, an InteractorMode row falls back to SetInteractorCommand
    // with the row's text; other kinds leave the pointer null and the caller gets nullptr.
    if (made.status == CreateStatus::Created)
        command = std::move(made.command);
    else if (row.parameter == CommandParameter::InteractorMode)
        command = std::make_shared<SetInteractorCommand>(row.className, row.text);
    if (!command) return nullptr;
    return std::make_unique<NumberedObject>(std::move(command), row.checked);
}

} // namespace vesk::objectmodel::commands
