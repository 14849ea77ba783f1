/*
 * Turns a stored command text into a late-bound call of a method in a user procedure set.
 * Initialize splits the text into set, procedure and argument names, and GetCommandText joins them
 * again. Execution and the state queries all go through Invoke, which finds the set object and
 * calls the procedure, with a suffix added for a state query. The macro command hands its work to
 * a temporary procedure command.
 */
#include "commands/user/procedure_commands.h"

#include "commands/layout/parameters.h"
#include "commands/user/procedure_sets.h"
#include "session/trace.h"

namespace vesk::objectmodel::commands {
namespace {

// Meta types of legend entries: their events carry no object.
bool IsLegendEntry(int metaType) {
    return metaType == 2 || metaType == 4 || metaType == 5;
}

} // namespace

bool ExecuteProcedureCommand::Initialize(std::u16string_view parameters) {
    setName_.clear();
    procedure_.clear();
    arguments_.clear();
    const std::size_t hash = parameters.find(u'#');
    // Only the text before the first "#" is searched for "::", so an argument may contain "::".
    // "Tools::Run#CVG_Object#5" gives set Tools and procedure Run, and leaves "CVG_Object#5" for
    // the arguments.
    const std::u16string_view procedure = parameters.substr(0, hash);
    StringList parts;
    SplitStringBySeparator(parts, procedure, u"::", 0);
    if (parts.size() >= 2) {
        setName_ = parts[0];
        procedure_ = parts[1];
    } else {
        procedure_ = procedure;
    }
    if (hash != std::u16string_view::npos) arguments_ = SplitFields(parameters.substr(hash + 1));
    EnsureProcedureSetEntry(setName_);
    return true;
}

std::u16string ExecuteProcedureCommand::GetCommandText() const {
    std::u16string text(kName);
    text += u'#';
    if (!setName_.empty()) text += setName_ + u"::";
    text += procedure_;
    for (const std::u16string& a : arguments_)
        text += u'#' + a;
    return text;
}

std::u16string ExecuteProcedureCommand::Invoke(std::u16string_view suffix,
                                               com::IUnknown* eventObject) {
    // An empty set name is resolved on the first call and then kept, so later calls and
    // GetCommandText use the name found here.
    if (setName_.empty()) {
        if (const auto first = FirstProcedureSet()) setName_ = *first;
    }
    const com::Ptr<com::IDispatch> set = ProcedureSetObject(setName_);
    if (!set) {
        Trace(kTraceCallFailure, u"Unknown userProcedureSet " + setName_);
        return {};
    }
    if (procedure_.empty()) return {};
    return InvokeProcedure(*set, procedure_ + std::u16string(suffix), arguments_, eventObject);
}

std::optional<std::u16string>
ExecuteProcedureCommand::InvokeForEvent(std::u16string_view suffix, int metaType,
                                        std::u16string_view typeName,
                                        std::u16string_view objectName) {
    // Legend entries are called with a null object; for other meta types a missing object cancels
    // the call.
    if (IsLegendEntry(metaType)) return Invoke(suffix, nullptr);
    const com::Ptr<com::IUnknown> object = EventObject(metaType, typeName, objectName);
    if (!object) return std::nullopt;
    return Invoke(suffix, object.Get());
}

void ExecuteProcedureCommand::Execute() {
    Invoke(u"", nullptr);
}

void ExecuteProcedureCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                           std::u16string_view objectName, std::u16string_view) {
    InvokeForEvent(u"", metaType, typeName, objectName);
}

bool ExecuteProcedureCommand::IsEnabled() {
    // Empty text, as from a set without the companion method, counts as enabled; only "0"
    // disables.
    return Invoke(u"_IsEnabled", nullptr) != u"0";
}

bool ExecuteProcedureCommand::IsChecked() {
    const std::u16string answer = Invoke(u"_IsChecked", nullptr);
    // Here empty text means unchecked, the reverse of the rule for the enabled state.
    return !answer.empty() && answer != u"0";
}

bool ExecuteProcedureCommand::IsEnabledEvent(int metaType, std::u16string_view typeName,
                                             std::u16string_view objectName, std::u16string_view) {
    const auto answer = InvokeForEvent(u"_IsEnabled", metaType, typeName, objectName);
    // No answer at all, because the event's object is missing, disables the command, while an
    // empty answer leaves it enabled.
    return answer && *answer != u"0";
}

bool ExecuteProcedureCommand::IsCheckedEvent(int metaType, std::u16string_view typeName,
                                             std::u16string_view objectName, std::u16string_view) {
    const auto answer = InvokeForEvent(u"_IsChecked", metaType, typeName, objectName);
    return answer && !answer->empty() && *answer != u"0";
}

void ExecuteProcedureCommand::OnProcedureSetRenamed(std::u16string_view oldName,
                                                    std::u16string_view newName) {
    if (setName_ != oldName) return;
    setName_ = newName;
    EnsureProcedureSetEntry(setName_);
}

void ExecuteProcedureCommand::ListHeldNames(HeldNames& names) const {
    names.procedureSets.push_back(setName_);
}

bool ExecuteMacroCommand::Initialize(std::u16string_view parameters) {
    macro_ = parameters;
    return true;
}

std::u16string ExecuteMacroCommand::GetCommandText() const {
    return std::u16string(kName) + u'#' + macro_;
}

void ExecuteMacroCommand::Execute() {
    ExecuteProcedureCommand procedure;
    // For macro M the text is "ExecuteMacro#M": procedure ExecuteMacro with argument M. The set
    // name stays empty even if M contains "::", so Invoke takes the first set.
    procedure.Initialize(u"ExecuteMacro#" + macro_);
    procedure.Execute();
}

} // namespace vesk::objectmodel::commands
