// Which objects may carry a value of a property.
#pragma once

#include "store/record.h"

namespace vesk {

// The error for giving the object (a node, link, drawing or flag handle) a value of the property,
// or 0: an object of another kind is 807; the object must be a member of the property's group
// (804), or, for a default group, of its kind (804 when reading, 807 when setting).
int CheckPropertyObject(Record* property, Record* object, bool setting);

// The error for giving every member of the group a value of the property, or 0: a group whose
// members are not nodes, links, drawings or flags is 1003; one of another kind than the
// property's group is 804.
int CheckPropertyGroup(Record* property, Record* group);

} // namespace vesk
