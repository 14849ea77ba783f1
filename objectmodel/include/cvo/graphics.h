// The automation face of a document's graphics: every graphic (ICvGraphic), nodes and nodes on
// links, links and sub-links, drawings, flags and their poles. Graphic objects hold their
// graphic type and name only and find the graphic again on every call, so an object that
// outlives its graphic (or its document) answers its class's "not found" error.
#pragma once

#include "cvo/collections.h"
#include "cvo/values.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

// Shared by text rather than by inheritance: ICvGraphic, ICvNode, ICvDrawing and ICvLink each
// derive straight from IUnknown and get their own copy of these four methods as their first slots.
// A member added here moves every later slot of all four, so their implementers and callers must
// be rebuilt together. The last declaration carries its semicolon, which is why the uses have
// none.
#define VESK_CVO_GRAPHIC_IDENTITY                                                                  \
    virtual com::HResult GetType(ICvGraphicType** out) = 0;                                        \
    virtual com::HResult GetName(std::u16string* out) = 0;                                         \
    virtual com::HResult GetDocument(ICvDocument** out) = 0;                                       \
    virtual com::HResult GetGraphicClass(std::int32_t* out) = 0;
// Expanded directly in ICvLink, ICvPole and ICvFlag, and through VESK_CVO_PLACED_MEMBERS in
// ICvNode and ICvDrawing. The nested use is expanded where the outer macro is used, so this one
// must stay defined until the last of those interfaces.
#define VESK_CVO_OWN_EFFECTS                                                                       \
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;                    \
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;            \
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;                                    \
    virtual com::HResult IsEffectSet(std::int32_t effect, VariantBool* out) = 0;
// What nodes and drawings share: effects in force, sub-symbols, ports, the recorded position
// and rotation, master and slaves.
#define VESK_CVO_PLACED_MEMBERS                                                                    \
    virtual com::HResult GetX(double* out) = 0;                                                    \
    virtual com::HResult GetY(double* out) = 0;                                                    \
    VESK_CVO_OWN_EFFECTS                                                                           \
    virtual com::HResult SetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,      \
                                            const com::Variant& value) = 0;                        \
    virtual com::HResult RemoveSubSymbolEffect(std::u16string_view subName,                        \
                                               std::int32_t effect) = 0;                           \
    virtual com::HResult GetPortPosition(ICvView* view, std::int32_t numPort, std::int32_t type,   \
                                         ICvPoint** point, VariantBool* found) = 0;                \
    virtual com::HResult GetInitialPosition(ICvPoint** out) = 0;                                   \
    virtual com::HResult PutRefInitialPosition(ICvPoint* point) = 0;                               \
    virtual com::HResult GetInitialRotation(double* out) = 0;                                      \
    virtual com::HResult PutInitialRotation(double angle) = 0;                                     \
    virtual com::HResult RestoreInitialPosition(std::int32_t modeIfNotSet,                         \
                                                std::int32_t modeIfSet) = 0;                       \
    virtual com::HResult GetGraphicMaster(ICvGraphic** out) = 0;                                   \
    virtual com::HResult PutRefGraphicMaster(ICvGraphic* master) = 0;                              \
    virtual com::HResult GetGraphicSlaves(ICvGraphics** out) = 0;                                  \
    virtual com::HResult AddGraphicSlave(ICvGraphic* slave) = 0;                                   \
    virtual com::HResult RemoveGraphicSlave(ICvGraphic* slave) = 0;                                \
    virtual com::HResult GetCurrentEffect(std::int32_t effect, com::Variant* out) = 0;

