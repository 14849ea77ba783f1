// Trunks (links bundled side by side around an invisible axis link) and offset links.
#pragma once

#include "store/record.h"

namespace vesk {

// Replaces the offset link's points by points computed for the space from the reference link's
// path: beside it at the link's distance (OBJAPP.X) and shift (OBJAPP.Y), and for a trunk link
// drawn only near its ends, the points where its drawing stops and starts again.
void BuildParallelLinkPoints(Record* reference, Record* link, Record* space);

// A trunk link that stops following the axis leaves its trunk, whose other links are spaced
// again; anything else is left alone.
void LeaveTrunk(Record* linkCommon);

// The trunk's axis: its member link bound to nothing; null when it has none.
Record* GetTrunkAxis(Record* trunkGroup);

} // namespace vesk
