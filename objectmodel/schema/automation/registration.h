// The creatable schema classes: hosts make them by class and get empty objects whose lookups
// answer their class's "not found" error until a name is given.
#pragma once

#include "platform/com/result.h"
#include "platform/com/unknown.h"

namespace vesk::cvo {

// Enters the classes in the process's class registry; the library calls it when it starts.
com::HResult RegisterTypeClasses();
void UnregisterTypeClasses();

// Empty objects with no reference taken, for the registry; null when memory runs out.
com::IUnknown* NewEmptyElementType();
com::IUnknown* NewEmptyDocumentType();
com::IUnknown* NewEmptyGraphicType();
com::IUnknown* NewEmptyAttribute();
com::IUnknown* NewEmptyProperty(int kind);
com::IUnknown* NewEmptyFilter(int filterType);
com::IUnknown* NewEmptyBehavior();
com::IUnknown* NewEmptyAssociation();
com::IUnknown* NewEmptyUserSet(bool attributes);
com::IUnknown* NewEmptyEffectRecord(bool filter);

} // namespace vesk::cvo
