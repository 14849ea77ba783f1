/*
 * Keeps one program-wide set of hooks and forwards the requests of the graphic objects to them,
 * with a fallback wherever a hook is empty. SetGraphicsLayers swaps the whole set and returns the
 * former one, so a caller can put it back later. The forwarding functions read the set at the
 * moment of each call, so hooks must be installed before the work that depends on them. Until then
 * object lookups give null, and commands and restores do nothing.
 */
#include "graphics_layers.h"

#include "platform/com/dispatch.h"

namespace vesk::cvo {
namespace {

GraphicsLayers& Installed() {
    static GraphicsLayers layers;
    return layers;
}

} // namespace

GraphicsLayers SetGraphicsLayers(GraphicsLayers layers) {
    // The old set must be moved out before the next line overwrites it, or there would be nothing
    // to return.
    GraphicsLayers previous = std::move(Installed());
    Installed() = std::move(layers);
    return previous;
}

const GraphicsLayers& GetGraphicsLayers() {
    return Installed();
}

com::Ptr<ICvDocument> DocumentOf(std::u16string_view type, std::u16string_view name) {
    const auto& hook = Installed().document;
    return hook ? hook(type, name) : nullptr;
}

com::Ptr<ICvFlagModel> FlagModelObjectOf(void* engineModel) {
    const auto& hook = Installed().flagModel;
    return hook ? hook(engineModel) : nullptr;
}

com::Ptr<ICvPatternModel> PatternModelObjectOf(void* engineModel) {
    const auto& hook = Installed().patternModel;
    return hook ? hook(engineModel) : nullptr;
}

void RunObjectCommand(std::u16string_view commandClass, std::u16string_view typeName,
                      std::u16string_view objectName, bool display) {
    if (const auto& hook = Installed().objectCommand)
        hook(commandClass, typeName, objectName, display);
}

std::optional<std::u16string> NameOf(com::IUnknown* object) {
    if (object == nullptr) return std::nullopt;
    // An installed hook has the last word: if it answers nullopt, late binding is not tried.
    if (const auto& hook = Installed().nameOf) return hook(object);
    const auto dispatch = com::Ptr<com::IUnknown>(object).As<com::IDispatch>();
    com::Variant name;
    if (!dispatch || com::Failed(com::CallByName(dispatch.Get(), u"Name", {}, &name)))
        return std::nullopt;
    com::Variant text;
    if (com::Failed(com::ChangeType(name, com::VarType::Bstr, text))) return std::nullopt;
    return text.Text();
}

} // namespace vesk::cvo

namespace vesk::cvo {

void RestoreNode(void* node, void* space, int ifRecorded, int ifNotRecorded) {
    if (const auto& hook = Installed().restoreNode) hook(node, space, ifRecorded, ifNotRecorded);
}

void RestoreDrawing(void* drawing, int ifRecorded, int ifNotRecorded) {
    if (const auto& hook = Installed().restoreDrawing) hook(drawing, ifRecorded, ifNotRecorded);
}

void RestoreLink(void* link) {
    if (const auto& hook = Installed().restoreLink) hook(link);
}

} // namespace vesk::cvo
