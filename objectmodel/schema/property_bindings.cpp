/*
 * Checks the property bindings of a model's graphic types against the properties the engine really
 * has. A name is sought in the type's own group and then in the default group of its engine kind;
 * bindings found in neither are removed, traced and reported to the caller.
 */
#include "objectmodel/schema/property_bindings.h"

#include "objectmodel/schema/engine_group.h"
#include "session/trace.h"
#include "vesk/vesk.h"

namespace vesk::schema {
namespace {

void* DefaultGroup(int engineObjectType) {
    switch (engineObjectType) {
    case F_LINK_TYPE:
        return FDefaultLinkGroup;
    case F_DRAWING_TYPE:
        return FDefaultDrawingGroup;
    default:
        return FDefaultNodeGroup;
    }
}

// Compares names exactly and stops at the first match. The property list is the caller's to
// delete, and the handle found is used after the list is gone.
void* PropertyOf(void* group, std::u16string_view name) {
    if (!group) return nullptr;
    FObjectList* properties = FGetGroupProperties(group);
    if (!properties) return nullptr;
    void* found = nullptr;
    for (FListCell* cell = properties->first; cell && !found; cell = cell->next) {
        FEventParameter value{};
        value.kind = F_EVENT_NONE;
        FGetPropertyAttribute(cell->value, FObjectName, &value);
        if (value.kind == F_EVENT_STRING && value.text && name == std::u16string_view(value.text))
            found = cell->value;
    }
    FDeleteList(properties);
    return found;
}

} // namespace

void* FindGroupProperty(GraphicType& type, std::u16string_view name) {
    if (void* property = PropertyOf(GetGroup(type), name)) return property;
    return PropertyOf(DefaultGroup(type.EngineObjectType()), name);
}

std::vector<std::u16string> BindPropertiesToEngine(Model& model) {
    std::vector<std::u16string> dropped;
    for (GraphicType* type : model.GraphicTypes()) {
        // Names are collected first because RemoveProperty erases from the very list being walked.
        std::vector<std::u16string> missing;
        for (const AttributeBinding& binding : type->Properties())
            if (!FindGroupProperty(*type, binding.name)) missing.push_back(binding.name);
        for (const std::u16string& name : missing) {
            type->RemoveProperty(name);
            objectmodel::Trace(objectmodel::kTraceError, u"Invalid property definition");
            // Reported as type and property, such as "City::Width".
            dropped.push_back(type->Name() + u"::" + name);
        }
    }
    return dropped;
}

} // namespace vesk::schema
