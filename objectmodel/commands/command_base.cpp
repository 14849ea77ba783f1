/*
 * Answers a registered command's tool-tip and status texts from the row of its class name; a class
 * without a row, or a text number of 0, gives an empty string.
 */
#include "commands/command_base.h"

#include "commands/command_registry.h"
#include "commands/command_strings.h"

namespace vesk::objectmodel::commands {

std::u16string RegisteredCommand::GetToolTipText() const {
    const CommandClass* row = FindCommandClass(className_);
    return row != nullptr && row->toolTip != 0 ? CommandString(row->toolTip) : std::u16string();
}

std::u16string RegisteredCommand::GetStatusText() const {
    const CommandClass* row = FindCommandClass(className_);
    return row != nullptr && row->status != 0 ? CommandString(row->status) : std::u16string();
}

} // namespace vesk::objectmodel::commands
