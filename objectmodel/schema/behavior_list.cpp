/*
 * Keeps behaviors in the order they were added and indexes their positions by type name, so that a
 * search looks at one type's entries alone. The index holds positions rather than pointers, so it
 * stays good when the list grows. Position lists are kept ascending, which makes the earliest
 * added match win.
 */
#include "objectmodel/schema/behavior_list.h"

#include <algorithm>
#include <iterator>

namespace vesk::schema {

void BehaviorList::Add(Behavior behavior) {
    // The size before the push is the new item's position, and the type name has to be read before
    // the move below.
    byType_[behavior.typeName].push_back(items_.size());
    items_.push_back(std::move(behavior));
}

const Behavior* BehaviorList::Find(std::u16string_view event, int metaType,
                                   std::u16string_view typeName) const {
    const auto found = byType_.find(std::u16string(typeName));
    if (found == byType_.end()) return nullptr;
    for (std::size_t i : found->second)
        if (items_[i].event == event && items_[i].metaType == metaType) return &items_[i];
    return nullptr;
}

void BehaviorList::SetCommand(const Behavior& behavior, std::u16string commandClass,
                              std::u16string parameters) {
    Behavior& b = items_[PositionOf(behavior)];
    b.commandClass = std::move(commandClass);
    b.parameters = std::move(parameters);
}

void BehaviorList::Rekey(const Behavior& behavior, std::u16string_view event, int metaType,
                         std::u16string_view typeName) {
    const std::size_t at = PositionOf(behavior);
    Behavior& b = items_[at];
    if (b.typeName != typeName) {
        const auto old = byType_.find(b.typeName);
        std::erase(old->second, at);
        if (old->second.empty()) byType_.erase(old);
        // The position goes in by order, not at the end: 1 moved into {0, 3} gives {0, 1, 3}, so
        // Find still meets the earlier behavior first.
        Merge(byType_[std::u16string(typeName)], {at});
        b.typeName = typeName;
    }
    b.event = event;
    b.metaType = metaType;
}

void BehaviorList::Reindex() {
    byType_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        byType_[items_[i].typeName].push_back(i);
}

std::size_t BehaviorList::PositionOf(const Behavior& behavior) const {
    // Works from the address, so the argument must be an element of this list and not a copy.
    return static_cast<std::size_t>(&behavior - items_.data());
}

void BehaviorList::Merge(std::vector<std::size_t>& into, const std::vector<std::size_t>& more) {
    const auto middle = static_cast<std::ptrdiff_t>(into.size());
    into.insert(into.end(), more.begin(), more.end());
    std::inplace_merge(into.begin(), into.begin() + middle, into.end());
}

} // namespace vesk::schema
