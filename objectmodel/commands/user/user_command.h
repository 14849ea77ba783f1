// The command that calls a function of a user library with values of the
// command context.
#pragma once

#include "commands/layout/command_hooks.h"

namespace vesk::objectmodel::commands {

class UserCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandUser";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    std::u16string GetCommandText() const override;

    // The values the function receives for the argument list.
    std::vector<std::u16string> ArgumentValues() const;

  private:
    std::u16string library_ = u"UNDEFINED_LIBRARY_NAME";
    std::u16string function_ = u"UNDEFINED_FUNCTION_NAME";
    std::u16string arguments_;
    std::u16string eventObject_;
    std::u16string eventType_;
    int eventMetaType_ = -1;
};

} // namespace vesk::objectmodel::commands
