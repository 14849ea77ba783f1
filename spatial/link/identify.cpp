/*
 * Puts a graphic's related features before the user, in one of two windows picked by the editor's
 * state. Show asks the relation for the features, making a UserDataRelation from schematic_ and
 * app_ if none was set, so Initialize comes before the first Show.
 */
#include "identify.h"

#include "messages.h"
#include "user_data_relation.h"

namespace vesk::spatial::link {

void Identify::Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app) {
    schematic_ = std::move(schematic);
    app_ = app != nullptr ? app : gis::Application::Running();
}

Relation& Identify::EnsureRelation() {
    if (!relation_) {
        auto made = std::make_shared<UserDataRelation>();
        made->Initialize(schematic_, app_);
        relation_ = std::move(made);
    }
    return *relation_;
}

void Identify::Show(const Graphic* graphic) {
    if (graphic == nullptr) return;
    // Tested outside the try block, so this error reaches the caller while later ones are
    // swallowed.
    if (app_ == nullptr) throw ComponentError(kNoApplication);
    auto* editor = dynamic_cast<gis::Editor*>(app_->FindExtension(gis::kEditorId));
    try {
        gis::MapDocument& document = app_->Document();
        // Only state 1 leads to the attribute window; any other state, or no editor, gets the
        // dialog.
        if (editor != nullptr && editor->EditState() == 1) {
            document.View().FocusMap().ClearSelection();
            auto* window =
                dynamic_cast<gis::AttributeWindow*>(editor->FindExtension(gis::kAttributeWindowId));
            if (window == nullptr) return;
            for (const MapLayerFeature& item : EnsureRelation().GetFeatures(graphic)) {
                // The relation may list a map and a layer without a feature, and nothing can be
                // selected then.
                if (item.map == nullptr || item.layer == nullptr || !item.feature) continue;
                item.map->Select(*item.layer, *item.feature);
                window->Show();
            }
            return;
        }
        std::unique_ptr<gis::IdentifyDialog> dialog = app_->NewIdentifyDialog();
        dialog->map = &document.View().FocusMap();
        dialog->display = &document.View().ScreenDisplay();
        dialog->ClearLayers();
        for (const MapLayerFeature& item : EnsureRelation().GetFeatures(graphic))
            if (item.layer != nullptr && item.feature)
                dialog->AddLayer(*item.layer, item.feature->oid);
        dialog->Show();
    } catch (const std::exception&) {
    }
}

} // namespace vesk::spatial::link
