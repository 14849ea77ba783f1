// The engine group that carries a graphic type's graphic attributes, properties and filters:
// the group named like the type, else the group of the nearest parent type that has one.
#pragma once

#include "objectmodel/schema/object_type.h"

namespace vesk::schema {

// True when an engine group of the type's name exists.
bool HasGroup(const GraphicType& type);
// The type's group; the cached one unless refresh is asked or none is cached.
void* FindGroup(GraphicType& type, bool refresh);
// FindGroup without refresh; a type with no group at all is traced.
void* GetGroup(GraphicType& type);
// Binds the group of the type's own name, creating one of the type's engine object type when
// there is none; true when the type has its own group afterwards.
bool CreateGroup(GraphicType& type);
// Dissolves the group of the type's own name, when there is one, and forgets it in the type.
void DissolveGroup(GraphicType& type);

} // namespace vesk::schema
