// What the document object reads of automation graphics handed to it by hosts (nodes, links):
// their graphic type and name, read through late binding so that any graphic class answers.
#pragma once

#include "cvo/document.h"

#include <optional>
#include <string>

namespace vesk::documents {
class GraphicObject;
}

namespace vesk::cvo {

struct GraphicKey {
    std::u16string type;
    std::u16string name;
};

// None when the object is null, has no type or no name.
std::optional<GraphicKey> KeyOfGraphic(com::IUnknown* graphic);
// The loaded graphic object the automation graphic names; null when none.
documents::GraphicObject* LoadedGraphicOf(com::IUnknown* graphic);

// The interface of that name ("ICvNode") of an automation object; null when it has none.
// Graphic classes are built beside this one: their interfaces are reached by identity.
void* QueryNamed(com::IUnknown* object, const char* interfaceName);

// The automation graphic of the loaded object, bound to a type object of its type.
com::Ptr<ICvGraphic> AutomationGraphic(const documents::GraphicObject& object,
                                       com::Ptr<ICvGraphicType> type = nullptr);

} // namespace vesk::cvo
