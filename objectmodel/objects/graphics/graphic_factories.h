// The automation objects of graphics, flags and poles, made fresh for each request: what the
// workspace, documents, views and types hand out for "this graphic object / engine object".
#pragma once

#include "cvo/graphics.h"

#include <string_view>
#include <vector>

namespace vesk::cvo {

// The object of its own class (node, node on link, link, sub-link, drawing) for the graphic
// of that type and name; null when the graphic is not loaded.
com::Ptr<ICvGraphic> MakeGraphic(com::Ptr<ICvGraphicType> type, std::u16string_view name);
com::Ptr<ICvGraphic> MakeGraphicByName(std::u16string_view typeName, std::u16string_view name);
// The graphic of an engine object that the object layer made; null otherwise.
com::Ptr<ICvGraphic> GraphicOfEngineObject(void* engineObject);
// The graphics of the engine objects that carry one, in order; one type object per run of
// objects of the same type.
com::Ptr<ICvGraphics> MakeGraphics(const std::vector<void*>& engineObjects);
// The same in a collection of another item interface (links, nodes): graphics without it are
// left out.
template <typename Coll> com::Ptr<Coll> MakeGraphicsAs(const std::vector<void*>& engineObjects) {
    auto items = com::Ptr<Coll>(com::Make<com::Collection<Coll>>());
    const com::Ptr<ICvGraphics> graphics = MakeGraphics(engineObjects);
    std::int32_t count = 0;
    graphics->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        ICvGraphic* item = nullptr;
        graphics->GetItem(i, &item);
        if (auto face = com::Ptr<ICvGraphic>::Adopt(item).As<typename Coll::Item>())
            items->Add(face.Get());
    }
    return items;
}

// A flag object for the flag of the model on the graphic (neither is checked here).
com::Ptr<ICvFlag> MakeFlag(com::Ptr<ICvGraphic> graphic, com::Ptr<ICvFlagModel> model);
// The flag object of an engine flag on an engine object; null when either has no automation
// object.
com::Ptr<ICvFlag> FlagOfEngineFlag(void* engineObject, void* engineFlag);

// Empty objects with no reference taken, for the class registry.
com::IUnknown* NewEmptyGraphicObject(int graphicClass);
com::IUnknown* NewEmptyFlag();
com::IUnknown* NewEmptyPole();

} // namespace vesk::cvo
