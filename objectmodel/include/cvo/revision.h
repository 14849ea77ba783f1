// Change signals for readers that show the model and bring themselves up to date. A revision
// is a number that moves whenever what it covers changes and never comes back to a value it
// had, in this session or a later one: a reader keeps the revision it read with what it showed,
// and an equal one later means that part need not be read again.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

namespace vesk::cvo {

// On document and graphic types. Covers the type's name, attributes, properties (their names,
// kinds and associated attributes), user data, engine group and sub-types with all of theirs,
// what the type inherits from its parents and, for a document type, the graphic types
// associated with it or with its sub-types.
struct ICvRevision : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvRevision");
    virtual com::HResult GetRevision(std::int64_t* out) = 0;
};

// The workspace's collections that carry a revision, covering their entries and what each
// entry's own revision covers.
inline constexpr std::int32_t kRevisionDocumentTypes = 1;
inline constexpr std::int32_t kRevisionGraphicTypes = 2;
// The behaviours of every meta type: their events and type names.
inline constexpr std::int32_t kRevisionBehaviors = 3;

// On the workspace, while its session is open; E_INVALIDARG for another collection.
struct ICvCollectionRevisions : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvCollectionRevisions");
    virtual com::HResult GetCollectionRevision(std::int32_t collection, std::int64_t* out) = 0;
};

} // namespace vesk::cvo
