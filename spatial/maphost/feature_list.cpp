/*
 * Builds lists of features with their field names and values as text, from two sources. For an
 * identify dialog each feature is looked up by object id through Read, which turns an exception
 * into a problem text. For a map's selection the cursor already delivers the feature, so only its
 * layer has to be searched for. Both ways end in List, which does the formatting.
 */
#include "spatial/maphost/feature_list.h"

#include "platform/gis/value.h"

namespace vesk::maphost {
namespace {

ListedFeature List(std::string layer, gis::FeatureClass& cls, gis::ObjectId oid,
                   const std::optional<gis::Feature>& read) {
    ListedFeature out{std::move(layer), oid, {}, {}};
    if (!read) {
        out.problem = "the feature does not exist";
        return out;
    }
    const std::vector<gis::Field>& fields = cls.Fields();
    // Names come from the class and values from the row, matched by position. A row with fewer
    // values still lists every field: with 5 fields and 3 values, the last two show empty text.
    for (std::size_t i = 0; i < fields.size(); ++i)
        out.fields.push_back({fields[i].alias.empty() ? fields[i].name : fields[i].alias,
                              i < read->values.size() ? gis::ValueText(read->values[i]) : ""});
    return out;
}

ListedFeature Read(std::string layer, gis::FeatureClass& cls, gis::ObjectId oid) {
    try {
        return List(std::move(layer), cls, oid, cls.Find(oid));
    } catch (const std::exception& e) {
        return {std::move(layer), oid, {}, e.what()};
    }
}

// Searches depth first: a layer's inner layers are tried before its next sibling. The result
// points into `layers`, so it must not outlive them.
const gis::Layer* LayerOf(const std::vector<gis::Layer>& layers, gis::ClassId id) {
    for (const gis::Layer& l : layers) {
        if (l.feature_class != nullptr && l.feature_class->Id() == id) return &l;
        if (const gis::Layer* inner = LayerOf(l.layers, id)) return inner;
    }
    return nullptr;
}

} // namespace

std::vector<ListedFeature> IdentifiedFeatures(const gis::IdentifyDialog& dialog) {
    std::vector<ListedFeature> out;
    for (const auto& [layer, oid] : dialog.layers)
        if (layer != nullptr && layer->feature_class != nullptr)
            out.push_back(Read(layer->name, *layer->feature_class, oid));
    return out;
}

std::vector<ListedFeature> SelectedFeatures(const gis::Map& map) {
    std::vector<ListedFeature> out;
    gis::SelectionCursor cursor = map.Selected();
    while (const std::optional<gis::Feature> f = cursor.Next()) {
        const gis::Layer* layer = LayerOf(map.Layers(), f->class_id);
        // A selected feature whose class has no layer is dropped, so the list can be shorter than
        // the selection.
        if (layer == nullptr) continue;
        out.push_back(List(layer->name, *layer->feature_class, f->oid, f));
    }
    return out;
}

} // namespace vesk::maphost
