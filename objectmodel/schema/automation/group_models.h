// Flag and pattern models of a graphic type's group, by model name: what the graphic type's
// model members do once they have read the model object's name. Each answers S_OK or the
// message number of its failure (1222, 1225, 1263, 1267), the group left as it was on failure.
#pragma once

#include "objectmodel/schema/object_type.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::cvo {

inline constexpr std::int32_t kStandardPoles = 2056;
inline constexpr std::int32_t kShortestPoles = 2075;

std::int32_t AttachFlagModel(schema::GraphicType& type, std::u16string_view name,
                             std::int32_t mode);
std::int32_t DetachFlagModel(schema::GraphicType& type, std::u16string_view name);
// Only a link type's group takes a pattern model (1225 elsewhere).
std::int32_t SetGroupPatternModel(schema::GraphicType& type, std::u16string_view name);
std::int32_t RemoveGroupPatternModel(schema::GraphicType& type, std::u16string_view name);

// The group's flag models (engine handles), in the engine's order; empty without a group.
std::vector<void*> GroupFlagModels(schema::GraphicType& type);
// The last of the group's flag models of exactly that name; null when none.
void* FindGroupFlagModel(void* group, std::u16string_view name);
// The group's pattern model, null when none is set or the type has no group.
void* GroupPatternModel(schema::GraphicType& type);
std::u16string ModelName(void* model, bool pattern);

// The flag model that shows a property's values: the property loses its model first, then
// takes the one of that name; an empty or unknown name leaves it without one.
void SetPropertyFlagModel(void* property, std::u16string_view name);
void* PropertyFlagModel(void* property);

} // namespace vesk::cvo
