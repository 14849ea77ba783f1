// The work of FSetObjectAttribute and FUnsetObjectAttribute on one element or net.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// Gives the object (a net or subnet record, or an element's common record) its own value; the
// code must be one its kind takes. 0, or the error of a refused value (410, 425).
int SetOwnValue(Record* object, int code, const AttrListValue& value);

// Takes the object's own value of the code away, so that what its filters and groups give
// applies; the code must be one its kind takes.
void UnsetOwnValue(Record* object, int code, Record* model);

// FSetObjectAttribute on a value already read, with the export's checks, errors, journal line
// and event: for the engine's own readers, which hold the value and need no variable arguments.
void SetObjectAttribute(void* object, int code, const AttrListValue& value);

// Rebuilds the arrows of a link, rerouter or relater in every space that shows it.
void RebuildArrows(Record* common);

} // namespace vesk
