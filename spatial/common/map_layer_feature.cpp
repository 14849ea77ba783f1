/*
 * Finds the map, layer and feature an automation item stands for by reading its Map, Layer,
 * Feature and ClassId properties by name. The readers turn a missing or unusable property into
 * nothing and drop its error, so resolving does not fail as a whole but leaves members empty. The
 * map is settled first because the layer is searched in it, and the layer may in turn supply the
 * feature's class.
 */
#include "spatial/common/map_layer_feature.h"

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"

#include <cmath>
#include <string>

namespace vesk::spatial {
namespace {

// The property's value as the type, or nothing when it is missing, empty or will not convert.
std::optional<com::Variant> PropertyAs(com::IUnknown* item, std::u16string_view property,
                                       com::VarType type) {
    const std::optional<com::Variant> value = com::ReadPropertyByName(item, property);
    com::Variant converted;
    if (!value || value->Type() == com::VarType::Empty || value->Type() == com::VarType::Null ||
        com::Failed(com::ChangeType(*value, type, converted))) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    return converted;
}

std::optional<std::string> NameOf(com::IUnknown* item, std::u16string_view property) {
    const std::optional<com::Variant> text = PropertyAs(item, property, com::VarType::Bstr);
    if (!text) return std::nullopt;
    return text::ToUtf8(text->Text());
}

std::optional<std::int64_t> NumberOf(com::IUnknown* item, std::u16string_view property) {
    const std::optional<com::Variant> number = PropertyAs(item, property, com::VarType::R8);
    if (!number) return std::nullopt;
    // Doubles hold whole numbers exactly up to 2^53, about 9.007e15, so the limit below keeps the
    // cast exact. 12.5, infinity and NaN give nothing.
    const double d = number->RealValue();
    // Object and class ids are whole numbers well inside 64 bits.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// Searches depth first, a group before its members, and the first match wins. The pointer leads
// into the given vectors and lasts only as long as they stay unchanged.
const gis::Layer* FindLayer(const std::vector<gis::Layer>& layers, const std::string& name) {
    for (const gis::Layer& layer : layers) {
        if (layer.name == name) return &layer;
        if (const gis::Layer* inner = FindLayer(layer.layers, name)) return inner;
    }
    return nullptr;
}

} // namespace

ResolvedFeature ResolveMapLayerFeature(gis::Application* application, com::IUnknown* item) {
    ResolvedFeature out;
    if (application == nullptr || item == nullptr) return out;
    gis::MapDocument& document = application->Document();
    gis::Map* where = document.MapCount() > 0 ? &document.ActiveMap() : nullptr;
    if (const std::optional<std::string> mapName = NameOf(item, u"Map");
        mapName && !mapName->empty()) {
        where = nullptr;
        // A name that fits no map leaves null and does not fall back to the active map.
        for (int i = 0; i < document.MapCount() && where == nullptr; ++i)
            if (document.MapAt(i).Name() == *mapName) where = &document.MapAt(i);
    }
    out.map = where;
    if (const std::optional<std::string> layerName = NameOf(item, u"Layer");
        layerName && where != nullptr)
        out.layer = FindLayer(where->Layers(), *layerName);

    const std::optional<std::int64_t> oid = NumberOf(item, u"Feature");
    if (!oid) return out;
    gis::FeatureClass* featureClass = nullptr;
    // A usable ClassId decides alone: if the data has no such class, the layer's class is not
    // tried.
    if (const std::optional<std::int64_t> classId = NumberOf(item, u"ClassId"))
        featureClass = document.Data().ClassById(static_cast<gis::ClassId>(*classId));
    else if (out.layer != nullptr)
        featureClass = out.layer->feature_class;
    if (featureClass != nullptr) out.feature = featureClass->Find(*oid);
    return out;
}

} // namespace vesk::spatial