// The node, drawing and link interfaces are not derived from this one, so a pointer to one of them
// does not convert to ICvGraphic, nor the other way round. Code that gets an ICvGraphic, for
// example from GetGraphicMaster or a flag's GetGraphic, has to query the object for the more
// specific interface by its kIid.
struct ICvGraphic : com::IUnknown {
    using Base = com::IUnknown;
    // The identity is computed at compile time from this string alone. Changing the methods leaves
    // it as it was, so a caller built against the old layout would still ask for the same
    // identity; changing the string makes it a different interface.
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvGraphic");
    VESK_CVO_GRAPHIC_IDENTITY
    virtual com::HResult GetFlags(ICvFlags** out) = 0;
    // Redraws only for exactly -1.
    virtual com::HResult Unselect(VariantBool redraw) = 0;
    virtual com::HResult Center() = 0;
    // These redraw unless redraw is 0.
    virtual com::HResult Select(VariantBool redraw) = 0;
    // With redraw given as 1, these calls redraw but Unselect does not; -1 redraws in both cases
    // and 0 in neither.
    virtual com::HResult Refresh(VariantBool redraw) = 0;
    virtual com::HResult Undisplay(VariantBool redraw) = 0;
    virtual com::HResult Display(VariantBool redraw) = 0;
    // An object still held after its graphic is gone has just the type and name to search by, so
    // its later calls fail with the class's "not found" error instead of reaching a dead graphic.
    virtual com::HResult Remove(VariantBool redraw) = 0;
    virtual com::HResult CreateFlag(ICvFlagModel* model, std::int32_t attachmentMode,
                                    std::int32_t poleVisibility, ICvFlag** out) = 0;
    // The flag model is the key of the lookup, and one call gives at most one flag; GetFlags gives
    // the collection.
    virtual com::HResult GetFlag(ICvFlagModel* model, ICvFlag** out) = 0;
    // The value's kind travels in the variant, so a caller must look at the kind before reading
    // it. Which attribute feeds the property is set on the graphic type, with
    // ICvGraphicType::AssociateProperty.
    virtual com::HResult GetPropertyValue(ICvProperty* property, com::Variant* out) = 0;
    virtual com::HResult SetPropertyValue(ICvProperty* property, const com::Variant& value) = 0;
    virtual com::HResult GetUserDataValue(ICvUserData* userData, com::Variant* out) = 0;
    virtual com::HResult SetUserDataValue(ICvUserData* userData, const com::Variant& value) = 0;
    // A label has no object of its own: the property it shows names it, and the effect code picks
    // the setting. SetLabelEffect, GetLabelEffect, IsLabelEffectSet and UnsetLabelEffect must be
    // given the same pair to speak of the same setting. They are not adjacent in the interface,
    // and grouping them would change the slot order.
    virtual com::HResult SetLabelEffect(ICvProperty* property, std::int32_t effect,
                                        const com::Variant& value) = 0;
    virtual com::HResult GetLabelEffect(ICvProperty* property, std::int32_t effect,
                                        com::Variant* out) = 0;
    // The position is asked for one view, while MoveLabel takes no view.
    virtual com::HResult GetLabelPosition(ICvView* view, ICvProperty* property, ICvPoint** out) = 0;
    virtual com::HResult MoveLabel(ICvProperty* property, double x, double y,
                                   std::int32_t moveMode) = 0;
    virtual com::HResult IsSelected(VariantBool* out) = 0;
    virtual com::HResult GetAttributeValue(std::u16string_view name, std::u16string* out) = 0;
    virtual com::HResult IsLabelEffectSet(ICvProperty* property, std::int32_t effect,
                                          VariantBool* out) = 0;
    virtual com::HResult UnsetLabelEffect(ICvProperty* property, std::int32_t effect) = 0;
    virtual com::HResult GetLabelBoundingBox(ICvView* view, ICvProperty* property,
                                             ICvPoints** out) = 0;
    virtual com::HResult DeleteUserData(ICvUserData* userData) = 0;
};

