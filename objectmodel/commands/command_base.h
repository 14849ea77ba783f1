// The base of the registered command classes: it knows its class name, which
// is its command text when it takes no parameters, and answers the tool-tip
// and status texts of its row of the class table.
#pragma once

#include "session/command.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

class RegisteredCommand : public Command {
  public:
    explicit RegisteredCommand(std::u16string_view className) : className_(className) {}

    const std::u16string& ClassName() const { return className_; }
    std::u16string GetCommandText() const override { return className_; }
    std::u16string GetToolTipText() const override;
    std::u16string GetStatusText() const override;

  private:
    std::u16string className_;
};

} // namespace vesk::objectmodel::commands
