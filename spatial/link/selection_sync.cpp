/*
 * Carries selections both ways between the maps and the schematic, using a Relation to find which
 * graphics belong to a feature and which features belong to a graphic. Both directions empty or
 * prepare the target's selection first, then add matches one by one, and zoom or redraw last so
 * that the view shows the finished selection. The relation is built lazily from the stored
 * schematic and application, so Initialize has to come before the selection calls unless a
 * relation was set.
 */
#include "selection_sync.h"

#include "messages.h"

namespace vesk::spatial::link {

void SelectionSync::Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app) {
    schematic_ = std::move(schematic);
    app_ = app != nullptr ? app : gis::Application::Running();
}

// The new relation is stored only after its Initialize returns, so a throw there leaves relation_
// empty and the next call tries again.
Relation& SelectionSync::EnsureRelation() {
    if (!relation_) {
        auto made = std::make_shared<UserDataRelation>();
        made->Initialize(schematic_, app_);
        relation_ = std::move(made);
    }
    return *relation_;
}

void SelectionSync::SelectInSchematic() {
    if (app_ == nullptr) throw ComponentError(kNoApplication);
    if (schematic_ == nullptr) throw ComponentError(kNoWorkspace);
    gis::MapDocument& document = app_->Document();
    // The schematic selection is emptied before the maps are looked at, even without a map.
    schematic_->UnselectAll();
    if (document.MapCount() == 0) return;
    for (int i = 0; i < document.MapCount(); ++i) {
        gis::Map& map = document.MapAt(i);
        if (map.SelectionCount() == 0) continue;
        gis::SelectionCursor cursor = map.Selected();
        while (std::optional<gis::Feature> f = cursor.Next())
            SelectInSchematic(*f);
    }
    if (zoomToSelectedInViews) schematic_->FitSelectionInFirstViews();
}

std::size_t SelectionSync::SelectInSchematic(const gis::Feature& feature) {
    std::size_t selected = 0;
    try {
        const std::vector<GraphicPtr> graphics = EnsureRelation().GetGraphics(feature);
        std::optional<std::u16string> active;
        if (selectOnlyInActiveView && schematic_ != nullptr)
            active = schematic_->ActiveDocumentName();
        for (const GraphicPtr& g : graphics) {
            // This inner try limits a failure to one graphic: if the second of three throws, the
            // other two are still selected and the count is 2.
            try {
                // With no active view nothing is in it.
                if (selectOnlyInActiveView && (!active || g->DocumentName() != *active)) continue;
                g->Select();
                ++selected;
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return selected;
}

void SelectionSync::ClearMapSelections() {
    try {
        // With any value but 0 the old map selections stay, and SelectFeaturesOf then works on
        // maps that still hold them.
        if (app_->selection_combination != 0) return;
        gis::MapDocument& document = app_->Document();
        for (int i = 0; i < document.MapCount(); ++i) {
            document.View().RedrawSelection();
            document.MapAt(i).ClearSelection();
        }
    } catch (const std::exception&) {
    }
}

void SelectionSync::SelectFeaturesOf(const Graphic* graphic) {
    if (graphic == nullptr) return;
    for (const MapLayerFeature& item : EnsureRelation().GetFeatures(graphic)) {
        if (item.map == nullptr || item.layer == nullptr || !item.feature) continue;
        // Features of layers switched off are left out, so the selection doesn't grow by something
        // the user can't see.
        if (!item.layer->visible) continue;
        item.map->Select(*item.layer, *item.feature);
    }
}

void SelectionSync::ShowMapSelection() {
    try {
        gis::MapDocument& document = app_->Document();
        if (zoomToSelectedInMap)
            document.Commands().Execute(kZoomToSelectedFeatures);
        else
            document.View().RedrawSelection();
    } catch (const std::exception&) {
    }
}

void SelectionSync::SelectInMap() {
    if (app_ == nullptr) throw ComponentError(kNoApplication);
    if (schematic_ == nullptr) throw ComponentError(kNoWorkspace);
    ClearMapSelections();
    for (const GraphicPtr& g : schematic_->SelectedGraphics(selectOnlyFromActiveView))
        SelectFeaturesOf(g.get());
    ShowMapSelection();
}

// Without an application this returns quietly, where the other overload throws. A null graphic
// still clears the maps and refreshes the view.
void SelectionSync::SelectInMap(const Graphic* graphic) {
    if (app_ == nullptr) return;
    ClearMapSelections();
    SelectFeaturesOf(graphic);
    ShowMapSelection();
}

} // namespace vesk::spatial::link
