// Delegation commands pass an event on to another binding: to another meta
// type (a graphic's document, a view's document, a legend entry's view), or
// to every derived type holding an object of the event's name.
#pragma once

#include "commands/command_base.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

// "cvMetaTypeGraphic" ... "cvMetaTypeLegendPropertyFilter" for 0 to 5, else "NULL".
std::u16string_view MetaTypeName(int metaType);

class DelegateCommand : public RegisteredCommand {
  public:
    DelegateCommand() : RegisteredCommand(u"CVGCommandDelegate") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    // Meaningless outside an event: throws CommandException.
    void Execute() override;
    void OnTypeRenamed(int metaType, std::u16string_view oldName,
                       std::u16string_view newName) override;
    void ListHeldNames(HeldNames& names) const override;

  private:
    int targetMetaType_ = 0;
    std::u16string targetType_;
    std::u16string targetEvent_;
};

class DelegateSubTypeCommand : public RegisteredCommand {
  public:
    DelegateSubTypeCommand() : RegisteredCommand(u"CVGCommandDelegateSubType") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    void Execute() override;

  private:
    std::u16string targetEvent_;
};

} // namespace vesk::objectmodel::commands
