// Nodes placed on links (bound to the link, at a position along it) and nodes cutting links.
#pragma once

#include "store/record.h"

namespace vesk {

// Puts the nodes placed on the link back on its path in the space of the link graphic, at
// their positions along it; the links of a node that moved are rebuilt there.
void PlaceNodesOnLinkGraphic(Record* link, Record* linkGraphic);

// Draws every graphic of the node with the symbol of that name, set as its direct effect.
void GiveNodeSymbol(Record* nodeCommon, const char16_t* name);

// Copies the direct effects of one graphic onto another, ahead of the target's own entries, in
// the source's order; group and filter entries and entries pending removal stay behind.
void CopyDirectEffects(Record* source, Record* target);

} // namespace vesk
