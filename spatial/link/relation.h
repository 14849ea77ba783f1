// The relation between schematic graphics and the map features they stand for. Every tool
// that goes from one side to the other asks it, and never looks at how it is kept.
#pragma once

#include "platform/gis/application.h"
#include "schematic.h"

#include <optional>
#include <vector>

namespace vesk::spatial::link {

// A related feature with the map and layer it was found through; the feature may be absent
// where only a map and a layer are recorded.
struct MapLayerFeature {
    gis::Map* map = nullptr;
    const gis::Layer* layer = nullptr;
    std::optional<gis::Feature> feature;
};

class Relation {
  public:
    virtual ~Relation() = default;
    // In the relation's order; empty for an unrelated graphic.
    virtual std::vector<MapLayerFeature> GetFeatures(const Graphic* graphic) = 0;
    // A list made for the call; empty when none is related.
    virtual std::vector<GraphicPtr> GetGraphics(const gis::Feature& feature) = 0;
};

} // namespace vesk::spatial::link
