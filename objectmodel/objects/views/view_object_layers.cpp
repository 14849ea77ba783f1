/*
 * Keeps one process-wide set of hooks and answers the view objects' questions through it. The
 * functions in views look up their hook at each call, so a set installed by SetViewObjectLayers
 * takes effect from the next call on. Where a hook is empty, the answer comes from the session,
 * the graphic type table, a null pointer or doing nothing.
 */
#include "objects/views/view_object_layers.h"

#include "automation/objects.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "session/session.h"

#include <utility>

namespace vesk::objectmodel {
namespace {

// Hooks run in place, through a reference into this set, so a hook must not replace the set while
// it runs.
ViewObjectLayers& Installed() {
    static ViewObjectLayers layers;
    return layers;
}

template <typename R, typename F, typename... A> R CallOr(const F& hook, R fallback, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : fallback;
}

} // namespace

// The set is replaced as a whole: a member left empty does not keep the former hook. Passing the
// returned set back in restores the earlier state.
ViewObjectLayers SetViewObjectLayers(ViewObjectLayers layers) {
    return std::exchange(Installed(), std::move(layers));
}

namespace views {

bool IsSessionOpen() {
    const auto& hook = Installed().isSessionOpen;
    return hook ? hook() : Session::GetInstance().IsOpen();
}

com::Ptr<cvo::ICvDocument> DocumentObject(Text documentType, Text document) {
    return CallOr<com::Ptr<cvo::ICvDocument>>(Installed().document, nullptr, documentType,
                                              document);
}

com::Ptr<cvo::ICvGraphic> GraphicOfEngineObject(void* engineObject) {
    return CallOr<com::Ptr<cvo::ICvGraphic>>(Installed().graphicOfEngineObject, nullptr,
                                             engineObject);
}

com::Ptr<cvo::ICvFlag> FlagObject(void* engineObject, void* engineFlag) {
    return CallOr<com::Ptr<cvo::ICvFlag>>(Installed().flag, nullptr, engineObject, engineFlag);
}

void* EngineObjectOfGraphic(Text graphicType, Text name) {
    if (const auto& hook = Installed().engineObjectOfGraphic) return hook(graphicType, name);
    schema::GraphicType* type = cvo::ResolveGraphicType(graphicType);
    if (type == nullptr) return nullptr;
    const documents::GraphicObject* object = documents::GraphicTable::Instance().Find(*type, name);
    return object != nullptr ? object->EngineObject() : nullptr;
}

void Trace(int level, Text text) {
    if (const auto& hook = Installed().trace) hook(level, text);
}

void RefreshToolbar() {
    if (const auto& hook = Installed().refreshToolbar) hook();
}

} // namespace views
} // namespace vesk::objectmodel
