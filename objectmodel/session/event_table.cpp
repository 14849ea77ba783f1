/*
 * Binds commands to events by event name, meta type and type name, and runs the best match when an
 * event fires. The bindings_ table owns the bindings and byType_ repeats its keys, while byName_
 * and heldBy_ record which bindings hold which names, so that a rename reaches just the commands
 * it concerns. Those two keep raw pointers, so a binding has to be unindexed before it leaves the
 * table. A key field of a bound binding changes through Rekey, and a new command calls for
 * Reindex.
 */
#include "session/event_table.h"

#include "platform/text/path.h"

#include "session/trace.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

// Turns each byte into one code unit, which is right for ASCII such as the digits passed here.
std::u16string Widen(const std::string& text) {
    return {text.begin(), text.end()};
}

void TraceAction(std::u16string_view state, std::u16string_view event, int metaType,
                 std::u16string_view typeName, std::u16string_view objectName) {
    // Event E found for meta type 2, type T and object O reads "CVGEvent : Action E found :
    // 2/T/O".
    std::u16string text = u"CVGEvent : Action ";
    text.append(event).append(state).append(Widen(std::to_string(metaType)));
    text.append(u"/").append(typeName).append(u"/").append(objectName);
    Trace(kTraceNote, text);
}

// For these meta types the search for an action climbs through the parent types; for others it
// tries the type itself and then the empty type name.
bool Inherits(int metaType) {
    return metaType == kMetaTypeGraphic || metaType == kMetaTypeDocument ||
           metaType == kMetaTypeView;
}

// Runs a command and counts the run; true when its runs are used up.
bool RunCounted(Command& command, std::uint16_t& runs, std::u16string_view event, int metaType,
                std::u16string_view typeName, std::u16string_view objectName) {
    if (metaType == kMetaTypeUndefined)
        command.Execute();
    else
        command.ExecuteEvent(metaType, typeName, objectName, event);
    // A count of 0 means no limit and is never lowered. A count of 2 becomes 1 after the first run
    // (false) and 0 after the second (true).
    return runs != 0 && --runs == 0;
}

} // namespace

bool EventTable::Assign(std::shared_ptr<Command>& slot, std::uint16_t& count,
                        std::u16string_view className, std::u16string_view parameters,
                        std::uint16_t runs) {
    // The old command goes before anything is checked, so a failure doesn't bring it back. An
    // empty class name is the way to remove a command and counts as success.
    count = runs;
    slot.reset();
    if (className.empty()) return true;
    const ClassRecord* record = registry_.Find(className);
    if (record == nullptr || record->kind != ClassKind::Command) {
        Trace(kTraceError,
              u"Class " + std::u16string(className) + u" is not a valid Command Class");
        return false;
    }
    if (!record->create) return false;
    // The cast is unchecked: it rests on the test for ClassKind::Command above.
    slot = std::static_pointer_cast<Command>(record->create());
    return slot != nullptr && slot->Initialize(parameters);
}

bool EventTable::SetCommand(EventBinding& binding, std::u16string_view className,
                            std::u16string_view parameters, std::uint16_t runs) {
    const bool initialized =
        Assign(binding.command, binding.commandRuns, className, parameters, runs);
    // Needed after a failure too: the old command is gone, and a new one whose Initialize returned
    // false is still in the slot.
    Reindex(binding);
    return initialized;
}

bool EventTable::SetOverrideCommand(EventBinding& binding, std::u16string_view className,
                                    std::u16string_view parameters, std::uint16_t runs) {
    // No Reindex here, since Index reads the names of the ordinary command alone.
    return Assign(binding.overrideCommand, binding.overrideRuns, className, parameters, runs);
}

EventBinding* EventTable::FindBinding(std::u16string_view event, int metaType,
                                      std::u16string_view typeName) const {
    const auto found = bindings_.find(Key{event, metaType, typeName});
    return found == bindings_.end() ? nullptr : found->second.get();
}

