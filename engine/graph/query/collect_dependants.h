// Gathering an object with everything that hangs on it, for operations on object sets.
#pragma once

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// Puts the common record in front of the list and marks it (OBJAPP.TAG 1), then what hangs on
// it by its kind: a node's flags (each with what hangs on it) and ports, a link's bound nodes,
// flags, patterns, ports and the links of its sections, a flag's pole and ports, a drawing's
// ports. Rerouters and relaters come once every object they join is marked; with takeAll as
// soon as one is. A marked record is never taken again; the caller clears the marks.
void CollectDependentObjects(Record* common, int takeAll, ResultCell** list);

} // namespace vesk
