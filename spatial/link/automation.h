// The link tools' automation classes, registered under "CvSpatialTools." and the class name
// so that the object model makes them as procedure sets and hosts create them by name:
// CvRelationByUserData, CvMapLayerFeatures, CvFindFC, CvMendrelSelectionMgmt, CvOstraneFields,
// CvOstraneGeometry, CvIdentify. Their arguments are the object model's objects; map objects
// have no automation face here, so related features are read back as map, layer and class
// names with object ids.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/result.h"
#include "relation.h"

#include <memory>
#include <string_view>

#define VESK_LINK_API __attribute__((visibility("default")))

namespace vesk::spatial::link {

// The relation as other classes take it through their ICvOSCVRelation property or a
// procedure set's object.
struct ICvOSCVRelation : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CvSpatialTools.ICvOSCVRelation");
    virtual std::shared_ptr<Relation> NativeRelation() = 0;
};

inline constexpr std::u16string_view kProgIdPrefix = u"CvSpatialTools.";

// Registers every class; S_FALSE when they already are.
VESK_LINK_API com::HResult RegisterLinkClasses();
VESK_LINK_API void UnregisterLinkClasses();

} // namespace vesk::spatial::link
