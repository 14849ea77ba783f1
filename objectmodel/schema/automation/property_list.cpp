/*
 * Collects property handles from the engine's groups afresh on each call and keeps nothing between
 * calls. PropertyList finds the type's group, appends its visible properties, then those of the
 * default group of its class. FindListedProperty walks that list in order, so a property of the
 * type's own group wins over a default one of the same name.
 */
#include "property_list.h"

#include "effect_table.h"

#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"
#include "vesk/vesk.h"

#include <memory>

namespace vesk::cvo {
namespace {

// The layout algorithm keeps working values in properties of this prefix; hosts never see them.
bool Hidden(const std::u16string& name) {
    return schema::StartsWithNoCase(name, u"CvAlgoprop_");
}

void AppendProperties(void* group, std::vector<void*>& out) {
    // Only the list is freed on leaving, also when push_back throws; the handles copied out of it
    // belong to the engine.
    std::unique_ptr<FObjectList, void (*)(FObjectList*)> list(FGetGroupProperties(group),
                                                              [](FObjectList* l) {
                                                                  if (l) FDeleteList(l);
                                                              });
    for (FListCell* c = list ? list->first : nullptr; c; c = c->next)
        if (!Hidden(EnginePropertyName(c->value))) out.push_back(c->value);
}

} // namespace

std::u16string EnginePropertyName(void* property) {
    FEventParameter value{};
    value.kind = -1;
    // A null property skips the read and leaves the value at kind -1.
    if (property) FGetPropertyAttribute(property, FObjectName, &value);
    return TextOfValue(value);
}

void* DefaultGroupOf(const schema::GraphicType& type) {
    switch (type.GraphicClass()) {
    case schema::kGraphicLink:
    case schema::kGraphicSubLink:
        return FDefaultLinkGroup;
    case schema::kGraphicDrawing:
        return FDefaultDrawingGroup;
    default:
        return FDefaultNodeGroup;
    }
}

std::vector<void*> PropertyList(schema::GraphicType& type) {
    std::vector<void*> out;
    void* group = schema::FindGroup(type, true);
    if (!group) return out;
    AppendProperties(group, out);
    // A type whose group is the default one would otherwise list its properties twice.
    if (void* defaults = DefaultGroupOf(type); defaults && defaults != group)
        AppendProperties(defaults, out);
    return out;
}

void* FindListedProperty(schema::GraphicType& type, std::u16string_view name) {
    for (void* p : PropertyList(type))
        if (schema::EqualsNoCase(EnginePropertyName(p), name)) return p;
    return nullptr;
}

} // namespace vesk::cvo
