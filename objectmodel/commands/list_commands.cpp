/*
 * Builds commands from text and runs them, either as a list in order or one command for each open
 * view. ReadItems turns a list text into commands, and ContainerCommand writes the same form back
 * in GetCommandText. Renames and name queries are passed to the held commands. Since a held
 * command may change its holder while it runs, execution works on copies of the shared pointers.
 * The run over the views changes the shared context store, which is saved before and restored
 * after.
 */
#include "commands/list_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "session/context_store.h"
#include "session/split.h"
#include "session/trace.h"

namespace vesk::objectmodel::commands {
namespace {

// Restores the saved context however the scope ends.
class SavedContext {
  public:
    SavedContext() { ContextStore::GetInstance().Save(); }
    ~SavedContext() { ContextStore::GetInstance().Restore(); }
    // A copy would restore the context a second time for a single save.
    SavedContext(const SavedContext&) = delete;
    SavedContext& operator=(const SavedContext&) = delete;
};

} // namespace

std::u16string_view StripContinuation(std::u16string_view item) {
    item = TrimBlanks(item);
    if (!item.empty() && item.front() == u'\\') item = TrimBlanks(item.substr(1));
    return item;
}

bool CommandListCommand::ReadItems(std::u16string_view text, bool labelled) {
    // The old list goes before the new text is read, so a text that fails does not bring it back.
    commands_.clear();
    labels_.clear();
    StringList items;
    SplitStringBySeparator(items, text, u"&&", 0);
    for (const std::u16string& raw : items) {
        const std::u16string_view item = StripContinuation(raw);
        if (item.empty()) continue;
        StringList parts;
        SplitStringBySeparator(parts, item, u"#", labelled ? 3 : 2);
        // An empty label in front puts the class at 1 and the parameters at 2 in both forms: "A#x"
        // becomes "", "A", "x".
        if (!labelled) parts.insert(parts.begin(), u"");
        // Fills in what the item left out, so that the reads below stay in range; an unlabelled
        // "A" gets empty parameters.
        parts.resize(3);
        if (parts[1].empty()) return false;
        CreatedCommand made = CreateCommand(parts[1], parts[2]);
        if (made.status != CreateStatus::Created) return false;
        commands_.push_back(std::move(made.command));
        // Added only once the command is made, which keeps labels_[i] the label of commands_[i].
        if (labelled) labels_.push_back(std::move(parts[0]));
    }
    return true;
}

void CommandListCommand::OnTypeRenamed(int metaType, std::u16string_view oldName,
                                       std::u16string_view newName) {
    for (const std::shared_ptr<Command>& command : commands_)
        command->OnTypeRenamed(metaType, oldName, newName);
}

void CommandListCommand::OnPropertyRenamed(std::u16string_view typeName,
                                           std::u16string_view oldName,
                                           std::u16string_view newName) {
    for (const std::shared_ptr<Command>& command : commands_)
        command->OnPropertyRenamed(typeName, oldName, newName);
}

void CommandListCommand::ListHeldNames(HeldNames& names) const {
    for (const std::shared_ptr<Command>& command : commands_) {
        // Each command fills a fresh holder whose names are then appended, so a command that
        // overwrites its argument cannot lose the names gathered before it. Names held by two
        // commands are listed twice.
        HeldNames held;
        command->ListHeldNames(held);
        for (auto [from, to] :
             {std::pair{&held.types, &names.types}, std::pair{&held.properties, &names.properties}})
            to->insert(to->end(), std::make_move_iterator(from->begin()),
                       std::make_move_iterator(from->end()));
    }
}

bool ContainerCommand::Initialize(std::u16string_view parameters) {
    return ReadItems(parameters, false);
}

std::u16string ContainerCommand::GetCommandText() const {
    std::u16string text = ClassName() + u"#";
    // Every item, the first included, starts with the continuation, which ReadItems strips again.
    // An empty container gives its class name and "#" alone.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (i > 0) text += u"&&";
        text.append(kContinuation).append(commands_[i]->GetCommandText());
    }
    return text;
}

void ContainerCommand::Execute() {
    // Runs over a copy: a command that initialises this container again would otherwise clear the
    // vector under the loop and could destroy itself while running.
    for (const std::shared_ptr<Command>& command : std::vector(commands_))
        command->Execute();
}

void ContainerCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                    std::u16string_view objectName, std::u16string_view eventName) {
    for (const std::shared_ptr<Command>& command : std::vector(commands_))
        command->ExecuteEvent(metaType, typeName, objectName, eventName);
}

bool OnAllViewsCommand::Initialize(std::u16string_view parameters) {
    command_.reset();
    // Empty parameters are valid and leave no command; Execute then does nothing.
    if (parameters.empty()) return true;
    const CommandText text = SplitCommandText(parameters);
    CreatedCommand made = CreateCommand(text.className, text.parameters);
    if (made.status == CreateStatus::UnknownClass) {
        Trace(kTraceCallFailure, u"Class " + text.className + u" is not a valid Command Class");
        return false;
    }
    command_ = std::move(made.command);
    return made.status == CreateStatus::Created;
}

std::u16string OnAllViewsCommand::GetCommandText() const {
    return command_ ? JoinCommandText(ClassName(), command_->GetCommandText()) : ClassName();
}

void OnAllViewsCommand::Execute() {
    if (!command_) return;
    const std::shared_ptr<Command> command = command_; // kept should it re-initialise us
    const auto& viewNames = Hooks().documents.viewNames;
    if (!viewNames) return;
    // Taken before the first change to the context, so the caller's view and document come back
    // even when a command throws.
    const SavedContext saved;
    ContextStore& context = ContextStore::GetInstance();
    for (const std::u16string& view : viewNames()) {
        // Looked up just before its turn, so a name that has no space by then is skipped.
        void* space = FindSpace(view);
        if (space == nullptr) continue;
        const std::u16string net = ObjectName(SpaceNet(space));
        const std::optional<DocumentRef> doc = DocumentOfNet(net);
        context.SetValue(keys::kNetName, net);
        context.SetValue(keys::kViewName, view);
        // A view without a document must not keep the previous view's.
        context.SetValue(keys::kDocumentName, doc ? doc->name : u"");
        context.SetValue(keys::kDocumentType, doc ? doc->typeName : u"");
        command->Execute();
    }
}

} // namespace vesk::objectmodel::commands