// Position is read with GetX and GetY, which have no setters; Move changes it. The recorded
// initial position is a separate value with its own getter and setter, and RestoreInitialPosition
// takes one mode for when it is not set and another for when it is.
struct ICvNode : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvNode");
    VESK_CVO_GRAPHIC_IDENTITY
    virtual com::HResult Move(double x, double y, std::int32_t computeMode,
                              std::int32_t moveMode) = 0;
    virtual com::HResult GetIncidentLinks(std::int32_t endPointType, ICvLinks** out) = 0;
    VESK_CVO_PLACED_MEMBERS
};

// This interface has no name, type or effect members, though CreateNodeOnLink hands out exactly
// this pointer. To read those, query the object for another of its interfaces.
struct ICvNodeOnLink : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvNodeOnLink");
    virtual com::HResult GetReferenceLink(ICvLink** out) = 0;
    // There is no setter here: the mode is given to ICvDocument::CreateNodeOnLink. It decides how
    // a position is read, so 0.5 is a relative place under 2084 but an absolute one under 2085.
    // Get the mode before interpreting or computing a position.
    virtual com::HResult GetPositioningMode(std::int32_t* out) = 0;
    virtual com::HResult GetPositionOnLink(double* out) = 0;
    virtual com::HResult PutPositionOnLink(double position) = 0;
    // -1.0 when none was recorded.
    virtual com::HResult GetInitialPositionOnLink(double* out) = 0;
    // Since the getter uses -1.0 to say that nothing was recorded, readers must test for that
    // value before using the result as a place on the link.
    virtual com::HResult PutInitialPositionOnLink(double position) = 0;
};

// Sub-symbol effects can be set and removed on a drawing or a node but not read back or tested
// here, unlike on ICvGraphicType, which has all four calls.
struct ICvDrawing : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDrawing");
    VESK_CVO_GRAPHIC_IDENTITY
    virtual com::HResult Move(double x, double y, std::int32_t moveMode) = 0;
    VESK_CVO_PLACED_MEMBERS
};

// A link runs from an origin node through its link points to an extremity node. With 3 link points
// there are 4 segments, so GetNumSegmentAtPoint answers 0 for the origin, 1 to 4 for the segments,
// -1 to -3 for the points and -4 for the extremity. The sign therefore tells a segment from a
// point.
struct ICvLink : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvLink");
    VESK_CVO_GRAPHIC_IDENTITY
    virtual com::HResult GetFromNode(ICvNode** out) = 0;
    // Null frees the end.
    virtual com::HResult PutRefFromNode(ICvNode* node) = 0;
    virtual com::HResult GetToNode(ICvNode** out) = 0;
    virtual com::HResult PutRefToNode(ICvNode* node) = 0;
    // An end's port is set apart from its node, so moving an end to another port of another node
    // takes two calls. ICvDocument::CreateLink takes nodes and ports together.
    virtual com::HResult GetFromPort(std::int32_t* out) = 0;
    virtual com::HResult PutFromPort(std::int32_t port) = 0;
    virtual com::HResult GetToPort(std::int32_t* out) = 0;
    virtual com::HResult PutToPort(std::int32_t port) = 0;
    // A null view: the first view of the link's document.
    virtual com::HResult GetPoints(ICvView* view, ICvPoints** out) = 0;
    virtual com::HResult GetNumberOfPoints(std::int32_t* out) = 0;
    virtual com::HResult GetFromPoint(ICvView* view, ICvPoint** out) = 0;
    virtual com::HResult GetToPoint(ICvView* view, ICvPoint** out) = 0;
    virtual com::HResult AddPoint(std::int32_t numPoint, ICvPoint* point) = 0;
    virtual com::HResult RemovePoint(std::int32_t numPoint) = 0;
    virtual com::HResult RemoveAllPoints() = 0;
    VESK_CVO_OWN_EFFECTS
    virtual com::HResult GetInitialPoints(ICvPoints** out) = 0;
    // Null forgets the recorded points.
    virtual com::HResult PutRefInitialPoints(ICvPoints* points) = 0;
    // Takes no modes, unlike the restore call of nodes and drawings.
    virtual com::HResult RestoreInitialPosition() = 0;
    // A link gives a collection of pattern models that AddPatternModel and RemovePatternModel edit
    // one at a time; on a graphic type, by contrast, adding one replaces the group's model.
    virtual com::HResult GetPatternModels(ICvPatternModels** out) = 0;
    virtual com::HResult AddPatternModel(ICvPatternModel* model) = 0;
    virtual com::HResult RemovePatternModel(ICvPatternModel* model) = 0;
    virtual com::HResult GetCurrentEffect(std::int32_t effect, com::Variant* out) = 0;
    // 0 the origin node, k > 0 segment k, -k link point k, -(n + 1) the extremity node.
    virtual com::HResult GetNumSegmentAtPoint(ICvView* view, ICvPoint* point,
                                              std::int32_t* out) = 0;
    virtual com::HResult GetNodesOnLink(ICvNodes** out) = 0;
    // Sub-links come back as plain links; query an entry for ICvSubLink to reach its reference
    // link.
    virtual com::HResult GetSubLinks(ICvLinks** out) = 0;
    virtual com::HResult MovePoint(std::int32_t numPoint, double x, double y,
                                   std::int32_t moveMode) = 0;
};

