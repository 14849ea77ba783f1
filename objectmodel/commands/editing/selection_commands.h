// Commands that ask the host to carry a selection between the schematic views and its other
// view; they select nothing themselves.
#pragma once

#include "commands/command_base.h"

namespace vesk::objectmodel::commands {

class SelectInCorvaneCommand : public RegisteredCommand {
  public:
    SelectInCorvaneCommand() : RegisteredCommand(u"CVGCommandSelectInCorvane") {}
    // A session is open and a view window exists.
    bool IsEnabled() override;
    void Execute() override;
};

class SelectFromCorvaneCommand : public RegisteredCommand {
  public:
    SelectFromCorvaneCommand() : RegisteredCommand(u"CVGCommandSelectFromCorvane") {}
    // A session is open and some view has a selection.
    bool IsEnabled() override;
    void Execute() override;
};

// Gives the selection, view step and digitising classes of the table their creators.
void ProvideEditingCommands();

} // namespace vesk::objectmodel::commands
