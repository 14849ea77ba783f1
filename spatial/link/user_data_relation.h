// The relation kept in the graphics' user data: "FOID" lists the object ids of the related
// features, "FCID" their class ids and, when configured, a third key their class names, each
// a list joined by the separator; item k of a class list names the class of item k of the
// object-id list, and a shorter class list lends its last item to the ids beyond its end.
// Graphics that carry object ids only can be tied to layers by graphic type (associations).
//
// Going from a feature to its graphics reads every graphic's lists once into an index by
// object id per graphic type; the index is dropped when the schematic's documents change or
// a relation is added or cleared here.
#pragma once

#include "feature_class_finder.h"
#include "relation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::spatial::link {

class UserDataRelation final : public Relation {
  public:
    UserDataRelation();
    ~UserDataRelation() override;

    // An empty name leaves that list unused.
    std::u16string oidKey = u"FOID";
    std::u16string classIdKey = u"FCID";
    std::u16string classNameKey;
    // One character; anything else is refused.
    void SetSeparator(std::u16string_view separator);
    char16_t Separator() const { return sep_; }
    // Handed to the finder now and at every Initialize.
    void SetModelNameOptions(bool useModelName, bool useExactModelName, std::string separator);
    bool UseModelName() const { return useModelName_; }
    bool UseExactModelName() const { return useExactModelName_; }
    const std::string& ModelNameSeparator() const { return modelNameSeparator_; }

    // Without an application, the running one (if any) is taken. A new finder each time; the
    // associations stay.
    void Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app);
    gis::Application* App() const { return app_; }
    Schematic* GetSchematic() const { return schematic_.get(); }
    FeatureClassFinder* Finder() const { return finder_.get(); }

    // Ties the layer of the class name (in the active map) to the graphic type. Component
    // errors 1001 without application, 1002 when no layer shows the class.
    void InitAssociation(std::u16string_view className, std::u16string_view graphicTypeName);

    std::vector<MapLayerFeature> GetFeatures(const Graphic* graphic) override;
    std::vector<GraphicPtr> GetGraphics(const gis::Feature& feature) override;

    // Adds the feature to the graphic's lists unless it is there; both lists are stored or
    // neither.
    void AddRelation(Graphic& graphic, const gis::Feature& feature);
    // Stores empty lists; a failure of the object model reaches the caller.
    void ClearRelation(Graphic& graphic);

  private:
    struct TypeIndex;
    struct Entry;
    bool Related(const Entry& e, std::u16string_view oid, std::u16string_view classId,
                 std::u16string_view className, bool associations) const;
    const TypeIndex& IndexOf(std::u16string_view typeName);
    void DropIndex();
    void Search(std::u16string_view typeName, std::u16string_view oid, std::u16string_view classId,
                std::u16string_view className, bool associations, std::vector<GraphicPtr>& out);
    gis::FeatureClass* ClassOf(const gis::Feature& feature) const;

    char16_t sep_ = u'-';
    bool useModelName_ = false;
    bool useExactModelName_ = true;
    std::string modelNameSeparator_ = ":";
    std::shared_ptr<Schematic> schematic_;
    gis::Application* app_ = nullptr;
    std::unique_ptr<FeatureClassFinder> finder_;
    // Graphic type names by class id, in call order; layers (without feature) by folded type.
    std::unordered_map<std::int32_t, std::vector<std::u16string>> byClassId_;
    std::map<std::u16string, std::vector<MapLayerFeature>> byType_;
    // The index and what it was built for.
    std::map<std::u16string, std::unique_ptr<TypeIndex>> index_;
    std::uint64_t indexGeneration_ = 0;
    std::u16string indexKeys_;
};

std::u16string FoldedText(std::u16string_view text);

} // namespace vesk::spatial::link