// Goes from the most specific binding to the most general. For a type B with parent A it tries B,
// then A, then the binding with the empty type name, which stands for any type.
EventBinding* EventTable::FindAction(std::u16string_view event, int metaType,
                                     std::u16string_view typeName) const {
    std::u16string type(typeName);
    // A chain this deep can only be a cycle in the schema's parents.
    constexpr int kMaxTypeDepth = 256;
    for (int depth = 0; !type.empty() && depth < kMaxTypeDepth; ++depth) {
        if (EventBinding* exact = FindBinding(event, metaType, type)) return exact;
        if (!Inherits(metaType) || !parentOf_) break;
        std::optional<std::u16string> parent = parentOf_(metaType, type);
        if (!parent || parent->empty()) break;
        type = std::move(*parent);
    }
    return FindBinding(event, metaType, u"");
}

void EventTable::Fire(std::u16string_view event, int metaType, std::u16string_view typeName,
                      std::u16string_view objectName) {
    // Held for the run: a command may remove its own binding while it runs.
    std::shared_ptr<EventBinding> binding;
    if (EventBinding* found = FindAction(event, metaType, typeName))
        binding = bindings_.at(KeyOf(*found));
    // A binding without commands, such as one made for a class name that was refused, ends the
    // search as well: the parent type's command is not tried in its place.
    if (!binding || (!binding->command && !binding->overrideCommand)) {
        TraceAction(u" not found : ", event, metaType, typeName, objectName);
        return;
    }
    TraceAction(u" found : ", event, metaType, typeName, objectName);
    const bool isOverride = binding->overrideCommand != nullptr;
    std::shared_ptr<Command>& slot = isOverride ? binding->overrideCommand : binding->command;
    std::uint16_t& runs = isOverride ? binding->overrideRuns : binding->commandRuns;
    // A second owner, because the command may clear or replace its own slot while it runs.
    const std::shared_ptr<Command> command = slot;
    // The slot is compared after the run: if the command put another one in its place, that one
    // stays.
    if (RunCounted(*command, runs, event, metaType, typeName, objectName) && slot == command) {
        slot.reset();
        if (!isOverride) Unindex(*binding);
    }
    // Covers both a command whose runs are used up and one that cleared itself while running.
    RemoveIfEmpty(*binding);
}

void EventTable::Put(const Key& key, std::shared_ptr<EventBinding> binding) {
    const auto& [event, metaType, typeName] = key;
    EventBinding& put = *binding;
    // The insertion below may destroy the binding already under this key, so its raw pointers have
    // to leave the name index first.
    if (const auto taken = bindings_.find(key); taken != bindings_.end()) Unindex(*taken->second);
    bindings_.insert_or_assign(key, std::move(binding));
    byType_.emplace(metaType, typeName, event);
    // Has to follow the insertion, since Index passes over a binding that the table doesn't hold.
    Index(put);
}

// The parts of the key are references into the table's entry, so that entry is erased last. The
// revision is left to the callers, which lets a batch of removals renew it once.
void EventTable::Erase(Bindings::iterator at) {
    const auto& [event, metaType, typeName] = at->first;
    Unindex(*at->second);
    byType_.erase(TypeKey{metaType, typeName, event});
    bindings_.erase(at);
}

// Expects no index entries for the binding yet; Reindex removes the old ones first.
void EventTable::Index(EventBinding& binding) {
    if (!binding.command) return;
    HeldNames held;
    binding.command->ListHeldNames(held);
    if (held.types.empty() && held.properties.empty() && held.procedureSets.empty()) return;
    // A binding taken out of the table (detached, or held by a running command) is no holder.
    const auto found = bindings_.find(KeyOf(binding));
    if (found == bindings_.end() || found->second.get() != &binding) return;
    std::vector<NameKey> keys;
    for (std::u16string& name : held.types)
        keys.emplace_back(kTypeName, std::move(name));
    // Property names are folded here and again in NotifyPropertyRenamed, so they match ignoring
    // case. Type and procedure set names match exactly.
    for (const std::u16string& name : held.properties)
        keys.emplace_back(kPropertyName, text::FoldCase(name));
    for (std::u16string& name : held.procedureSets)
        keys.emplace_back(kProcedureSetName, std::move(name));
    for (const NameKey& key : keys)
        byName_[key].insert(&binding);
    // Keeps the very keys that were entered, so that Unindex can undo them after the command has
    // changed its names or is gone.
    heldBy_.insert_or_assign(&binding, std::move(keys));
}

