// The base of every command object: the operations hosts, behaviours and
// list commands call, with their defaults. Commands are created by class name
// from the session's class registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// The names a command changes when told of their renames. The event table tells a bound command
// only of renames of the names it lists, so a command that follows a kind of name lists every
// name its handler would match.
struct HeldNames {
    std::vector<std::u16string> types;         // compared exactly, of any meta type
    std::vector<std::u16string> properties;    // the table meets them ignoring case
    std::vector<std::u16string> procedureSets; // compared exactly
};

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
    // The class name, then "#" and the parameter text for a command with
    // parameters; split at its first "#" it gives back what Initialize takes.
    virtual std::u16string GetCommandText() const { return {}; }
    virtual std::u16string GetToolTipText() const { return {}; }
    virtual std::u16string GetStatusText() const { return {}; }
    virtual bool IsEnabledEvent(int metaType, std::u16string_view typeName,
                                std::u16string_view objectName, std::u16string_view eventName) {
        (void)metaType, (void)typeName, (void)objectName, (void)eventName;
        return IsEnabled();
    }
    // True exactly while a session is open.
    virtual bool IsEnabled();
    virtual bool IsCheckedEvent(int metaType, std::u16string_view typeName,
                                std::u16string_view objectName, std::u16string_view eventName) {
        (void)metaType, (void)typeName, (void)objectName, (void)eventName;
        return IsChecked();
    }
    virtual bool IsChecked() { return false; }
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
    // Adds the names the three handlers above would match now; a command that overrides one of
    // them and lists nothing is never told.
    virtual void ListHeldNames(HeldNames& names) const { (void)names; }
};

} // namespace vesk::objectmodel
