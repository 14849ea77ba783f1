// Where a subsymbol item puts the symbol it draws: its anchor, turned and scaled by (RO, TETA).
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The placement of a subsymbol record (SOUSFIG) inside its symbol.
PlacementTransform SubsymbolPlacement(const Record* subsymbol);

} // namespace vesk
