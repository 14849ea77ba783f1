/*
 * Ties a command's default enabled state to the shared session, asked afresh on each call.
 */
#include "session/command.h"

#include "session/session.h"

namespace vesk::objectmodel {

bool Command::IsEnabled() {
    return Session::GetInstance().IsOpen();
}

} // namespace vesk::objectmodel
