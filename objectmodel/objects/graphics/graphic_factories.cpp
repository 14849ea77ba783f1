/*
 * Makes the host-facing object that fits a graphic's class. The entry points differ in how they
 * reach the graphic, by type and name or from engine objects, and then meet in MakeOfClass, which
 * picks the constructor. The new object gets an identity of type object and name, not the engine
 * pointer. MakeOfClass returns an object without a reference, and wrapping it in a com::Ptr takes
 * the first one.
 */
#include "graphic_factories.h"

#include "documents/graphic_object.h"
#include "graphic_classes.h"
#include "layers.h"
#include "objects.h"

namespace vesk::cvo {
namespace {

ICvGraphic* MakeOfClass(int graphicClass, GraphicIdentity id) {
    switch (graphicClass) {
    case schema::kGraphicNode:
        return NewCvNode(std::move(id), false);
    case schema::kGraphicNodeOnLink:
        return NewCvNode(std::move(id), true);
    case schema::kGraphicLink:
        return NewCvLink(std::move(id), false);
    case schema::kGraphicSubLink:
        return NewCvLink(std::move(id), true);
    case schema::kGraphicDrawing:
        return NewCvDrawing(std::move(id));
    // A class number without a case still gets an object, the plain CvGraphic, so the result is
    // not null for unknown classes.
    default:
        return NewCvGraphic(std::move(id));
    }
}

} // namespace

com::Ptr<ICvGraphic> MakeGraphic(com::Ptr<ICvGraphicType> type, std::u16string_view name) {
    GraphicIdentity id{std::move(type), std::u16string(name)};
    const documents::GraphicObject* object = id.FindObject();
    if (object == nullptr) return nullptr;
    // object points into the graphic table and not into id, so moving id away does not disturb it.
    return com::Ptr<ICvGraphic>(MakeOfClass(object->GraphicClass(), std::move(id)));
}

com::Ptr<ICvGraphic> MakeGraphicByName(std::u16string_view typeName, std::u16string_view name) {
    return MakeGraphic(NewGraphicTypeObject(std::u16string(typeName)), name);
}

com::Ptr<ICvGraphic> GraphicOfEngineObject(void* engineObject) {
    const documents::GraphicObject* object =
        engineObject != nullptr ? documents::GraphicObjectOf(engineObject) : nullptr;
    if (object == nullptr) return nullptr;
    return com::Ptr<ICvGraphic>(
        MakeOfClass(object->GraphicClass(),
                    GraphicIdentity{NewGraphicTypeObject(object->Type().Name()), object->Name()}));
}

com::Ptr<ICvGraphics> MakeGraphics(const std::vector<void*>& engineObjects) {
    auto graphics = com::Ptr<ICvGraphics>(com::Make<com::Collection<ICvGraphics>>());
    // Compared by address with the previous type only: types A, A, B, A make three type objects.
    // Engine objects without a graphic are skipped before the comparison and do not end a run.
    const schema::GraphicType* runType = nullptr;
    com::Ptr<ICvGraphicType> runObject;
    for (void* engineObject : engineObjects) {
        const documents::GraphicObject* object = documents::GraphicObjectOf(engineObject);
        if (object == nullptr) continue;
        // Objects of one type in a row share one type object.
        if (&object->Type() != runType) {
            runType = &object->Type();
            runObject = NewGraphicTypeObject(runType->Name());
        }
        graphics->Add(com::Ptr<ICvGraphic>(MakeOfClass(object->GraphicClass(),
                                                       GraphicIdentity{runObject, object->Name()}))
                          .Get());
    }
    return graphics;
}

com::IUnknown* NewEmptyGraphicObject(int graphicClass) {
    return MakeOfClass(graphicClass, GraphicIdentity{});
}

} // namespace vesk::cvo
