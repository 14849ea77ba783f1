// The engine properties that a graphic type's property entries name: a property of the type's
// group, else of the engine's default group of the type's object kind.
#pragma once

#include "objectmodel/schema/model.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

// The engine property of that name (exact case) for the type; null when there is none. A type
// without any group is traced (engine_group.h) and looks in the default group only.
void* FindGroupProperty(GraphicType& type, std::u16string_view name);

// Checks every property entry of the model against the open engine's groups. An entry whose
// property the engine does not have is dropped with the trace "Invalid property definition";
// the answer lists them as type name "::" property name. The session calls this once the
// engine is open and the model read.
std::vector<std::u16string> BindPropertiesToEngine(Model& model);

} // namespace vesk::schema
