/*
 * Finds, creates and dissolves the engine group named after a graphic type, and keeps the group in
 * force cached on the type. A type without its own group takes the nearest ancestor's.
 */
#include "objectmodel/schema/engine_group.h"

#include "session/trace.h"
#include "vesk/vesk.h"

namespace vesk::schema {
namespace {

void* OwnGroup(const GraphicType& type) {
    return FGetObjectByName(F_GROUP_TYPE, type.Name().c_str());
}

} // namespace

bool HasGroup(const GraphicType& type) {
    return OwnGroup(type) != nullptr;
}

void* FindGroup(GraphicType& type, bool refresh) {
    if (type.CachedGroup() && !refresh) return type.CachedGroup();
    void* group = OwnGroup(type);
    // With no group for C or its parent B but one for A above them, both B and C end up caching
    // A's group. A miss caches null, so the next call searches again.
    if (!group && type.Parent())
        group = FindGroup(static_cast<GraphicType&>(*type.Parent()), refresh);
    type.SetCachedGroup(group);
    return group;
}

void* GetGroup(GraphicType& type) {
    void* group = FindGroup(type, false);
    if (!group)
        objectmodel::Trace(objectmodel::kTraceError,
                           u"Graphic group " + type.Name() + u" not found in context file");
    return group;
}

bool CreateGroup(GraphicType& type) {
    // Asks by name rather than from the cache, which may hold an ancestor's group.
    void* group = OwnGroup(type);
    if (!group) {
        group = FCreateGroup(type.EngineObjectType(), FObjectName, type.Name().c_str(), 0);
        // Its icon and properties change, and those of the types that take its group.
        type.Touch();
    }
    type.SetCachedGroup(group);
    return group != nullptr;
}

void DissolveGroup(GraphicType& type) {
    if (void* group = OwnGroup(type)) {
        FDissolveGroup(group);
        type.Touch();
    }
    type.SetCachedGroup(nullptr);
}

} // namespace vesk::schema
