// Keeps the map's selection and the schematic views' selection in step: the graphics of the
// features selected in the maps become selected in the views, and the features of the
// graphics selected in the views become selected in the maps.
#pragma once

#include "relation.h"
#include "user_data_relation.h"

#include <memory>
#include <string_view>

namespace vesk::spatial::link {

// The map command that zooms to the selected features.
inline constexpr std::string_view kZoomToSelectedFeatures = gis::kZoomToSelectedFeaturesId;

class SelectionSync {
  public:
    bool selectOnlyFromActiveView = true;
    bool selectOnlyInActiveView = false;
    bool zoomToSelectedInMap = true;
    bool zoomToSelectedInViews = true;

    // Without an application the running one (if any) is taken.
    void Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app);
    // The relation in use; one kept in user data is made on first need.
    Relation* GetRelation() const { return relation_.get(); }
    void SetRelation(std::shared_ptr<Relation> relation) { relation_ = std::move(relation); }
    std::shared_ptr<Relation> SharedRelation() const { return relation_; }

    // Map to schematic for every map's selection. Component errors 1001, 1003.
    void SelectInSchematic();
    // Adds the graphics of one feature to the schematic selection; never fails. The count
    // selected.
    std::size_t SelectInSchematic(const gis::Feature& feature);
    // Schematic to map for the views' selection. Component errors 1001, 1003.
    void SelectInMap();
    // Schematic to map for one graphic.
    void SelectInMap(const Graphic* graphic);

  private:
    Relation& EnsureRelation();
    void ClearMapSelections();
    void SelectFeaturesOf(const Graphic* graphic);
    void ShowMapSelection();

    std::shared_ptr<Schematic> schematic_;
    gis::Application* app_ = nullptr;
    std::shared_ptr<Relation> relation_;
};

} // namespace vesk::spatial::link