void EventTable::Unindex(const EventBinding& binding) {
    const auto held = heldBy_.find(&binding);
    if (held == heldBy_.end()) return;
    for (const NameKey& key : held->second) {
        const auto holders = byName_.find(key);
        // A key can be listed twice, for example when a command holds the properties "Width" and
        // "WIDTH". The first pass may then have removed the whole entry already.
        if (holders == byName_.end()) continue;
        holders->second.erase(&binding);
        if (holders->second.empty()) byName_.erase(holders);
    }
    heldBy_.erase(held);
}

void EventTable::Reindex(EventBinding& binding) {
    Unindex(binding);
    Index(binding);
}

EventBinding& EventTable::FindOrCreate(std::u16string_view event, int metaType,
                                       std::u16string_view typeName) {
    const Key key{event, metaType, typeName};
    // An existing binding is returned with its commands in place, and the revision stays as it
    // was.
    if (const auto found = bindings_.find(key); found != bindings_.end()) return *found->second;
    auto binding = std::make_shared<EventBinding>();
    binding->metaType = metaType;
    binding->eventName = event;
    binding->typeName = typeName;
    EventBinding& made = *binding;
    Put(key, std::move(binding));
    revision_ = NewRevision();
    return made;
}

bool EventTable::BindCommandByName(std::u16string_view event, int metaType,
                                   std::u16string_view typeName, std::u16string_view className,
                                   std::u16string_view parameters, std::uint16_t runs) {
    return SetCommand(FindOrCreate(event, metaType, typeName), className, parameters, runs);
}

bool EventTable::BindCommand(std::u16string_view event, int metaType, std::u16string_view typeName,
                             std::shared_ptr<Command> command) {
    EventBinding& binding = FindOrCreate(event, metaType, typeName);
    binding.command = std::move(command);
    Reindex(binding);
    return true;
}

bool EventTable::BindOverrideCommand(std::u16string_view event, int metaType,
                                     std::u16string_view typeName,
                                     std::shared_ptr<Command> command) {
    FindOrCreate(event, metaType, typeName).overrideCommand = std::move(command);
    return true;
}

void EventTable::DetachBinding(std::u16string_view event, int metaType,
                               std::u16string_view typeName) {
    const auto found = bindings_.find(Key{event, metaType, typeName});
    if (found == bindings_.end()) return;
    // Tells whoever still shares the binding that it is no longer in the table.
    found->second->detached = true;
    Erase(found);
    revision_ = NewRevision();
}

void EventTable::RemoveIfEmpty(const EventBinding& binding) {
    if (binding.command || binding.overrideCommand) return;
    const auto found = bindings_.find(KeyOf(binding));
    // Another binding may have taken the same key in the meantime, so the object itself is
    // compared and not just its key.
    if (found != bindings_.end() && found->second.get() == &binding) {
        Erase(found);
        revision_ = NewRevision();
    }
}

void EventTable::ClearCommand(std::u16string_view event, int metaType,
                              std::u16string_view typeName) {
    if (EventBinding* binding = FindBinding(event, metaType, typeName)) {
        binding->command.reset();
        // Needed even when RemoveIfEmpty leaves the binding in place because it still has an
        // override command.
        Unindex(*binding);
        // Comes last, because it may destroy the binding.
        RemoveIfEmpty(*binding);
    }
}

void EventTable::ClearOverrideCommand(std::u16string_view event, int metaType,
                                      std::u16string_view typeName) {
    if (EventBinding* binding = FindBinding(event, metaType, typeName)) {
        binding->overrideCommand.reset();
        RemoveIfEmpty(*binding);
    }
}

// Takes the binding out under its old key, changes it and puts it back under the new one. Changing
// a field in place would leave the table with an entry that KeyOf no longer leads to. A binding
// outside the table is simply changed.
template <typename Change> void EventTable::Rekey(EventBinding& binding, Change change) {
    const auto found = bindings_.find(KeyOf(binding));
    if (found == bindings_.end() || found->second.get() != &binding) {
        change(binding);
        return;
    }
    // Erase drops the table's ownership; this copy keeps the binding alive until Put takes it
    // over.
    std::shared_ptr<EventBinding> held = found->second;
    Erase(found);
    change(binding);
    // The binding that was under the new key goes, with its commands.
    Put(KeyOf(binding), std::move(held));
    revision_ = NewRevision();
}

void EventTable::ChangeEventName(EventBinding& binding, std::u16string_view name) {
    Rekey(binding, [&](EventBinding& b) { b.eventName = name; });
}

