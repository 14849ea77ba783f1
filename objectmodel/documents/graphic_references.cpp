#include "documents/graphic_references.h"

#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "objectmodel/schema/engine_group.h"

namespace vesk::documents {
namespace {

constexpr AutomationClass kClasses[] = {
    {schema::kGraphicNodeOnLink, u"CvNodeOnLink", true, false},
    {schema::kGraphicSubLink, u"CvSubLink", false, true},
    {schema::kGraphicLink, u"CvLink", false, true},
    {schema::kGraphicNode, u"CvNode", true, false},
    {schema::kGraphicDrawing, u"CvDrawing", false, false},
};

void* DefaultGroupOf(void* group) {
    FEventParameter kind{};
    kind.kind = -1;
    FGetGroupAttribute(group, kGroupObjectType, &kind);
    switch (kind.integer) {
    case F_LINK_TYPE:
        return FDefaultLinkGroup;
    case F_NODE_TYPE:
        return FDefaultNodeGroup;
    case F_DRAWING_TYPE:
        return FDefaultDrawingGroup;
    default:
        return nullptr;
    }
}

} // namespace

const AutomationClass* AutomationClassOf(int graphicClass) {
    for (const AutomationClass& entry : kClasses)
        if (entry.graphicClass == graphicClass) return &entry;
    return nullptr;
}

std::optional<GraphicReference> MakeReference(const GraphicObject& object, Interface asked,
                                              std::shared_ptr<const std::u16string> typeName) {
    const AutomationClass* cls = AutomationClassOf(object.GraphicClass());
    if (cls == nullptr || (asked == Interface::Node && !cls->isNode) ||
        (asked == Interface::Link && !cls->isLink))
        return std::nullopt;
    if (!typeName) typeName = std::make_shared<const std::u16string>(object.Type().Name());
    return GraphicReference{cls->name, std::move(typeName), object.Name()};
}

std::vector<GraphicReference> ReferencesOfEngineList(const FObjectList* list) {
    std::vector<GraphicReference> references;
    if (list == nullptr) return references;
    const schema::GraphicType* runType = nullptr;
    std::shared_ptr<const std::u16string> runName;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next) {
        const GraphicObject* object = GraphicObjectOf(cell->value);
        if (object == nullptr) continue;
        if (&object->Type() != runType) {
            runType = &object->Type();
            runName = std::make_shared<const std::u16string>(runType->Name());
        }
        if (std::optional<GraphicReference> ref =
                MakeReference(*object, Interface::Graphic, runName))
            references.push_back(std::move(*ref));
    }
    return references;
}

schema::GraphicType* FindGraphicType(const schema::Model& model, const GraphicReference& ref) {
    return ref.typeName ? model.FindGraphicType(*ref.typeName) : nullptr;
}

GraphicObject* FindGraphicObject(const schema::Model& model, const GraphicReference& ref) {
    const schema::GraphicType* type = FindGraphicType(model, ref);
    return type != nullptr ? GraphicTable::Instance().Find(*type, ref.objectName) : nullptr;
}

void* FindEngineObject(const schema::Model& model, const GraphicReference& ref) {
    const GraphicObject* object = FindGraphicObject(model, ref);
    return object != nullptr ? object->EngineObject() : nullptr;
}

std::vector<void*> GraphicProperties(const schema::Model& model, const GraphicReference& ref) {
    schema::GraphicType* type = FindGraphicType(model, ref);
    void* group = type != nullptr ? schema::FindGroup(*type, false) : nullptr;
    if (group == nullptr) return {};
    FObjectList* own = FGetGroupProperties(group);
    void* defaults = DefaultGroupOf(group);
    FObjectList* inherited = defaults != nullptr ? FGetGroupProperties(defaults) : nullptr;
    std::vector<void*> merged = TakeList(FMergeLists(2, own, inherited));
    if (own != nullptr) FDeleteList(own);
    if (inherited != nullptr) FDeleteList(inherited);
    return merged;
}

void* FindEngineProperty(const schema::Model& model, const GraphicReference& ref,
                         std::u16string_view name) {
    return FindNamedProperty(GraphicProperties(model, ref), name);
}

bool ObjectAttributeIsSet(void* object, int code) {
    FEventParameter value{};
    value.kind = -1;
    FGetObjectAttribute(object, code, &value);
    return value.kind != -1;
}

} // namespace vesk::documents
