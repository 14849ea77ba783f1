// The engine properties a graphic type shows: those of its group, then those of the default
// group of its class, without the layout algorithm's working properties.
#pragma once

#include "objectmodel/schema/object_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::cvo {

std::u16string EnginePropertyName(void* property);
// Null when the type has no group; the engine's default group of the type's class.
std::vector<void*> PropertyList(schema::GraphicType& type);
// The first property of the list whose name matches ignoring case; null when none.
void* FindListedProperty(schema::GraphicType& type, std::u16string_view name);
// The group whose properties the list starts with; null when the type has none.
void* DefaultGroupOf(const schema::GraphicType& type);

} // namespace vesk::cvo
