/*
 * Turns an automation graphic into the pair of names that identifies it, and looks the pair up in
 * the table of loaded graphics. Both properties are read by late binding, while the type's name
 * then comes from the type object's own interface. The way back starts from a loaded object and
 * builds an automation graphic from its type name and its own name.
 */
#include "graphic_keys.h"

#include "automation/layers.h"
#include "automation/objects.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "platform/com/dispatch.h"

namespace vesk::cvo {
namespace {

// None covers a null object, one without IDispatch and a failed call. A call that succeeds may
// still leave a value of an unexpected type, so the caller has to check it.
std::optional<com::Variant> Read(com::IUnknown* object, std::u16string_view member) {
    void* out = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(com::IDispatch::kIid, &out)))
        return std::nullopt;
    // QueryInterface has already added a reference, so the pointer is adopted and not counted a
    // second time.
    const auto dispatch = com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(out));
    com::Variant value;
    if (com::Failed(com::CallByName(dispatch.Get(), member, {}, &value))) return std::nullopt;
    return value;
}

} // namespace

std::optional<GraphicKey> KeyOfGraphic(com::IUnknown* graphic) {
    const auto name = Read(graphic, u"Name");
    const auto type = Read(graphic, u"Type");
    // A Name that is not already a string is refused, not converted.
    if (!name || name->Type() != com::VarType::Bstr || !type || type->Object() == nullptr)
        return std::nullopt;
    void* out = nullptr;
    if (com::Failed(type->Object()->QueryInterface(ICvGraphicType::kIid, &out)))
        return std::nullopt;
    const auto typeObject = com::Ptr<ICvGraphicType>::Adopt(static_cast<ICvGraphicType*>(out));
    GraphicKey key;
    if (com::Failed(typeObject->GetName(&key.type))) return std::nullopt;
    key.name = name->Text();
    return key;
}

documents::GraphicObject* LoadedGraphicOf(com::IUnknown* graphic) {
    const std::optional<GraphicKey> key = KeyOfGraphic(graphic);
    if (!key) return nullptr;
    // The table is searched by schema type, so the type name is resolved first; an unknown type
    // ends in null.
    schema::GraphicType* type = ResolveGraphicType(key->type);
    return type != nullptr ? documents::GraphicTable::Instance().Find(*type, key->name) : nullptr;
}

void* QueryNamed(com::IUnknown* object, const char* interfaceName) {
    void* out = nullptr;
    if (object == nullptr) return nullptr;
    // For "ICvNode" the identity is made from "CVO.ICvNode".
    const std::string name = std::string("CVO.") + interfaceName;
    if (com::Failed(object->QueryInterface(com::Guid::FromName(name), &out))) return nullptr;
    // The pointer carries the reference QueryInterface took, and the caller has to release it.
    return out;
}

com::Ptr<ICvGraphic> AutomationGraphic(const documents::GraphicObject& object,
                                       com::Ptr<ICvGraphicType> type) {
    if (!type) type = NewGraphicTypeObject(object.Type().Name());
    return GraphicObjectOf(type.Get(), object.Name());
}

} // namespace vesk::cvo
