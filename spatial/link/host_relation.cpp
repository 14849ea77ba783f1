/*
 * Asks an automation object for features and graphics by method name and turns the lists it
 * returns into the link tools' own types. Both methods go through Call, which throws on a failed
 * result, and read lists by CountOf and Item, while DispatchOf gets the interface needed to call a
 * list by name. GetFeatures resolves each item against the map application; GetGraphics wraps each
 * graphic.
 */
#include "host_relation.h"

#include "cvo_schematic.h"
#include "spatial/common/map_layer_feature.h"

#include <array>

namespace vesk::spatial::link {
namespace {

// A failed call keeps its error information for the tool's caller.
com::Variant Call(com::IDispatch* object, std::u16string_view name,
                  std::span<const com::Variant> args) {
    com::Variant result;
    const com::HResult hr = com::CallByName(object, name, args, &result);
    if (com::Failed(hr)) throw SchematicFailure(hr);
    return result;
}

// Gives null for a variant without an object or an object without IDispatch; both callers then
// return an empty list.
com::Ptr<com::IDispatch> DispatchOf(const com::Variant& v) {
    void* out = nullptr;
    if (v.Object() == nullptr ||
        com::Failed(v.Object()->QueryInterface(com::IDispatch::kIid, &out)))
        return nullptr;
    return com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(out));
}

std::int32_t CountOf(com::IDispatch* list) {
    com::Variant count;
    // The host may answer with another numeric type, so the count is converted before it is read.
    Check(com::ChangeType(Call(list, u"Count", {}), com::VarType::I4, count));
    return static_cast<std::int32_t>(count.IntegerValue());
}

} // namespace

HostRelation::HostRelation(com::Ptr<com::IDispatch> object, gis::Application* app)
    : object_(std::move(object)), app_(app) {}

bool HostRelation::Answers(com::IDispatch& object) {
    com::DispId id = -1;
    return com::Succeeded(object.GetIdOfName(u"GetFeatures", &id));
}

std::vector<MapLayerFeature> HostRelation::GetFeatures(const Graphic* graphic) {
    com::Variant argument;
    // Any other graphic, or none, goes to the host as a default variant; the call is still made.
    if (const auto* own = dynamic_cast<const CvoGraphic*>(graphic))
        argument = com::Variant::Dispatch(com::Ptr<com::IUnknown>(&own->Object()));
    const std::array<com::Variant, 1> args{argument};
    const com::Ptr<com::IDispatch> list = DispatchOf(Call(object_.Get(), u"GetFeatures", args));
    std::vector<MapLayerFeature> out;
    if (!list) return out;
    gis::Application* app = app_ != nullptr ? app_ : gis::Application::Running();
    const std::int32_t count = CountOf(list.Get());
    // A negative count would turn into a huge size_t here; the loop below simply does not run for
    // it.
    out.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::array<com::Variant, 1> index{com::Variant(i)};
        const com::Variant item = Call(list.Get(), u"Item", index);
        ResolvedFeature found = ResolveMapLayerFeature(app, item.Object());
        out.push_back({found.map, found.layer, std::move(found.feature)});
    }
    return out;
}

std::vector<GraphicPtr> HostRelation::GetGraphics(const gis::Feature& feature) {
    // A double carries whole object ids exactly up to 2^53.
    const std::array<com::Variant, 1> args{com::Variant(static_cast<double>(feature.oid))};
    const com::Variant result = Call(object_.Get(), u"GetGraphics", args);
    if (result.Object() == nullptr) return {};
    com::Ptr<cvo::ICvGraphics> graphics;
    if (com::Succeeded(result.Object()->QueryInterface(cvo::ICvGraphics::kIid,
                                                       reinterpret_cast<void**>(graphics.Put()))))
        return GraphicsOf(graphics.Get());
    // Any list answering Count and Item.
    std::vector<GraphicPtr> out;
    const com::Ptr<com::IDispatch> list = DispatchOf(result);
    if (!list) return out;
    const std::int32_t count = CountOf(list.Get());
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::array<com::Variant, 1> index{com::Variant(i)};
        const com::Variant item = Call(list.Get(), u"Item", index);
        void* g = nullptr;
        // Items that are no ICvGraphic are left out, so the result can be shorter than the count.
        if (item.Object() != nullptr &&
            com::Succeeded(item.Object()->QueryInterface(cvo::ICvGraphic::kIid, &g)))
            out.push_back(std::make_shared<CvoGraphic>(
                com::Ptr<cvo::ICvGraphic>::Adopt(static_cast<cvo::ICvGraphic*>(g))));
    }
    return out;
}

} // namespace vesk::spatial::link
