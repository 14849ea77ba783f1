// Enters the user library, procedure and macro command classes in the
// session's registry by name.
#pragma once

#include "session/class_registry.h"

namespace vesk::objectmodel::commands {

void RegisterUserCommands(ClassRegistry& registry);

} // namespace vesk::objectmodel::commands
