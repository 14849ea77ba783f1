// The document's automation face: opening, saving, closing and refreshing one
// schematic document, its views, its modified state and save mode, and the
// creation and lookup of its graphics. A document object holds only its type
// and name and finds the open document again on every call, so one that
// outlives its document answers "Document not found".
#pragma once

#include "cvo/collections.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

// Graphic interfaces of their own classes; reached by their interface identity.
struct ICvSubLink;
struct ICvNodeOnLink;

struct ICvDocument : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDocument");
    virtual com::HResult GetType(ICvDocumentType** out) = 0;
    virtual com::HResult GetName(std::u16string* out) = 0;
    // These five run their document command and never fail.
    virtual com::HResult Open() = 0;
    virtual com::HResult Save() = 0;
    virtual com::HResult Close() = 0;
    virtual com::HResult NewView() = 0;
    virtual com::HResult Refresh() = 0;
    virtual com::HResult GetGraphics(ICvGraphics** out) = 0;
    virtual com::HResult GetViews(ICvViews** out) = 0;
    virtual com::HResult GetGraphicsByType(ICvGraphicType* type, ICvGraphics** out) = 0;
    // -1 for every class.
    virtual com::HResult GetGraphicsByClass(std::int32_t graphicClass, ICvGraphics** out) = 0;
    virtual com::HResult GetLinksBetweenNodes(ICvNode* node1, ICvNode* node2,
                                              std::int32_t orientation, std::int32_t fromPort,
                                              std::int32_t toPort, ICvLinks** out) = 0;
    virtual com::HResult CreateNode(ICvGraphicType* type, std::u16string_view name, double x,
                                    double y, VariantBool visualize, ICvNode** out) = 0;
    virtual com::HResult CreateLink(ICvGraphicType* type, std::u16string_view name,
                                    ICvNode* fromNode, ICvNode* toNode, std::int32_t fromPort,
                                    std::int32_t toPort, VariantBool visualize, ICvLink** out) = 0;
    virtual com::HResult CreateSubLink(ICvGraphicType* type, std::u16string_view name,
                                       ICvLink* referenceLink, ICvNode* fromNode, ICvNode* toNode,
                                       std::int32_t fromPort, std::int32_t toPort,
                                       VariantBool visualize, ICvSubLink** out) = 0;
    virtual com::HResult CreateDrawing(ICvGraphicType* type, std::u16string_view name, double x,
                                       double y, VariantBool visualize, ICvDrawing** out) = 0;
    // mode: 2084 relative, 2085 absolute position along the link.
    virtual com::HResult CreateNodeOnLink(ICvGraphicType* type, std::u16string_view name,
                                          ICvLink* referenceLink, std::int32_t mode,
                                          double position, VariantBool visualize,
                                          ICvNodeOnLink** out) = 0;
    virtual com::HResult SetModified(VariantBool modified) = 0;
    // 0 draws what changed, 1 everything.
    virtual com::HResult Redraw(std::int32_t mode) = 0;
    virtual com::HResult IsArchiveExist(VariantBool* out) = 0;
    virtual com::HResult DeleteArchive() = 0;
    virtual com::HResult IsModified(VariantBool* out) = 0;
    // Modes: 0 from the data, 1 centred, 2 left where they are.
    virtual com::HResult RestoreInitialPosition(std::int32_t modeIfNotSet,
                                                std::int32_t modeIfSet) = 0;
    virtual com::HResult GetNode(std::u16string_view name, ICvNode** out) = 0;
    virtual com::HResult GetLink(std::u16string_view name, ICvLink** out) = 0;
    virtual com::HResult GetDrawing(std::u16string_view name, ICvDrawing** out) = 0;
    virtual com::HResult RefreshLegend(std::int32_t displayMode) = 0;
    virtual com::HResult GetAttributeValue(std::u16string_view attribute, std::u16string* out) = 0;
    virtual com::HResult GetSaveMode(std::int32_t* out) = 0;
    virtual com::HResult PutSaveMode(std::int32_t mode) = 0;
    virtual com::HResult GetGraphicsByUserData(ICvUserDatas* names, ICvValues* values,
                                               ICvGraphicType* type, ICvGraphics** out) = 0;
};

inline constexpr com::Guid kCvDocumentClass = com::Guid::FromName("CVO.CvDocument");

} // namespace vesk::cvo
