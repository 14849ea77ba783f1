// Commands that hold other commands: a container runs its list in order, and
// a run-on-all-views command runs one command once per open view with the
// context set to that view.
#pragma once

#include "commands/command_base.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

// The line continuation a list command writes before each item; readers
// skip it.
inline constexpr std::u16string_view kContinuation = u"\\ \n      ";

// An item of a list text without its continuation and surrounding blanks.
std::u16string_view StripContinuation(std::u16string_view item);

// A command holding commands read from a list text; renames reach each one.
class CommandListCommand : public RegisteredCommand {
  public:
    using RegisteredCommand::RegisteredCommand;
    void OnTypeRenamed(int metaType, std::u16string_view oldName,
                       std::u16string_view newName) override;
    void OnPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                           std::u16string_view newName) override;
    // The type and property names of its commands: the renames it passes on.
    void ListHeldNames(HeldNames& names) const override;
    std::size_t Size() const { return commands_.size(); }

  protected:
    // Reads items joined by "&&", empty ones skipped: "label#class#parameters"
    // when labelled, else "class#parameters". Stops with false at the first
    // item without a class name or whose command cannot be made or refuses
    // its parameters; the items read before stay.
    bool ReadItems(std::u16string_view text, bool labelled);

    std::vector<std::shared_ptr<Command>> commands_;
    std::vector<std::u16string> labels_; // one per command when labelled
};

class ContainerCommand : public CommandListCommand {
  public:
    ContainerCommand() : CommandListCommand(u"CVGCommandContainer") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
};

class OnAllViewsCommand : public RegisteredCommand {
  public:
    OnAllViewsCommand() : RegisteredCommand(u"CVGCommandOnAllViews") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;

  private:
    std::shared_ptr<Command> command_;
};

} // namespace vesk::objectmodel::commands
