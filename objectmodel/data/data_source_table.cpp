#include "data/data_source_table.h"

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
    auto [it, added] = entries_.try_emplace(key);
    if (added) {
        it->second = std::make_unique<DataSourceEntry>(std::move(entry));
        order_.push_back(std::move(key));
    }
    return *it->second;
}

void DataSourceTable::Clear() {
    entries_.clear();
    order_.clear();
}

} // namespace vesk::objectmodel
