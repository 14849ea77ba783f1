// The named command object behind ICvCommand: it creates its command by class
// name, or wraps the command of a behaviour, which it then shares.
#pragma once

#include "cvo/command.h"
#include "platform/com/error_info.h"
#include "session/command.h"

#include <memory>

namespace vesk::objectmodel::commands {

class NamedCommand final : public com::Object<NamedCommand, cvo::ICvCommand,
                                              com::SupportsErrorInfoFor<cvo::ICvCommand>> {
  public:
    com::HResult GetName(std::u16string* out) override;
    com::HResult PutName(std::u16string_view name) override;
    com::HResult GetParameter(std::u16string* out) override;
    com::HResult PutParameter(std::u16string_view parameter) override;
    com::HResult GetWorkspace(com::IUnknown** out) override;
    com::HResult GetStatusText(std::u16string* out) override;
    com::HResult GetToolTipText(std::u16string* out) override;
    com::HResult Execute() override;
    com::HResult IsChecked(cvo::VariantBool* out) override;
    com::HResult IsEnabled(cvo::VariantBool* out) override;

    // Keeps a reference to the workspace that created the object.
    void SetWorkspace(com::IUnknown* workspace) { workspace_ = workspace; }
    // Wraps a behaviour's command: name and parameter come from its text.
    void AttachCommand(com::IUnknown* workspace, std::shared_ptr<Command> command);

    bool OwnsCommand() const { return owns_; }
    Command* Attached() const { return command_.get(); }

  private:
    // 1242 while no command is attached.
    com::HResult NeedCommand() const;
    template <typename Call> com::HResult Guard(Call call);

    bool owns_ = true;
    std::u16string name_;
    std::u16string parameter_;
    // Shared with the behaviour it may come from, so neither outlives it.
    std::shared_ptr<Command> command_;
    com::Ptr<com::IUnknown> workspace_;
};

// A new object with no reference taken; null when memory runs out.
cvo::ICvCommand* NewNamedCommand();
// A new object that keeps a reference to the workspace that made it; null when memory runs out.
com::Ptr<cvo::ICvCommand> NewNamedCommandFor(com::IUnknown* workspace);
// A new object wrapping a behaviour's command (AttachCommand); null when memory runs out.
com::Ptr<cvo::ICvCommand> BorrowingCommand(com::IUnknown* workspace,
                                           std::shared_ptr<Command> command);

} // namespace vesk::objectmodel::commands
