// Graphic types made from the map's symbology: a link type for each visible edge layer and a
// node type for each visible junction layer, and, where the layer draws one symbol per value,
// a discrete property with one filter per value. Names come from the layer names and values
// reduced to letters, digits and "_".
#pragma once

#include "relation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::spatial::link {

inline constexpr std::int32_t kSymbolNameEffect = 1021;
inline constexpr std::int32_t kLegendNotesEffect = 1185;

// What the import makes in the schematic model; the object model's builder stands behind it.
class TypeBuilder {
  public:
    virtual ~TypeBuilder() = default;
    virtual bool HasGraphicType(std::u16string_view name) = 0;
    // Under the father type when one is named, with its group.
    virtual void CreateGraphicType(std::u16string_view name, std::int32_t graphicClass,
                                   std::u16string_view father) = 0;
    virtual std::int32_t GraphicClassOf(std::u16string_view type) = 0;
    virtual std::u16string FatherOf(std::u16string_view type) = 0;
    virtual void SetTypeEffect(std::u16string_view type, std::int32_t effect,
                               std::u16string_view value) = 0;
    virtual bool HasProperty(std::u16string_view type, std::u16string_view property) = 0;
    // A discrete property of text values whose filters set the symbol name.
    virtual void CreateDiscreteProperty(std::u16string_view type, std::u16string_view property) = 0;
    virtual void DeleteFilters(std::u16string_view type, std::u16string_view property) = 0;
    // The filter's symbol name and legend notes are its name.
    virtual void AddFilter(std::u16string_view type, std::u16string_view property,
                           std::int16_t number, std::u16string_view name) = 0;
};

// Letters and digits as they are; a space becomes "_" when asked, else is dropped; anything
// else becomes "_".
std::u16string MakeValidName(std::u16string_view text, bool spacesToUnderscore);

class SymbologyImport {
  public:
    SymbologyImport(TypeBuilder& builder, gis::Application* app) : builder_(&builder), app_(app) {}
    void SetRelation(std::shared_ptr<Relation> relation) { relation_ = std::move(relation); }

    // A type for each visible network layer of every map that has none yet.
    void CreateGraphicTypes();
    // The discrete property of the graphic's type rebuilt from the renderer of its feature's
    // layer. Component errors 1009 (no relation) and 1008 (no feature).
    void InitSymbologyProperty(const Graphic& graphic, std::u16string_view baseName = {});

  private:
    void ApplyUniqueValues(std::u16string_view type, std::u16string_view base,
                           const gis::Renderer& renderer, bool rebuild);
    TypeBuilder* builder_;
    gis::Application* app_;
    std::shared_ptr<Relation> relation_;
};

} // namespace vesk::spatial::link
