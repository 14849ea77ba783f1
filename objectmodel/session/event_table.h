// Behaviours: events seen on objects of a meta type and type name bound to
// commands, looked up through the parents of the type, run a limited number
// of times when asked.
#pragma once

#include "session/class_registry.h"
#include "session/command.h"
#include "session/revision.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk::objectmodel {

// Meta types without inheritance: legend groups, properties, filters and
// the type-independent one.
inline constexpr int kMetaTypeGraphic = 0;
inline constexpr int kMetaTypeDocument = 1;
inline constexpr int kMetaTypeView = 3;
inline constexpr int kMetaTypeUndefined = 6;

struct EventBinding {
    int metaType = 0;
    std::u16string eventName;
    std::u16string typeName; // empty: the default of the event and meta type
    std::shared_ptr<Command> command;
    std::shared_ptr<Command> overrideCommand; // runs in place of command
    // Runs left; 0 runs without limit.
    std::uint16_t commandRuns = 0;
    std::uint16_t overrideRuns = 0;
    bool detached = false;
};

// The parent type name of a graphic or document type; none at the top or
// for an unknown type. The schema installs it.
using ParentTypeLookup =
    std::function<std::optional<std::u16string>(int metaType, std::u16string_view typeName)>;

class EventTable {
  public:
    explicit EventTable(const ClassRegistry& registry) : registry_(registry) {}
    ~EventTable() = default;
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    void SetParentLookup(ParentTypeLookup lookup) { parentOf_ = std::move(lookup); }

    // Stores the run count, drops the present command of that kind and, for
    // a class name, creates the new one and answers its Initialize (which
    // may refuse the parameters while the command stays). An unknown class
    // or one that is no command is traced and answers false.
    bool SetCommand(EventBinding& binding, std::u16string_view className,
                    std::u16string_view parameters, std::uint16_t runs);
    bool SetOverrideCommand(EventBinding& binding, std::u16string_view className,
                            std::u16string_view parameters, std::uint16_t runs);

    EventBinding* FindBinding(std::u16string_view event, int metaType,
                              std::u16string_view typeName) const;
    // The exact binding, else that of the nearest parent type (graphic,
    // document and view meta types), else the default.
    EventBinding* FindAction(std::u16string_view event, int metaType,
                             std::u16string_view typeName) const;
    void Fire(std::u16string_view event, int metaType, std::u16string_view typeName,
              std::u16string_view objectName);

    bool BindCommandByName(std::u16string_view event, int metaType, std::u16string_view typeName,
                           std::u16string_view className, std::u16string_view parameters,
                           std::uint16_t runs);
    bool BindCommand(std::u16string_view event, int metaType, std::u16string_view typeName,
                     std::shared_ptr<Command> command);
    bool BindOverrideCommand(std::u16string_view event, int metaType, std::u16string_view typeName,
                             std::shared_ptr<Command> command);
    // Takes the binding out of the table, leaving its commands to their holders.
    void DetachBinding(std::u16string_view event, int metaType, std::u16string_view typeName);
    void ClearCommand(std::u16string_view event, int metaType, std::u16string_view typeName);
    void ClearOverrideCommand(std::u16string_view event, int metaType,
                              std::u16string_view typeName);

    // Re-key a binding. A binding already under the new key is removed.
    void ChangeEventName(EventBinding& binding, std::u16string_view name);
    void ChangeMetaType(EventBinding& binding, int metaType);
    void ChangeTypeName(EventBinding& binding, std::u16string_view name);
    void RenameTypeInBindings(int metaType, std::u16string_view oldName,
                              std::u16string_view newName);
    void RemoveBindingsOfType(int metaType, std::u16string_view typeName);

    // Tell the ordinary commands that hold the name that it changed.
    void NotifyTypeRenamed(int metaType, std::u16string_view oldName, std::u16string_view newName);
    void NotifyPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                               std::u16string_view newName);
    void NotifyProcedureSetRenamed(std::u16string_view oldName, std::u16string_view newName);
    // A bound command was initialised again from outside the table: the names it holds are read
    // again.
    void CommandChanged(const Command& command);

    // Runs the "OnExitApplication" behaviours and empties the table.
    void Release();

    std::size_t Size() const { return bindings_.size(); }
    // Moves whenever a binding is added, removed or takes another key: what a list of the
    // behaviours shows.
    std::int64_t Revision() const { return revision_; }
    // Calls each(binding) for every binding, in key order.
    template <typename Each> void ForEachBinding(Each each) const {
        for (const auto& entry : bindings_)
            each(*entry.second);
    }
    // Calls each(binding) for the bindings of one meta type and type name, in key order.
    template <typename Each>
    void ForEachBindingOf(int metaType, std::u16string_view typeName, Each each) const {
        for (auto at = byType_.lower_bound(TypeKey{metaType, typeName, u""});
             at != byType_.end() && std::get<0>(*at) == metaType && std::get<1>(*at) == typeName;
             ++at)
            each(*bindings_.at(Key{std::get<2>(*at), metaType, std::get<1>(*at)}));
    }

  private:
    using Key = std::tuple<std::u16string, int, std::u16string>;
    static Key KeyOf(const EventBinding& b) { return {b.eventName, b.metaType, b.typeName}; }
    // The key reordered (meta type, type name, event): a type's bindings side by side, in the
    // order of their keys.
    using TypeKey = std::tuple<int, std::u16string, std::u16string>;
    using Bindings = std::map<Key, std::shared_ptr<EventBinding>>;

    // Every change to the table goes through these two, which keep byType_ with it.
    void Put(const Key& key, std::shared_ptr<EventBinding> binding);
    void Erase(Bindings::iterator at);

    EventBinding& FindOrCreate(std::u16string_view event, int metaType,
                               std::u16string_view typeName);
    bool Assign(std::shared_ptr<Command>& slot, std::uint16_t& count, std::u16string_view className,
                std::u16string_view parameters, std::uint16_t runs);
    void RemoveIfEmpty(const EventBinding& binding);
    template <typename Change> void Rekey(EventBinding& binding, Change change);

    // The bindings whose ordinary command holds a name, by kind and name (a property's folded),
    // so that a rename tells its holders alone; and the keys each went in under, which it
    // leaves by whatever its command holds by then.
    enum NameKind { kTypeName, kPropertyName, kProcedureSetName };
    using NameKey = std::pair<int, std::u16string>;
    void Index(EventBinding& binding);
    void Unindex(const EventBinding& binding);
    void Reindex(EventBinding& binding);
    template <typename Tell> void TellHolders(const NameKey& key, Tell tell);

    const ClassRegistry& registry_;
    ParentTypeLookup parentOf_;
    Bindings bindings_;
    std::set<TypeKey, std::less<>> byType_;
    std::map<NameKey, std::set<const EventBinding*>> byName_;
    std::unordered_map<const EventBinding*, std::vector<NameKey>> heldBy_;
    std::int64_t revision_ = NewRevision();
};

} // namespace vesk::objectmodel
