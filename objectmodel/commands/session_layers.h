// What the command layer hands the session: its command classes, entered
// before any other class, and the view-state text, file and save.
#pragma once

#include "session/session.h"

namespace vesk::objectmodel::commands {

// Sets the view-state members and makes registerClasses enter the command
// classes first, then call what it called before.
void FillCommandLayers(SessionLayers& layers);

} // namespace vesk::objectmodel::commands
