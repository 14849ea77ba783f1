// Commands that call a method of a user procedure set by name, and run a
// macro through the default set.
#pragma once

#include "commands/layout/command_hooks.h"
#include "platform/com/unknown.h"
#include "session/split.h"

namespace vesk::objectmodel::commands {

// Holds the names of a set, a procedure and its arguments, and calls the procedure both to execute
// and to answer state queries. Until Initialize has run, the procedure name is empty and nothing
// is called.
class ExecuteProcedureCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandExecuteProcedure";
    bool Initialize(std::u16string_view parameters) override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool IsEnabledEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                        std::u16string_view eventName) override;
    bool IsCheckedEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                        std::u16string_view eventName) override;
    void OnProcedureSetRenamed(std::u16string_view oldName, std::u16string_view newName) override;
    void ListHeldNames(HeldNames& names) const override;
    std::u16string GetCommandText() const override;
    const std::u16string& SetName() const { return setName_; }

  private:
    // The answer of the procedure with the suffix; none when the event's object is missing.
    std::optional<std::u16string> InvokeForEvent(std::u16string_view suffix, int metaType,
                                                 std::u16string_view typeName,
                                                 std::u16string_view objectName);
    // Can change setName_, so even a state query may fix the set. Gives empty text when the set is
    // unknown or no procedure is named.
    std::u16string Invoke(std::u16string_view suffix, com::IUnknown* eventObject);

    // Empty stands for the workspace's first set until Invoke fills it in.
    std::u16string setName_;
    // The base name, without the suffix of a state query.
    std::u16string procedure_;
    // Names rather than values: they are passed on unresolved with each call.
    StringList arguments_;
};

// Keeps no set name of its own; each Execute builds a new procedure command.
class ExecuteMacroCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandExecuteMacro";
    bool Initialize(std::u16string_view parameters) override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    // The whole parameter text, not split at "#".
    std::u16string macro_;
};

} // namespace vesk::objectmodel::commands
