// The least of the command layer the session needs: the base class of every
// command that behaviours bind, created by class name from the session's
// class registry.
#pragma once

#include <string_view>

namespace vesk::objectmodel {

class Command {
  public:
    virtual ~Command() = default;
    virtual void Execute() {}
    // Runs the command for an event seen on an object.
    virtual void ExecuteEvent(int metaType, std::u16string_view typeName,
                              std::u16string_view objectName, std::u16string_view eventName) {
        (void)metaType, (void)typeName, (void)objectName, (void)eventName;
        Execute();
    }
    // False when the parameter text is not acceptable.
    virtual bool Initialize(std::u16string_view parameters) {
        (void)parameters;
        return true;
    }
    virtual void OnTypeRenamed(int metaType, std::u16string_view oldName,
                               std::u16string_view newName) {
        (void)metaType, (void)oldName, (void)newName;
    }
    virtual void OnPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                                   std::u16string_view newName) {
        (void)typeName, (void)oldName, (void)newName;
    }
    virtual void OnProcedureSetRenamed(std::u16string_view oldName, std::u16string_view newName) {
        (void)oldName, (void)newName;
    }
};

} // namespace vesk::objectmodel
