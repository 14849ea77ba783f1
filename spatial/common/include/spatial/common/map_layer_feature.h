// A related feature as the automation face hands it: map and layer by name, the feature by its
// object id, with its class id when the item knows it (else the layer's class gives it). Map
// objects have no automation face, so this is how a host's own relation names them.
#pragma once

#include "platform/com/unknown.h"
#include "platform/gis/application.h"

#include <optional>

namespace vesk::spatial {

struct ResolvedFeature {
    gis::Map* map = nullptr;           // the named map, else the active one; null when unknown
    const gis::Layer* layer = nullptr; // null when that map has no layer of the name
    std::optional<gis::Feature> feature;
};

// The map, layer and feature an item (any object answering Map, Layer, Feature and, when it
// can, ClassId by name) stands for in the application. An item that names no map stands for
// the active one; layers are found by name, group members included; what cannot be found stays
// empty.
ResolvedFeature ResolveMapLayerFeature(gis::Application* application, com::IUnknown* item);

} // namespace vesk::spatial
