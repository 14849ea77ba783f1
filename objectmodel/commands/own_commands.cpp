// The classes of the table that this layer builds.
#include "commands/interactor.h"

namespace vesk::objectmodel::commands {

void ProvideOwnCommandClasses() {
    ProvideInteractorCommands();
}

} // namespace vesk::objectmodel::commands
