/*
 * Finds a renderer's values by text through an index of vector positions, which stay right as the
 * vector grows.
 */
#include "platform/gis/symbology.h"

namespace vesk::gis {

void Renderer::AddValue(RenderedValue v) {
    // Comes before the push: size() is then the position v will take, and v.value has not been
    // moved away.
    value_index_.emplace(v.value, values.size());
    values.push_back(std::move(v));
}

const RenderedValue* Renderer::FindValue(std::string_view value) const {
    auto it = value_index_.find(std::string(value));
    return it == value_index_.end() ? nullptr : &values[it->second];
}

} // namespace vesk::gis
