/*
 * Keeps the entries in a hash map for lookup and their keys in a vector for insertion order; both
 * hold the same keys, so a change to one needs the matching change to the other. The map owns
 * entries through unique_ptr, so neither a rehash nor a rekey changes an entry's address.
 */
#include "data/data_source_table.h"

#include <algorithm>

namespace vesk::objectmodel {

DataSourceTable& DataSourceTable::Instance() {
    static DataSourceTable table;
    return table;
}

DataSourceEntry* DataSourceTable::Find(std::u16string_view key) {
    auto it = entries_.find(std::u16string(key));
    return it == entries_.end() ? nullptr : it->second.get();
}

DataSourceEntry* DataSourceTable::First() {
    return order_.empty() ? nullptr : Find(order_.front());
}

DataSourceEntry& DataSourceTable::Insert(std::u16string key, DataSourceEntry entry) {
    // The key is copied into the map, since order_ takes the original below.
    auto [it, added] = entries_.try_emplace(key);
    if (added) {
        it->second = std::make_unique<DataSourceEntry>(std::move(entry));
        order_.push_back(std::move(key));
    }
    return *it->second;
}

bool DataSourceTable::Rekey(std::u16string_view from, std::u16string to) {
    auto it = entries_.find(std::u16string(from));
    if (it == entries_.end()) return false;
    // Must precede the next test, which would find the entry itself and refuse.
    if (to == from) return true;
    if (entries_.contains(to)) return false;
    // Taken out first, because erasing the node would otherwise free the entry.
    std::unique_ptr<DataSourceEntry> entry = std::move(it->second);
    entries_.erase(it);
    std::replace(order_.begin(), order_.end(), std::u16string(from), to);
    entries_.emplace(std::move(to), std::move(entry));
    return true;
}

void DataSourceTable::Clear() {
    entries_.clear();
    order_.clear();
}

} // namespace vesk::objectmodel
