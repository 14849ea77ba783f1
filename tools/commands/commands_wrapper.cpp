/*
 * Runs and queries commands by their text for late-bound callers, using two back ends: the
 * workspace, and the algo object for texts that IsLayoutCommand accepts. A call picks the back
 * end, gets the command object from FindCommand or FindAlgoCommand, and forwards the question to
 * it. Found commands are cached per back end under the case-folded text, and setting a new
 * workspace or algo object empties the matching cache. While a back end is not set, its commands
 * succeed without doing anything, and queries give false or an empty text.
 */
#include "commands/commands_wrapper.h"

#include "commands/command_text.h"
#include "commands/late_calls.h"
#include "errors/component_error.h"
#include "layout/algo_names.h"

namespace vesk::tools {
namespace {

using Handler = com::DispatchHandler<CommandsWrapper>;

// Gets the one text argument that the command methods take. Values of other types are accepted if
// they convert to text, and *out is written only on success.
com::HResult TextArgument(std::span<const com::Variant> args, std::u16string* out) {
    if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
    com::Variant text;
    if (com::Failed(com::ChangeType(args[0], com::VarType::Bstr, text)))
        return com::DISP_E_TYPEMISMATCH;
    *out = text.Text();
    return com::S_OK;
}

// Adapts a member function that answers a bool to the table's handler form. The member is a
// template argument, so one body serves several table entries. The result is written only if both
// the argument and the call were good, and a caller may pass no result at all.
template <com::HResult (CommandsWrapper::*Ask)(std::u16string_view, bool*)>
com::HResult AskBool(CommandsWrapper& self, std::span<const com::Variant> args,
                     com::Variant* result) {
    std::u16string name;
    bool answer = false;
    com::HResult hr = TextArgument(args, &name);
    if (com::Succeeded(hr)) hr = (self.*Ask)(name, &answer);
    if (com::Succeeded(hr) && result != nullptr) *result = com::Variant::Boolean(answer);
    return hr;
}

// The same adapter for members that answer a text; the text is moved into the result.
template <com::HResult (CommandsWrapper::*Ask)(std::u16string_view, std::u16string*)>
com::HResult AskText(CommandsWrapper& self, std::span<const com::Variant> args,
                     com::Variant* result) {
    std::u16string name, answer;
    com::HResult hr = TextArgument(args, &name);
    if (com::Succeeded(hr)) hr = (self.*Ask)(name, &answer);
    if (com::Succeeded(hr) && result != nullptr) *result = com::Variant(std::move(answer));
    return hr;
}

// An unset object is answered as Null, so a caller can tell it from an object.
com::Variant ObjectOrNothing(com::Ptr<com::IUnknown> object) {
    return object ? com::Variant::Dispatch(std::move(object)) : com::Variant::Null();
}

} // namespace

const com::DispatchTable<CommandsWrapper>& CommandsWrapper::Table() {
    // The plain entries are methods. CvAlgo and CvWorkspace have no method handler (nullptr) but a
    // getter and a setter, and the setters go through the Put functions so that the caches are
    // emptied.
    static const com::DispatchTable<CommandsWrapper> table = {
        {u"ExecuteCommand",
         [](CommandsWrapper& self, std::span<const com::Variant> args, com::Variant*) {
             std::u16string name;
             const com::HResult hr = TextArgument(args, &name);
             return com::Failed(hr) ? hr : self.ExecuteCommand(name);
         }},
        {u"GetCommandToolTip", AskText<&CommandsWrapper::GetCommandToolTip>},
        {u"GetCommandStatus", AskText<&CommandsWrapper::GetCommandStatus>},
        {u"IsCommandEnabled", AskBool<&CommandsWrapper::IsCommandEnabled>},
        {u"IsCommandChecked", AskBool<&CommandsWrapper::IsCommandChecked>},
        {u"CvAlgo", nullptr,
         [](CommandsWrapper& self, std::span<const com::Variant>, com::Variant* result) {
             if (result != nullptr) *result = ObjectOrNothing(self.CvAlgo());
             return com::S_OK;
         },
         [](CommandsWrapper& self, std::span<const com::Variant> args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             IUnknown* object = args[0].Object();
             // An argument without an object unsets the algo object, which turns the layout
             // commands off.
             self.PutCvAlgo(object != nullptr ? com::Ptr<com::IUnknown>(object).As<IDispatch>()
                                              : nullptr);
             return com::S_OK;
         }},
        {u"CvWorkspace", nullptr,
         [](CommandsWrapper& self, std::span<const com::Variant>, com::Variant* result) {
             if (result != nullptr) *result = ObjectOrNothing(self.CvWorkspace());
             return com::S_OK;
         },
         [](CommandsWrapper& self, std::span<const com::Variant> args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             IUnknown* object = args[0].Object();
             self.PutCvWorkspace(object != nullptr
                                     ? com::Ptr<com::IUnknown>(object).As<cvo::ICvWorkspace>()
                                     : nullptr);
             return com::S_OK;
         }},
    };
    return table;
}

void CommandsWrapper::PutCvAlgo(com::Ptr<com::IDispatch> algo) {
    algo_ = std::move(algo);
    // The cached commands came from the previous algo object and must not be run on behalf of the
    // new one.
    algoCommands_.clear();
}

void CommandsWrapper::PutCvWorkspace(com::Ptr<cvo::ICvWorkspace> workspace) {
    workspace_ = std::move(workspace);
    // Cached commands were created by the previous workspace, so they go with it.
    commands_.clear();
}

// Has three outcomes: an error, S_OK with a command, or S_OK with a null command when there is no
// workspace or no text. Callers must therefore test both the result and the pointer before using
// the command.
com::HResult CommandsWrapper::FindCommand(std::u16string_view cmdName,
                                          com::Ptr<cvo::ICvCommand>* out) {
    *out = nullptr;
    if (!workspace_ || cmdName.empty()) return com::S_OK;
    // The key covers the whole text with its parameter, so `X#a` and `X#b` are two cached
    // commands, while `X#a` and `x#A` share one.
    std::u16string key = CommandKey(cmdName);
    if (const auto found = commands_.find(key); found != commands_.end()) {
        *out = found->second;
        return com::S_OK;
    }
    com::Ptr<cvo::ICvCommand> command;
    com::HResult hr = workspace_->CreateCommand(command.Put());
    // A success without an object is turned into an error here, so the calls below do not go
    // through a null pointer.
    if (com::Succeeded(hr) && !command) hr = RaiseCommandError(u"Unknown command name");
    const CommandText text = SplitCommandText(cmdName);
    if (com::Succeeded(hr)) hr = command->PutName(text.name);
    if (com::Succeeded(hr)) hr = command->PutParameter(text.parameter);
    // Leaves before the cache is touched: a command that could not be fully set up is not kept,
    // and the next call with this text tries again.
    if (com::Failed(hr)) return AddErrorContext(hr, cmdName);
    // The map gets its own reference to the command before the local one is moved to the caller.
    // The key is moved because it is not needed after this.
    commands_.emplace(std::move(key), command);
    *out = std::move(command);
    return com::S_OK;
}

// The counterpart of FindCommand for layout commands, with the same three outcomes. The command is
// not created but fetched from the algo object, through the member that AccessorOf gives for the
// text.
com::HResult CommandsWrapper::FindAlgoCommand(std::u16string_view cmdName,
                                              com::Ptr<com::IDispatch>* out) {
    *out = nullptr;
    if (!algo_ || cmdName.empty()) return com::S_OK;
    std::u16string key = CommandKey(cmdName);
    if (const auto found = algoCommands_.find(key); found != algoCommands_.end()) {
        *out = found->second;
        return com::S_OK;
    }
    const std::optional<std::u16string_view> accessor = algo::AccessorOf(cmdName);
    // A text without an accessor fails here, before the algo object is called.
    if (!accessor) return AddErrorContext(RaiseCommandError(u"Unknown command name"), cmdName);
    com::Variant value;
    com::HResult hr = CallMember(algo_.Get(), *accessor, &value);
    com::Ptr<com::IDispatch> command;
    if (com::Succeeded(hr) && value.Object() != nullptr)
        command = com::Ptr<com::IUnknown>(value.Object()).As<com::IDispatch>();
    // A member that answers no object, or one that cannot be called late-bound, is treated like an
    // unknown name, so a null command does not reach the cache.
    if (com::Succeeded(hr) && !command) hr = RaiseCommandError(u"Unknown command name");
    if (com::Failed(hr)) return AddErrorContext(hr, cmdName);
    algoCommands_.emplace(std::move(key), command);
    *out = std::move(command);
    return com::S_OK;
}

com::HResult CommandsWrapper::ExecuteCommand(std::u16string_view cmdName) {
    if (IsLayoutCommand(cmdName)) {
        if (!algo_) return com::S_OK;
        // The parameter dialog and the reset are members of the algo object itself and not command
        // objects, so they are handled before the lookup. The comparison is exact: a different
        // letter case goes on to FindAlgoCommand.
        if (cmdName == algo::kDialogParameters) return CallMember(algo_.Get(), algo::kShowDialog);
        if (cmdName == algo::kReset) return CallMember(algo_.Get(), algo::kDoReset);
        com::Ptr<com::IDispatch> command;
        com::HResult hr = FindAlgoCommand(cmdName, &command);
        if (com::Failed(hr) || !command) return hr;
        // The parameters are set up before each run, since the command object comes from the cache
        // and may have run before. If this fails, the command is not executed.
        hr = CallMember(command.Get(), algo::kInitParameters);
        return com::Failed(hr) ? hr : CallMember(command.Get(), algo::kExecuteOnActiveView);
    }
    com::Ptr<cvo::ICvCommand> command;
    com::HResult hr = FindCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    cvo::VariantBool enabled = 0;
    hr = command->IsEnabled(&enabled);
    // A disabled command is not run, and the answer is then S_OK, so the caller sees no error.
    if (com::Failed(hr) || enabled == 0) return hr;
    return command->Execute();
}

// Sets the answer to false first, so it is defined on each early return: no back end, no command,
// or an error.
com::HResult CommandsWrapper::IsCommandEnabled(std::u16string_view cmdName, bool* out) {
    *out = false;
    if (IsLayoutCommand(cmdName)) {
        if (!algo_) return com::S_OK;
        if (cmdName == algo::kDialogParameters)
            return CallForBool(algo_.Get(), algo::kDialogEnabled, out);
        if (cmdName == algo::kReset) return CallForBool(algo_.Get(), algo::kResetEnabled, out);
        com::Ptr<com::IDispatch> command;
        const com::HResult hr = FindAlgoCommand(cmdName, &command);
        if (com::Failed(hr) || !command) return hr;
        return CallForBool(command.Get(), algo::kIsEnabled, out);
    }
    com::Ptr<cvo::ICvCommand> command;
    com::HResult hr = FindCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    cvo::VariantBool enabled = 0;
    // The flag counts only if the call succeeded; a failed call leaves the answer false and passes
    // its error on.
    hr = command->IsEnabled(&enabled);
    *out = com::Succeeded(hr) && enabled != 0;
    return hr;
}

// Workspace commands are looked up and asked as in IsCommandEnabled. For layout texts other than
// the parameter dialog the answer is false with S_OK, even if the text names no command.
com::HResult CommandsWrapper::IsCommandChecked(std::u16string_view cmdName, bool* out) {
    *out = false;
    if (IsLayoutCommand(cmdName)) {
        // Only the parameter dialog has a checked state; other texts are not looked up.
        if (algo_ && cmdName == algo::kDialogParameters)
            return CallForBool(algo_.Get(), algo::kDialogChecked, out);
        return com::S_OK;
    }
    com::Ptr<cvo::ICvCommand> command;
    com::HResult hr = FindCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    cvo::VariantBool checked = 0;
    hr = command->IsChecked(&checked);
    *out = com::Succeeded(hr) && checked != 0;
    return hr;
}

// Serves both tool tips and status texts: the caller passes the member names to read for the
// dialog, the reset and an ordinary command, and the text decides which one is used. It does not
// clear *out, so callers must do that first.
com::HResult CommandsWrapper::AlgoText(std::u16string_view cmdName,
                                       std::u16string_view dialogMember,
                                       std::u16string_view resetMember,
                                       std::u16string_view commandMember, std::u16string* out) {
    if (!algo_) return com::S_OK;
    if (cmdName == algo::kDialogParameters) return CallForText(algo_.Get(), dialogMember, out);
    if (cmdName == algo::kReset) return CallForText(algo_.Get(), resetMember, out);
    com::Ptr<com::IDispatch> command;
    const com::HResult hr = FindAlgoCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    return CallForText(command.Get(), commandMember, out);
}

com::HResult CommandsWrapper::GetCommandToolTip(std::u16string_view cmdName, std::u16string* out) {
    // Cleared up front, so that a call that finds no command gives an empty text and not the
    // caller's old one.
    out->clear();
    if (IsLayoutCommand(cmdName))
        return AlgoText(cmdName, algo::kDialogToolTip, algo::kResetToolTip, algo::kToolTipText,
                        out);
    com::Ptr<cvo::ICvCommand> command;
    const com::HResult hr = FindCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    return command->GetToolTipText(out);
}

com::HResult CommandsWrapper::GetCommandStatus(std::u16string_view cmdName, std::u16string* out) {
    // Needed for the same reason as in GetCommandToolTip, since AlgoText may return without
    // writing.
    out->clear();
    if (IsLayoutCommand(cmdName))
        return AlgoText(cmdName, algo::kDialogStatus, algo::kResetStatus, algo::kStatusText, out);
    com::Ptr<cvo::ICvCommand> command;
    const com::HResult hr = FindCommand(cmdName, &command);
    if (com::Failed(hr) || !command) return hr;
    return command->GetStatusText(out);
}

} // namespace vesk::tools
