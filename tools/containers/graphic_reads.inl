#pragma once

#include "errors/call_failure.h"

namespace vesk::tools {

template <typename Coll> std::vector<com::Ptr<typename Coll::Item>> ItemsOf(Coll* collection) {
    std::vector<com::Ptr<typename Coll::Item>> items;
    if (collection == nullptr) return items;
    std::int32_t count = 0;
    Check(collection->Count(&count));
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Coll::Item* item = nullptr;
        Check(collection->GetItem(i, &item));
        items.push_back(Adopt(item));
    }
    return items;
}

} // namespace vesk::tools
