// Enters the layout command classes in the session's registry by name.
#pragma once

#include "session/class_registry.h"

namespace vesk::objectmodel::commands {

void RegisterLayoutCommands(ClassRegistry& registry);

} // namespace vesk::objectmodel::commands
