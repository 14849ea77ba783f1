// A host's own graphic-feature relation: any automation object answering GetFeatures and
// GetGraphics by name. The tools ask it as they ask the relation kept in user data.
#pragma once

#include "platform/com/dispatch.h"
#include "relation.h"

namespace vesk::spatial::link {

class HostRelation final : public Relation {
  public:
    // Features are found in the running application, or in app when one is given.
    explicit HostRelation(com::Ptr<com::IDispatch> object, gis::Application* app = nullptr);

    // The host's GetFeatures(graphic) read item by item; a graphic of the object model is
    // handed as itself. Items that name no feature of the map keep their map and layer.
    std::vector<MapLayerFeature> GetFeatures(const Graphic* graphic) override;
    // The host's GetGraphics(feature), the feature handed as its object id (as items carry it).
    std::vector<GraphicPtr> GetGraphics(const gis::Feature& feature) override;

    // Whether the object can stand as a relation: it answers GetFeatures.
    static bool Answers(com::IDispatch& object);

  private:
    com::Ptr<com::IDispatch> object_;
    gis::Application* app_;
};

} // namespace vesk::spatial::link
