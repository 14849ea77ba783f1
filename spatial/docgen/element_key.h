// A network feature's key (class id and object id) and the per-operation sets of keys and
// element ids the row writers consult.
#pragma once

#include "platform/gis/value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>

namespace vesk::spatial::docgen {

struct ElementKey {
    gis::ClassId class_id = 0;
    gis::ObjectId oid = 0;
    bool operator==(const ElementKey&) const = default;
    // "12-345"
    std::string Text() const { return std::to_string(class_id) + "-" + std::to_string(oid); }
};

struct ElementKeyHash {
    std::size_t operator()(const ElementKey& k) const {
        return std::hash<std::int64_t>()(k.oid * 1000003 + k.class_id);
    }
};

using MembershipSet = std::unordered_set<ElementKey, ElementKeyHash>;

} // namespace vesk::spatial::docgen
