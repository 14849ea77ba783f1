// Pattern models of one filter entry, by model name: what the filter's model members do once
// they have read the model object's name. Failures answer the message number (1222), the
// entry left as it was.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk::cvo {

struct FilterEntry {
    void* property;
    std::int32_t number;
    bool discrete;
};

// The entry's pattern models, in the engine's order.
std::vector<void*> FilterPatternModels(const FilterEntry& entry);
std::int32_t AddFilterPatternModel(const FilterEntry& entry, std::u16string_view name);
// Takes the named model out of the entry's list, keeping the others in their order.
std::int32_t RemoveFilterPatternModel(const FilterEntry& entry, std::u16string_view name);
void RemoveFilterPatternModels(const FilterEntry& entry);

} // namespace vesk::cvo