void EventTable::ChangeMetaType(EventBinding& binding, int metaType) {
    Rekey(binding, [&](EventBinding& b) { b.metaType = metaType; });
}

void EventTable::ChangeTypeName(EventBinding& binding, std::u16string_view name) {
    Rekey(binding, [&](EventBinding& b) { b.typeName = name; });
}

void EventTable::RenameTypeInBindings(int metaType, std::u16string_view oldName,
                                      std::u16string_view newName) {
    // Each rename erases and inserts in the tables, so the matching bindings are gathered before
    // the first one changes.
    std::vector<std::shared_ptr<EventBinding>> matching;
    ForEachBindingOf(metaType, oldName, [&](EventBinding& binding) {
        matching.push_back(bindings_.at(KeyOf(binding)));
    });
    for (const auto& binding : matching)
        ChangeTypeName(*binding, newName);
}

void EventTable::RemoveBindingsOfType(int metaType, std::u16string_view typeName) {
    // Gathered first for the same reason: erasing during the walk would disturb it.
    std::vector<Key> keys;
    ForEachBindingOf(metaType, typeName, [&](const EventBinding& b) { keys.push_back(KeyOf(b)); });
    for (const Key& key : keys)
        Erase(bindings_.find(key));
    if (!keys.empty()) revision_ = NewRevision();
}

// Tells the holders in key order, then reads again what each holds: the rename changed it.
template <typename Tell> void EventTable::TellHolders(const NameKey& key, Tell tell) {
    const auto found = byName_.find(key);
    if (found == byName_.end()) return;
    // Reindex edits the set of holders, and a command may drop bindings while it is told, so the
    // loop below works on owning copies.
    std::vector<std::shared_ptr<EventBinding>> holders;
    for (const EventBinding* binding : found->second)
        holders.push_back(bindings_.at(KeyOf(*binding)));
    // The set holds pointers, whose own order has nothing to do with the keys.
    std::sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) {
        return std::tie(a->eventName, a->metaType, a->typeName) <
               std::tie(b->eventName, b->metaType, b->typeName);
    });
    for (const std::shared_ptr<EventBinding>& binding : holders) {
        // An earlier holder may have cleared this command when it was told.
        if (binding->command) tell(*binding->command);
        Reindex(*binding);
    }
}

void EventTable::NotifyTypeRenamed(int metaType, std::u16string_view oldName,
                                   std::u16string_view newName) {
    // The index keeps type names without their meta type, so a command holding the same name for
    // another meta type is told too and has metaType to tell them apart.
    TellHolders({kTypeName, std::u16string(oldName)},
                [&](Command& c) { c.OnTypeRenamed(metaType, oldName, newName); });
}

void EventTable::NotifyPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                                       std::u16string_view newName) {
    // Found by property name alone; typeName is passed on for the command to judge whether its
    // property is the one renamed.
    TellHolders({kPropertyName, text::FoldCase(oldName)},
                [&](Command& c) { c.OnPropertyRenamed(typeName, oldName, newName); });
}

void EventTable::NotifyProcedureSetRenamed(std::u16string_view oldName,
                                           std::u16string_view newName) {
    TellHolders({kProcedureSetName, std::u16string(oldName)},
                [&](Command& c) { c.OnProcedureSetRenamed(oldName, newName); });
}

// Goes through the whole table, since one command may be shared by several bindings. Reindex
// touches just the name index, so the walk over bindings_ stays valid.
void EventTable::CommandChanged(const Command& command) {
    for (const auto& [key, binding] : bindings_)
        if (binding->command.get() == &command) Reindex(*binding);
}

void EventTable::Release() {
    // The table is emptied before the exit commands run: they find no bindings in it, and what
    // they bind or clear can't disturb the loop below. The local map keeps all the old commands
    // alive until the last has run.
    auto bindings = std::move(bindings_);
    bindings_.clear();
    byType_.clear();
    byName_.clear();
    heldBy_.clear();
    revision_ = NewRevision();
    // Runs the ordinary command even where an override is set, and doesn't count the run.
    for (const auto& [key, binding] : bindings)
        if (binding->command && text::EqualIgnoringCase(binding->eventName, u"OnExitApplication"))
            binding->command->ExecuteEvent(binding->metaType, binding->typeName, u"",
                                           binding->eventName);
}

} // namespace vesk::objectmodel
