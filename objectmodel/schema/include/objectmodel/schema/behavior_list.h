// The model's behaviours in the order they were added, with an index by type name: a type's
// rename and the look-up of one binding touch only the behaviours of that name, not the list.
// The key of a behaviour (event, meta type, type name) changes only through the list, so the
// index cannot go stale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::schema {

struct Behavior {
    std::u16string event;
    int metaType = 0;
    std::u16string typeName;
    std::u16string commandClass;
    std::u16string parameters;
    bool operator==(const Behavior&) const = default;
};

class BehaviorList {
  public:
    using const_iterator = std::vector<Behavior>::const_iterator;
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Behavior& operator[](std::size_t i) const { return items_[i]; }
    const Behavior& front() const { return items_.front(); }
    // The same behaviours in the same order.
    bool operator==(const BehaviorList& other) const { return items_ == other.items_; }

    void Add(Behavior behavior);
    // The first behaviour added under that key; null when there is none.
    const Behavior* Find(std::u16string_view event, int metaType,
                         std::u16string_view typeName) const;
    // Removes the behaviours for which drop(behaviour) is true; the others keep their order.
    template <typename Drop> std::size_t EraseIf(Drop drop) {
        const std::size_t removed = std::erase_if(items_, drop);
        if (removed != 0) Reindex();
        return removed;
    }
    void SetCommand(const Behavior& behavior, std::u16string commandClass,
                    std::u16string parameters);
    void Rekey(const Behavior& behavior, std::u16string_view event, int metaType,
               std::u16string_view typeName);
    // The behaviours of that type name whose meta type binds(meta type) take the new name.
    template <typename Binds>
    void RenameType(std::u16string_view from, std::u16string_view to, Binds binds) {
        const auto found = byType_.find(std::u16string(from));
        if (found == byType_.end()) return;
        std::vector<std::size_t> moved;
        std::vector<std::size_t>& stay = found->second;
        std::erase_if(stay, [&](std::size_t i) {
            if (!binds(items_[i].metaType)) return false;
            moved.push_back(i);
            return true;
        });
        if (moved.empty()) return;
        for (std::size_t i : moved)
            items_[i].typeName = to;
        if (stay.empty()) byType_.erase(found);
        Merge(byType_[std::u16string(to)], moved);
    }

  private:
    // Positions in items_, ascending, by type name.
    using Index = std::unordered_map<std::u16string, std::vector<std::size_t>>;
    void Reindex();
    std::size_t PositionOf(const Behavior& behavior) const;
    static void Merge(std::vector<std::size_t>& into, const std::vector<std::size_t>& more);

    std::vector<Behavior> items_;
    Index byType_;
};

} // namespace vesk::schema
