/*
 * Wraps a command for a host as a COM object that is driven by a name and a parameter text.
 * Setting the name creates the command, and setting the parameter initialises it again or waits
 * for a name. A command can also be attached from outside; owns_ tells the two cases apart,
 * because changes to an attached one must be announced to the session. Calls that need a command
 * return an error while there is none, and exceptions thrown by running or querying its state are
 * stopped here.
 */
#include "commands/named_command.h"

#include "commands/command_exception.h"
#include "commands/command_registry.h"
#include "cvo/errors.h"
#include "session/session.h"

#include <new>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kUnknownCommand = 1239;
constexpr int kCannotInitialize = 1240;
constexpr int kCannotCreate = 1241;
constexpr int kNoCommand = 1242;

com::HResult Error(int number) {
    return cvo::ReportError(cvo::kCvCommandClass, number);
}

com::HResult Text(std::u16string value, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = std::move(value);
    return com::S_OK;
}

// COM's VARIANT_BOOL stores true as -1, not 1.
com::HResult Bool(bool value, cvo::VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = value ? -1 : 0;
    return com::S_OK;
}

} // namespace

com::HResult NamedCommand::NeedCommand() const {
    return command_ ? com::S_OK : Error(kNoCommand);
}

// What a command throws ends here, traced; the host sees success.
template <typename Call> com::HResult NamedCommand::Guard(Call call) {
    if (com::Failed(NeedCommand())) return Error(kNoCommand);
    RunGuarded(u"CvCommand " + name_, call);
    return com::S_OK;
}

com::HResult NamedCommand::GetName(std::u16string* out) {
    return Text(name_, out);
}

com::HResult NamedCommand::PutName(std::u16string_view name) {
    // The same name is a no-op only while a command exists; after a failed creation, setting it
    // again makes another attempt.
    if (name == name_ && command_) return com::S_OK;
    command_.reset(); // a behaviour's command stays with its behaviour
    owns_ = true;
    name_ = name;
    if (name_.empty()) return com::S_OK;
    // Uses the parameter stored so far, so a host may set the parameter before the name.
    CreatedCommand made = CreateCommand(name_, parameter_, !parameter_.empty());
    switch (made.status) {
    case CreateStatus::UnknownClass:
        return Error(kUnknownCommand);
    case CreateStatus::CreationFailed:
        return Error(kCannotCreate);
    case CreateStatus::InitializeFailed:
        // The command is kept although it refused the parameter, so a later PutParameter can
        // initialise it. The two failures above leave the object without a command.
        command_ = std::move(made.command);
        return Error(kCannotInitialize);
    case CreateStatus::Created:
        command_ = std::move(made.command);
        return com::S_OK;
    }
    return com::S_OK;
}

com::HResult NamedCommand::GetParameter(std::u16string* out) {
    return Text(parameter_, out);
}

com::HResult NamedCommand::PutParameter(std::u16string_view parameter) {
    // Stored even without a command, for PutName to use, and kept even if the command refuses it.
    parameter_ = parameter;
    if (!command_) return com::S_OK;
    const bool initialized = command_->Initialize(parameter_);
    // A behaviour's command may now hold other names, which its renames follow.
    if (!owns_) Session::GetInstance().Events().CommandChanged(*command_);
    return initialized ? com::S_OK : Error(kCannotInitialize);
}

com::HResult NamedCommand::GetWorkspace(com::IUnknown** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = workspace_.Get();
    // The caller receives a reference of its own and must release it; without a workspace it gets
    // null and S_OK.
    if (*out != nullptr) (*out)->AddRef();
    return com::S_OK;
}

com::HResult NamedCommand::GetStatusText(std::u16string* out) {
    if (com::Failed(NeedCommand())) return Error(kNoCommand);
    return Text(command_->GetStatusText(), out);
}

com::HResult NamedCommand::GetToolTipText(std::u16string* out) {
    if (com::Failed(NeedCommand())) return Error(kNoCommand);
    return Text(command_->GetToolTipText(), out);
}

com::HResult NamedCommand::Execute() {
    const std::shared_ptr<Command> command = command_; // kept should it rename us
    return Guard([&] {
        if (command) command->Execute();
    });
}

com::HResult NamedCommand::IsChecked(cvo::VariantBool* out) {
    if (com::Failed(NeedCommand())) return Error(kNoCommand);
    // Stays false if the command throws, so the host sees an unchecked command and S_OK.
    bool checked = false;
    RunGuarded(u"CvCommand " + name_, [&] { checked = command_->IsChecked(); });
    return Bool(checked, out);
}

com::HResult NamedCommand::IsEnabled(cvo::VariantBool* out) {
    if (com::Failed(NeedCommand())) return Error(kNoCommand);
    // A command that throws here is reported as disabled, not as an error.
    bool enabled = false;
    RunGuarded(u"CvCommand " + name_, [&] { enabled = command_->IsEnabled(); });
    return Bool(enabled, out);
}

void NamedCommand::AttachCommand(com::IUnknown* workspace, std::shared_ptr<Command> command) {
    workspace_ = workspace;
    owns_ = false;
    // Set directly and not through PutName, which would drop the given command and create another.
    // The name and parameter are then read back from the command's own text, and Initialize is not
    // called.
    command_ = std::move(command);
    const CommandText text = SplitCommandText(command_ ? command_->GetCommandText() : u"");
    name_ = text.className;
    parameter_ = text.parameters;
}

cvo::ICvCommand* NewNamedCommand() {
    // Gives null when memory runs out instead of throwing.
    return new (std::nothrow) NamedCommand;
}

com::Ptr<cvo::ICvCommand> BorrowingCommand(com::IUnknown* workspace,
                                           std::shared_ptr<Command> command) {
    auto* made = new (std::nothrow) NamedCommand;
    if (made == nullptr) return nullptr;
    // Takes hold of the object before AttachCommand runs; made keeps the concrete type needed for
    // that call.
    const com::Ptr<cvo::ICvCommand> object(made);
    made->AttachCommand(workspace, std::move(command));
    return object;
}

com::Ptr<cvo::ICvCommand> NewNamedCommandFor(com::IUnknown* workspace) {
    auto* made = new (std::nothrow) NamedCommand;
    if (made == nullptr) return nullptr;
    const com::Ptr<cvo::ICvCommand> command(made);
    // Only the workspace is set: calls that need a command report kNoCommand until PutName creates
    // one.
    made->SetWorkspace(workspace);
    return command;
}

} // namespace vesk::objectmodel::commands
