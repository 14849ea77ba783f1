/*
 * Registers three command classes under their kName constants, the same names their command texts
 * are built with, so a stored text and the registered class stay in step.
 */
#include "commands/user/register_user_commands.h"

#include "commands/user/procedure_commands.h"
#include "commands/user/user_command.h"

namespace vesk::objectmodel::commands {

void RegisterUserCommands(ClassRegistry& registry) {
    RegisterCommandClass<UserCommand>(registry, std::u16string(UserCommand::kName));
    RegisterCommandClass<ExecuteProcedureCommand>(registry,
                                                  std::u16string(ExecuteProcedureCommand::kName));
    RegisterCommandClass<ExecuteMacroCommand>(registry, std::u16string(ExecuteMacroCommand::kName));
}

} // namespace vesk::objectmodel::commands
