// Reads and writes the attribute values of the map feature behind a graphic (the first one
// its relation names): a field's value, the name of the coded value it holds, and a change
// made as one named edit operation that a failure undoes. The feature found for a graphic and
// the positions of the fields found per class are kept, so repeated reads cost no search.
#pragma once

#include "relation.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::spatial::link {

inline constexpr std::string_view kDefaultOperationName = "Attribute Update";

class FeatureFields {
  public:
    FeatureFields();
    ~FeatureFields();

    // Fields are named by their model name; exact, or one of the names the model name lists.
    bool useModelName = false;
    bool useExactModelName = false;
    std::u16string modelNameSeparator = u":";

    void Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app);
    Relation* GetRelation() const { return relation_.get(); }
    std::shared_ptr<Relation> SharedRelation() const { return relation_; }
    // A new relation forgets the feature found through the old one.
    void SetRelation(std::shared_ptr<Relation> relation);

    // None for an empty name or no graphic. Component errors 1008 (no feature), 1007 (no field).
    std::optional<gis::Value> GetValue(std::u16string_view field, const Graphic* graphic);
    // The name of the domain's code equal to the value; "" when none. None as GetValue.
    std::optional<std::u16string> GetValueDomain(std::u16string_view field, const Graphic* graphic);
    // Errors 1005 (no editor), 1006 (not editing), 1008, 1007; a feature outside the edited
    // data or a field that cannot be edited is refused. A failure after the operation began
    // undoes it before it is passed on.
    void SetValue(std::u16string_view field, const Graphic* graphic, const gis::Value& value,
                  std::string_view operationName = kDefaultOperationName);

  private:
    int FindField(std::u16string_view field, const Graphic& graphic);
    bool ModelNameMatches(std::u16string_view modelName, std::u16string_view field) const;
    Relation& EnsureRelation();

    std::shared_ptr<Schematic> schematic_;
    gis::Application* app_ = nullptr;
    std::shared_ptr<Relation> relation_;
    std::u16string currentKey_;
    std::optional<MapLayerFeature> current_;
    // Field positions by class id and folded field name as asked.
    std::map<gis::ClassId, std::map<std::u16string, int>> positions_;
};

// The value made to fit a field's type: whole numbers rounded half to even from doubles,
// numbers read from text (C locale); std::invalid_argument when it cannot.
gis::Value FitToField(const gis::Field& field, const gis::Value& value);

} // namespace vesk::spatial::link
