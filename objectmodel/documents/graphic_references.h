// What an automation graphic object (node, node on link, link, sub-link, drawing) keeps of the
// object layer: the name of its graphic object and its graphic type. It holds no pointer, so
// each call finds the graphic object, its engine object and its properties again; an object
// that outlived its document or type finds nothing.
#pragma once

#include "objectmodel/schema/model.h"
#include "vesk/types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::documents {

class GraphicObject;

// The automation class of a graphic class and the interfaces it answers.
struct AutomationClass {
    int graphicClass;
    std::u16string_view name;
    bool isNode;
    bool isLink;
};
const AutomationClass* AutomationClassOf(int graphicClass);

enum class Interface { Graphic, Node, Link };

struct GraphicReference {
    std::u16string_view className;
    // Shared by the references made together for consecutive objects of one type.
    std::shared_ptr<const std::u16string> typeName;
    std::u16string objectName;
};

// The reference of the object's automation class, when that class answers the interface.
std::optional<GraphicReference> MakeReference(const GraphicObject& object, Interface asked,
                                              std::shared_ptr<const std::u16string> typeName = {});
// The references of the list's engine objects that point at a graphic object, in list order;
// one type name is made for each run of objects of the same type.
std::vector<GraphicReference> ReferencesOfEngineList(const FObjectList* list);

schema::GraphicType* FindGraphicType(const schema::Model& model, const GraphicReference& ref);
GraphicObject* FindGraphicObject(const schema::Model& model, const GraphicReference& ref);
void* FindEngineObject(const schema::Model& model, const GraphicReference& ref);
// The properties of the type's engine group, then those of the predefined group of its kind.
std::vector<void*> GraphicProperties(const schema::Model& model, const GraphicReference& ref);
// The last of those properties whose name equals the name, ignoring case. Found through a
// table kept on the type, made again when the type's revision or group moves.
void* FindTypeProperty(schema::GraphicType& type, std::u16string_view name);
void* FindEngineProperty(const schema::Model& model, const GraphicReference& ref,
                         std::u16string_view name);

// True when the engine gives the object a value of the attribute.
bool ObjectAttributeIsSet(void* object, int code);

} // namespace vesk::documents
