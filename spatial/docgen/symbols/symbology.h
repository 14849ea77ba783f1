// Graphic types from the map's symbology: every network layer of the focus map gets a graphic
// type named after it, below "RootNode" or "RootLink", reading its rows from the document
// database; its renderer becomes a property with a filter per value or range, its marker
// symbols CGM symbol files with label ports, its line symbols line effects. Junction classes
// no layer draws get a plain node type. A second run over the same map finds everything by
// name and rebuilds the filters.
#pragma once

#include "element_key.h"
#include "symbols/cgm_symbol_file.h"
#include "symbols/line_effects.h"

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/gis/application.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial::docgen::symbols {

// The fields a layer's value renderer classifies on, and how their values are joined.
struct RendererFields {
    std::vector<int> fields;
    std::u16string delimiter;
};

class Symbology {
  public:
    // Symbol files go to cgmFolder; application may be null (no map: nothing to derive).
    Symbology(com::Ptr<cvo::ICvWorkspace> workspace, gis::Application* application,
              std::filesystem::path cgmFolder);

    // The generation run; failures are shown per step and the run goes on.
    void CreateAllSymbols(cvo::ICvDocumentType* documentType, std::u16string_view dataSourceName,
                          bool replace);

    // The renderer fields registered for a graphic type (names compare ignoring case).
    const RendererFields* IsUniqueRenderer(std::u16string_view graphicTypeName) const;
    // The feature's value as the type's filters carry it.
    static std::u16string InsertValueFilters(const gis::Feature& feature,
                                             const RendererFields& fields);
    // The key of the map feature behind a graphic: through the relation when one is held, else
    // (as the relation kept in user data answers, without a call per graphic) its user data
    // FCID and FOID; none when it has none or there is no map.
    std::optional<ElementKey> GetFeatureKey(cvo::ICvGraphic& graphic) const;

    // The graphic-feature relation: any object answering GetFeatures (and GetGraphics) by name.
    // Read before one was set, it is the link tools' relation kept in user data, made then (none
    // when they are not installed). Setting null goes back to reading the user data directly;
    // an object that is no relation throws NotARelation.
    com::Ptr<com::IDispatch> Relation();
    void SetRelation(com::Ptr<com::IDispatch> relation);
    // The relation of every procedure set of exactly that name, the last one winning; a name no
    // set bears keeps the relation. ComponentError 1003 without workspace.
    void InitOSCVRelation(std::u16string_view procedureSetName);
    // The first feature the relation gives for the graphic; none when it gives none or its
    // item names no feature of the map. Failures of the relation are thrown.
    std::optional<gis::Feature> GetFeature(cvo::ICvGraphic& graphic) const;
    // Writes the symbol files of the layer behind the graphic again (the first top-level layer
    // of any map with a renderer over the class of its FCID), under the names the generation
    // run gives them. Never reports: a graphic without FCID or a class no layer draws writes
    // nothing.
    void CreateSymbolsByGraphic(cvo::ICvGraphic& graphic, bool replace);
    // The map's features; null when there is no map.
    gis::Dataset* MapData() const;

    SymbolFileWriter& Writer() { return writer_; }
    // For tests: the palette line colours are matched against.
    void SetPalette(const Palette& palette) { palette_ = palette; }

  private:
    void CreateLayerSymbols(const gis::Layer& layer, cvo::ICvDocumentType* documentType);
    void CreateSymbols(const gis::Layer& layer, cvo::ICvDocumentType* documentType);
    void CreateSymbolsFromFeatureClass(gis::FeatureClass& featureClass,
                                       cvo::ICvDocumentType* documentType);
    com::Ptr<cvo::ICvGraphicType> ConstructParentGraphicType(bool node);
    void ConstructGraphicType(cvo::ICvGraphicType& type, bool node, gis::ClassId classId);
    com::Ptr<cvo::ICvGraphicType> EnsureGraphicType(const std::u16string& name, bool node,
                                                    gis::ClassId classId,
                                                    cvo::ICvDocumentType* documentType,
                                                    bool& created);
    // A name not yet given out in this run: the label, else the label with "_1", "_2", ...
    std::u16string FreeName(const std::u16string& label);
    // Writes a marker's file and its label ports; false when it has no file.
    bool WriteMarker(const gis::Symbol& symbol, const std::u16string& name);
    void InitGraphicLink(const gis::Symbol& symbol, cvo::ICvDiscreteProperty* discrete,
                         cvo::ICvBoundedProperty* bounded, const std::u16string& label,
                         const std::u16string& legend, cvo::ICvGraphicType* type, bool isDiscrete);
    void UniqueValues(const gis::Layer& layer, const gis::Renderer& r, cvo::ICvGraphicType& type,
                      const std::u16string& gt);
    void ClassBreaks(const gis::Layer& layer, const gis::Renderer& r, cvo::ICvGraphicType& type,
                     const std::u16string& gt);

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
    gis::Application* application_;
    SymbolFileWriter writer_;
    std::optional<Palette> palette_;
    std::u16string dataSourceName_;
    bool replace_ = true;
    std::vector<std::u16string> names_; // given out in this run
    std::optional<std::int64_t> UserDataNumber(cvo::ICvGraphic& graphic, int which) const;

    mutable com::Ptr<cvo::ICvUserData> userData_[2];        // FCID and FOID
    com::Ptr<com::IDispatch> relation_;                     // none: the user data read here
    std::map<std::u16string, bool> keys_;                   // upper-case names and class ids
    std::map<std::u16string, RendererFields> fieldsByType_; // by upper-case type name
};

} // namespace vesk::spatial::docgen::symbols
