// The classes of the table that this layer builds.
#include "commands/command_registry.h"
#include "commands/delegate.h"
#include "commands/interactor.h"
#include "commands/legend_commands.h"
#include "commands/list_commands.h"
#include "commands/popup_menu.h"

namespace vesk::objectmodel::commands {

void ProvideOwnCommandClasses() {
    ProvideInteractorCommands();
    ProvideCommandClass<DelegateCommand>(u"CVGCommandDelegate");
    ProvideCommandClass<DelegateSubTypeCommand>(u"CVGCommandDelegateSubType");
    ProvideCommandClass<ContainerCommand>(u"CVGCommandContainer");
    ProvideCommandClass<OnAllViewsCommand>(u"CVGCommandOnAllViews");
    ProvideCommandClass<PopupMenuCommand>(u"CVGCommandPopupMenu");
    ProvideCommandClass<LegendCommand>(u"CVGCommandLegend");
    ProvideCommandClass<LegendEntryCommand>(u"CVGCommandOnLegendEntry");
}

} // namespace vesk::objectmodel::commands
