// The classes of the table that this layer builds.
#include "commands/command_registry.h"
#include "commands/delegate.h"
#include "commands/interactor.h"
#include "commands/legend_commands.h"
#include "commands/list_commands.h"
#include "commands/popup_menu.h"
#include "commands/session_commands.h"

namespace vesk::objectmodel::commands {

// Pairs class names with the types that implement them; the interactor classes are entered by
// their own function. The name has to match the one the type gives itself: PopupMenuCommand passes
// CVGCommandPopupMenu to its base and heads its command text with ClassName(), so changing one
// string without the other would yield texts that no longer name a provided class.
void ProvideOwnCommandClasses() {
    ProvideInteractorCommands();
    ProvideCommandClass<DelegateCommand>(u"CVGCommandDelegate");
    ProvideCommandClass<DelegateSubTypeCommand>(u"CVGCommandDelegateSubType");
    ProvideCommandClass<ContainerCommand>(u"CVGCommandContainer");
    ProvideCommandClass<OnAllViewsCommand>(u"CVGCommandOnAllViews");
    ProvideCommandClass<PopupMenuCommand>(u"CVGCommandPopupMenu");
    ProvideCommandClass<OpenSessionCommand>(u"CVGCommandOpenSession");
    ProvideCommandClass<CloseSessionCommand>(u"CVGCommandCloseSession");
    ProvideCommandClass<LoadSessionCommand>(u"CVGCommandLoadSession");
    ProvideCommandClass<SaveSessionCommand>(u"CVGCommandSaveSession");
    ProvideCommandClass<LegendCommand>(u"CVGCommandLegend");
    ProvideCommandClass<LegendEntryCommand>(u"CVGCommandOnLegendEntry");
}

} // namespace vesk::objectmodel::commands
