// Shows the map features of a graphic in the map application's windows: in the editor's
// attribute window (after selecting them) while an edit session is open, else in a new
// identify dialog given each feature with its layer.
#pragma once

#include "relation.h"

#include <memory>

namespace vesk::spatial::link {

class Identify {
  public:
    void Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app);
    Relation* GetRelation() const { return relation_.get(); }
    std::shared_ptr<Relation> SharedRelation() const { return relation_; }
    void SetRelation(std::shared_ptr<Relation> relation) { relation_ = std::move(relation); }
    // Nothing for no graphic; component error 1001 without application. Other failures leave
    // what was shown.
    void Show(const Graphic* graphic);

  private:
    Relation& EnsureRelation();
    std::shared_ptr<Schematic> schematic_;
    gis::Application* app_ = nullptr;
    std::shared_ptr<Relation> relation_;
};

} // namespace vesk::spatial::link
