/*
 * Stores class records by exact name and hands out pointers into the map, which replacing a record
 * leaves in place.
 */
#include "session/class_registry.h"

namespace vesk::objectmodel {

void ClassRegistry::Register(ClassRecord record) {
    // Copied, because the record holding the name is moved in the same call.
    std::u16string name = record.name;
    classes_.insert_or_assign(std::move(name), std::move(record));
}

const ClassRecord* ClassRegistry::Find(std::u16string_view name) const {
    const auto found = classes_.find(std::u16string(name));
    return found == classes_.end() ? nullptr : &found->second;
}

} // namespace vesk::objectmodel
