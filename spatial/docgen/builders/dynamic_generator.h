// The dynamic generator: the network elements of the last trace or of the map selection made
// straight into an open document, a node per junction element and a link per edge element,
// named "<document>-<element id>" and carrying their feature's ids (FCID, FOID). A population
// from the selection marks what it handles VALID and hides the rest, and shows again what an
// earlier one hid.
#pragma once

#include "cvo/workspace.h"
#include "platform/gis/application.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kDynamicDocType = u"DOCUMENT_TYPE_DYN";
inline constexpr std::u16string_view kDynamicNodeType = u"NODE_TYPE_DYN";
inline constexpr std::u16string_view kDynamicLinkType = u"LINK_TYPE_DYN";

class DynamicGenerator {
  public:
    DynamicGenerator(com::Ptr<cvo::ICvWorkspace> workspace, gis::Application* application);

    void PopulateDocumentFromLastTraceTask(cvo::ICvDocument* document);
    void PopulateDocumentFromSelection(cvo::ICvDocument* document);
    void AddGraphicObjects(bool fromSelection, cvo::ICvDocument* document);
    // Takes every graphic off the views; the document and its graphics stay.
    void DeleteDocument(cvo::ICvDocument* document);
    // Deselects the graphic; true when that worked (the object model removes it).
    bool DeleteGraphicObject(cvo::ICvGraphic* graphic);

    std::u16string GetDocTypeName() const;
    void SetDocTypeName(std::u16string name) { docTypeName_ = std::move(name); }
    void SetCurrentDocName(std::u16string_view name) { currentDocName_ = name; }
    void SetBuildMode(std::int16_t mode) { buildMode_ = mode; }
    std::int32_t BuildMode() const { return buildMode_; }
    void SetCurrentSubType(bool on) { subType_ = on; }

    // A new cancel tracker for each population (tests stop walks after N steps).
    std::function<gis::CancelTracker()> cancelTracker;

  private:
    using Names = std::unordered_set<std::u16string>;
    struct Walk;
    void InsertJunction(Walk& w, const gis::Feature& f);
    void InsertEdge(Walk& w, const gis::Feature& f);
    void InsertComplexEdge(Walk& w, const gis::Feature& f);
    // False when the element got no link.
    bool EdgeElement(Walk& w, gis::ElementId eid, bool valid);
    com::Ptr<cvo::ICvGraphicType> Prepare(std::u16string_view name, std::int32_t cls,
                                          cvo::ICvDocument& document);
    com::Ptr<cvo::ICvNode> Node(Walk& w, gis::ElementId junction, bool create, bool valid);
    gis::CancelTracker NewTracker() const;
    std::u16string Text(std::int32_t message) const;

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
    gis::Application* application_;
    std::u16string docTypeName_;
    std::u16string currentDocName_;
    std::int32_t buildMode_ = 1;
    bool subType_ = true;
};

} // namespace vesk::spatial::docgen
