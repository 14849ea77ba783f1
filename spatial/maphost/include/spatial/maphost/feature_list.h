// What the identify window and the attribute window show: for each feature its layer, object id
// and every field with its value as text, in the class's field order.
#pragma once

#include "platform/gis/application.h"

#include <string>
#include <vector>

namespace vesk::maphost {

struct ListedField {
    std::string name; // the field's alias
    std::string value;
};

struct ListedFeature {
    std::string layer;
    gis::ObjectId oid = 0;
    std::vector<ListedField> fields;
    std::string problem; // set when the feature cannot be read; fields are empty then
};

// The features an identify dialog was given, in its order.
std::vector<ListedFeature> IdentifiedFeatures(const gis::IdentifyDialog& dialog);
// The map's selected features, in the order they were selected, each under the first layer of
// the map that shows its class.
std::vector<ListedFeature> SelectedFeatures(const gis::Map& map);

} // namespace vesk::maphost
