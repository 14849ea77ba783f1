// The command objects of the older interface's numbered commands: each row
// of the session's number table made into a command of its class.
#pragma once

#include "session/numbered_commands.h"

#include <memory>

namespace vesk::objectmodel::commands {

// The object of a row; nullptr while its class cannot be made. A mode row
// whose class no layer provides runs as an interactor command of that mode.
// Install as the session's NumberedCommandFactory.
std::unique_ptr<NumberedCommandObject> MakeNumberedCommand(const NumberedCommand& row);

} // namespace vesk::objectmodel::commands
