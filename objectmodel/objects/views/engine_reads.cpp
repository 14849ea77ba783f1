#include "objects/views/engine_reads.h"

#include "cvo/types.h"
#include "objects/views/view_object_layers.h"
#include "platform/com/collection.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::views {

com::Ptr<cvo::ICvPoint> MakePoint(double x, double y) {
    void* out = nullptr;
    if (com::Failed(com::CreateInstance(cvo::kCvPointClass, cvo::ICvPoint::kIid, &out)))
        return nullptr;
    auto point = com::Ptr<cvo::ICvPoint>::Adopt(static_cast<cvo::ICvPoint*>(out));
    point->PutX(x);
    point->PutY(y);
    return point;
}

void HandOutPoint(double x, double y, cvo::ICvPoint** out) {
    *out = MakePoint(x, y).Detach();
}

std::pair<double, double> Coordinates(cvo::ICvPoint* point) {
    double x = 0, y = 0;
    point->GetX(&x);
    point->GetY(&y);
    return {x, y};
}

void* FindSpace(std::u16string_view viewName) {
    const std::u16string terminated(viewName);
    return FGetObjectByName(kSpaceType, terminated.c_str());
}

std::u16string ObjectNameOf(void* engineObject, int (*read)(void*, int, FEventParameter*)) {
    FEventParameter value{};
    value.kind = F_EVENT_NONE;
    read(engineObject, FObjectName, &value);
    return value.kind == F_EVENT_STRING && value.text != nullptr ? std::u16string(value.text)
                                                                 : std::u16string();
}

std::optional<std::u16string> NameOf(com::IUnknown* object) {
    const std::optional<com::Variant> value = com::ReadPropertyByName(object, u"Name");
    if (value && value->Type() == com::VarType::Bstr) return value->Text();
    // Types are not called by name: their own interface gives it.
    void* type = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(cvo::ICvElementType::kIid, &type)))
        return std::nullopt;
    const auto element =
        com::Ptr<cvo::ICvElementType>::Adopt(static_cast<cvo::ICvElementType*>(type));
    std::u16string name;
    if (com::Failed(element->GetName(&name))) return std::nullopt;
    return name;
}

std::optional<GraphicName> GraphicNameOf(com::IUnknown* graphic) {
    std::optional<std::u16string> name = NameOf(graphic);
    if (!name) return std::nullopt;
    const std::optional<com::Variant> type = com::ReadPropertyByName(graphic, u"Type");
    return GraphicName{std::move(*name), type ? NameOf(type->Object()) : std::nullopt};
}

void* EngineObjectOf(com::IUnknown* graphic) {
    const std::optional<GraphicName> name = GraphicNameOf(graphic);
    if (!name || !name->typeName) return nullptr;
    return EngineObjectOfGraphic(*name->typeName, name->name);
}

FObjectList* EngineListOf(cvo::ICvGraphics* graphics) {
    FObjectList* list = FCreateList();
    std::int32_t count = 0;
    graphics->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvGraphic* item = nullptr;
        if (com::Failed(graphics->GetItem(i, &item)) || item == nullptr) continue;
        const auto graphic = com::Ptr<cvo::ICvGraphic>::Adopt(item);
        if (void* object = EngineObjectOf(graphic.Get())) FInsertObjectInList(object, list, 0);
    }
    return list;
}

com::Ptr<cvo::ICvGraphics> GraphicsOf(const FObjectList* list) {
    auto graphics = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
    for (const FListCell* cell = list != nullptr ? list->first : nullptr; cell != nullptr;
         cell = cell->next)
        if (const com::Ptr<cvo::ICvGraphic> graphic = GraphicOfEngineObject(cell->value))
            graphics->Add(graphic.Get());
    return graphics;
}

} // namespace vesk::objectmodel::views
