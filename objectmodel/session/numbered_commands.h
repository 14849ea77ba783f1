// The older automation interface names commands by number. This is the fixed
// table from number to command class and construction parameter, and the set
// of command objects, one per number, that the three numbered operations use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

enum class CommandParameter {
    None,
    ViewOperation,  // the view operation code the command applies
    InteractorMode, // the interactor mode's constant name
    Text,           // the text the command is initialised with
};

// Which test answers whether the command is checked.
enum class CommandChecked { Never, Interactor, Digitising };

struct NumberedCommand {
    std::int16_t number;
    std::u16string_view className;
    CommandParameter parameter;
    int viewOperation;        // for ViewOperation
    std::u16string_view text; // for InteractorMode and Text
    CommandChecked checked;
};

// The table, ordered by number.
std::span<const NumberedCommand> NumberedCommandTable();
// The row of the number; nullptr for a number outside the table.
const NumberedCommand* FindNumberedCommand(std::int16_t number);
// The one command of the same kind without a number: the select mode, which
// the engine opening runs to put the views into it.
const NumberedCommand& SelectModeCommand();

// What a command object answers; the command layer provides the classes.
class NumberedCommandObject {
  public:
    virtual ~NumberedCommandObject() = default;
    virtual void Execute() = 0;
    virtual bool IsEnabled() = 0;
    virtual bool IsChecked() = 0;
};

// Makes the object of a row; nullptr while its class is not available.
using NumberedCommandFactory =
    std::function<std::unique_ptr<NumberedCommandObject>(const NumberedCommand&)>;

// One object per row of the table and one for the select mode, made once.
class NumberedCommands {
  public:
    explicit NumberedCommands(const NumberedCommandFactory& make);

    // Runs the command of the number; a number outside the table does nothing.
    void Execute(std::int16_t number);
    // A number outside the table is enabled.
    bool IsEnabled(std::int16_t number);
    // Only the interactor and digitising rows can be checked.
    bool IsChecked(std::int16_t number);
    // The unnumbered select-mode command; nullptr when it could not be made.
    NumberedCommandObject* SelectMode() { return selectMode_.get(); }

  private:
    NumberedCommandObject* Find(std::int16_t number, const NumberedCommand** row = nullptr);

    std::vector<std::unique_ptr<NumberedCommandObject>> objects_; // in table order
    std::unique_ptr<NumberedCommandObject> selectMode_;
};

} // namespace vesk::objectmodel
