// The command classes every session knows, in their fixed registration order,
// and creation of a command by class name. Classes built by other layers are
// provided to the table by name before the session registers its classes; a
// row nobody provided is still registered, and creating it fails.
#pragma once

#include "session/class_registry.h"
#include "session/command.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

using CommandFactory = std::function<std::shared_ptr<Command>()>;

struct CommandClass {
    std::u16string_view name;
    std::u16string_view base;
    // String numbers of the tool-tip and status texts; 0 for none.
    int toolTip = 0;
    int status = 0;
};

// The registered classes, in registration order.
std::span<const CommandClass> CommandClassTable();
// The row of a class name (exact, case-sensitive); nullptr when absent.
const CommandClass* FindCommandClass(std::u16string_view name);

// Gives the row of that name its creator, replacing any earlier one; false
// for a name that is not in the table.
bool ProvideCommandClass(std::u16string_view name, CommandFactory factory);
template <typename C> bool ProvideCommandClass(std::u16string_view name) {
    return ProvideCommandClass(name, [] { return std::make_shared<C>(); });
}

// Enters every row of the table into the registry, in table order.
void RegisterCommandClasses(ClassRegistry& registry);

enum class CreateStatus { Created, UnknownClass, CreationFailed, InitializeFailed };

struct CreatedCommand {
    CreateStatus status = CreateStatus::UnknownClass;
    // Set for Created and InitializeFailed.
    std::shared_ptr<Command> command;
};

// Looks the class up in the registry, creates it and, when initialize is set,
// calls Initialize with the parameters.
CreatedCommand CreateCommand(const ClassRegistry& registry, std::u16string_view className,
                             std::u16string_view parameters, bool initialize = true);

// The session's registry.
CreatedCommand CreateCommand(std::u16string_view className, std::u16string_view parameters,
                             bool initialize = true);

// A command text split at its first "#": class name and parameter text.
struct CommandText {
    std::u16string className;
    std::u16string parameters;
};
CommandText SplitCommandText(std::u16string_view text);

// The class name, "#" and the parameters.
std::u16string JoinCommandText(std::u16string_view className, std::u16string_view parameters);

} // namespace vesk::objectmodel::commands
