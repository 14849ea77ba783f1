// Which links the topology queries list at a node, for walks that read the node's chains
// themselves and must meet the same links.
#pragma once

#include "store/record.h"

namespace vesk {

// False for a link being deleted and for a trunk axis (a trunk member without a parent).
bool PassesLinkFilter(Record* link);

} // namespace vesk