// The nodes, ports and points are not reachable from here; they belong to ICvLink, which must be
// queried for.
struct ICvSubLink : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvSubLink");
    virtual com::HResult GetReferenceLink(ICvLink** out) = 0;
};

// Reached from a flag through ICvFlag::GetPole. Its end points can be read but not set here. The
// effects are those of this one pole; settings for a graphic type's assignment of a flag model go
// through ICvGraphicType::SetPoleEffect.
struct ICvPole : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvPole");
    VESK_CVO_OWN_EFFECTS
    // A null view: the first view that shows the pole's net.
    virtual com::HResult GetOriginPoint(ICvView* view, ICvPoint** out) = 0;
    virtual com::HResult GetExtremityPoint(ICvView* view, ICvPoint** out) = 0;
};

// A flag has no name: its graphic and its flag model are what it is known by.
struct ICvFlag : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvFlag");
    virtual com::HResult GetFlagModel(ICvFlagModel** out) = 0;
    virtual com::HResult GetX(double* out) = 0;
    virtual com::HResult GetY(double* out) = 0;
    virtual com::HResult GetGraphic(ICvGraphic** out) = 0;
    virtual com::HResult GetPole(ICvPole** out) = 0;
    virtual com::HResult Move(double x, double y, std::int32_t moveMode) = 0;
    // Deletes the flag; the object lets go of its graphic and flag model.
    virtual com::HResult Delete() = 0;
    VESK_CVO_OWN_EFFECTS
};

// Pastes the name twice: CvNode gives kCvNodeClass, made from "CVO.CvNode". That differs from the
// interface identity, made from "CVO.ICvNode", and the two must not be swapped: class identifiers
// are what ReportError takes, interface identifiers are what a query takes.
#define VESK_CVO_GRAPHIC_CLASS(Name)                                                               \
    inline constexpr com::Guid k##Name##Class = com::Guid::FromName("CVO." #Name);
VESK_CVO_GRAPHIC_CLASS(CvGraphic)
VESK_CVO_GRAPHIC_CLASS(CvNode)
VESK_CVO_GRAPHIC_CLASS(CvNodeOnLink)
VESK_CVO_GRAPHIC_CLASS(CvLink)
VESK_CVO_GRAPHIC_CLASS(CvSubLink)
VESK_CVO_GRAPHIC_CLASS(CvDrawing)
VESK_CVO_GRAPHIC_CLASS(CvFlag)
VESK_CVO_GRAPHIC_CLASS(CvPole)
#undef VESK_CVO_GRAPHIC_CLASS

#undef VESK_CVO_GRAPHIC_IDENTITY
#undef VESK_CVO_OWN_EFFECTS
#undef VESK_CVO_PLACED_MEMBERS

} // namespace vesk::cvo
