/*
 * Turns graphic objects into references made of names, and such names back into types, graphic
 * objects, engine objects and properties. On the way out, the object's graphic class picks a row
 * of a constant table, which decides the class name and the interfaces it answers. On the way
 * back, each lookup builds on the one before it (type, then graphic object, then engine object),
 * and a step that finds nothing makes the rest answer null. Properties are found by name through
 * an index kept on the graphic type.
 */
#include "documents/graphic_references.h"

#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"

namespace vesk::documents {
namespace {

// Rows are matched by equality of the graphic class, so their order carries no meaning. A drawing
// has both flags false and so answers Interface::Graphic alone.
constexpr AutomationClass kClasses[] = {
    {schema::kGraphicNodeOnLink, u"CvNodeOnLink", true, false},
    {schema::kGraphicSubLink, u"CvSubLink", false, true},
    {schema::kGraphicLink, u"CvLink", false, true},
    {schema::kGraphicNode, u"CvNode", true, false},
    {schema::kGraphicDrawing, u"CvDrawing", false, false},
};

// Maps a group's object type to the engine's predefined group for that type. Null for any other
// type, which PropertiesReachedFrom takes as nothing to inherit.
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

// Asking Interface::Node of a drawing gives none, while asking Interface::Link of a sub-link gives
// a reference to CvSubLink. A given typeName is used as it is, so the caller must pass the name of
// this object's own type.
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
    // Types are compared by address. For objects of types A, A, B, A, three name strings are made
    // for four references.
    const schema::GraphicType* runType = nullptr;
    std::shared_ptr<const std::u16string> runName;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next) {
        const GraphicObject* object = GraphicObjectOf(cell->value);
        // A cell without a graphic object is skipped and does not end the run, so the result can
        // be shorter than the list.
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

// Looks in the reference's own type only; an object held under a sub-type is not found.
GraphicObject* FindGraphicObject(const schema::Model& model, const GraphicReference& ref) {
    const schema::GraphicType* type = FindGraphicType(model, ref);
    return type != nullptr ? GraphicTable::Instance().Find(*type, ref.objectName) : nullptr;
}

void* FindEngineObject(const schema::Model& model, const GraphicReference& ref) {
    const GraphicObject* object = FindGraphicObject(model, ref);
    return object != nullptr ? object->EngineObject() : nullptr;
}

namespace {

// The group's properties, then those of the predefined group of its kind, as the engine merges
// them.
std::vector<void*> PropertiesReachedFrom(void* group) {
    FObjectList* own = FGetGroupProperties(group);
    void* defaults = DefaultGroupOf(group);
    FObjectList* inherited = defaults != nullptr ? FGetGroupProperties(defaults) : nullptr;
    // The merge reads both lists, so they are deleted only after it. Either may be null.
    std::vector<void*> merged = TakeList(FMergeLists(2, own, inherited));
    if (own != nullptr) FDeleteList(own);
    if (inherited != nullptr) FDeleteList(inherited);
    return merged;
}

// Clearing first drops names the group no longer has. The revision and group stored at the end are
// what FindTypeProperty compares to decide whether the index still holds.
void MakeIndex(schema::GraphicType::PropertyIndex& index, void* group, std::int64_t revision) {
    index.byName.clear();
    // Later entries win, as they do in FindNamedProperty.
    for (void* property : PropertiesReachedFrom(group)) {
        FEventParameter title{};
        title.kind = -1;
        FGetPropertyAttribute(property, FObjectName, &title);
        // A property whose title comes back with another kind or with null text gets no entry, so
        // it cannot be found by name.
        if (title.kind == 3 && title.text != nullptr)
            index.byName[schema::FoldCase(title.text)] = property;
    }
    index.made = true;
    index.revision = revision;
    index.group = group;
}

} // namespace

std::vector<void*> GraphicProperties(const schema::Model& model, const GraphicReference& ref) {
    schema::GraphicType* type = FindGraphicType(model, ref);
    void* group = type != nullptr ? schema::FindGroup(*type, false) : nullptr;
    return group != nullptr ? PropertiesReachedFrom(group) : std::vector<void*>{};
}

void* FindTypeProperty(schema::GraphicType& type, std::u16string_view name) {
    void* group = schema::FindGroup(type, false);
    if (group == nullptr) return nullptr;
    schema::GraphicType::PropertyIndex& index = type.PropertiesByName();
    const std::int64_t revision = type.Revision();
    // Set when the index was made in this very call, so that a miss does not make it a second
    // time.
    bool fresh = false;
    if (!index.made || index.revision != revision || index.group != group) {
        MakeIndex(index, group, revision);
        fresh = true;
    }
    const std::u16string key = schema::FoldCase(name);
    auto found = index.byName.find(key);
    if (found == index.byName.end() && !fresh) {
        // A property made through the engine's own interface moves no revision: a miss looks
        // again before it answers none.
        MakeIndex(index, group, revision);
        // The search must be repeated, because remaking the index cleared the map that the earlier
        // iterator belonged to.
        found = index.byName.find(key);
    }
    return found != index.byName.end() ? found->second : nullptr;
}

void* FindEngineProperty(const schema::Model& model, const GraphicReference& ref,
                         std::u16string_view name) {
    schema::GraphicType* type = FindGraphicType(model, ref);
    return type != nullptr ? FindTypeProperty(*type, name) : nullptr;
}

bool ObjectAttributeIsSet(void* object, int code) {
    FEventParameter value{};
    // The kind is set to -1 beforehand, so any other kind after the call shows that the engine
    // wrote a value.
    value.kind = -1;
    FGetObjectAttribute(object, code, &value);
    return value.kind != -1;
}

} // namespace vesk::documents
