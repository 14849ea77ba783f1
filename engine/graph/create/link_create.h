// Link creation: links between nodes, parallel links and sublinks, and the helpers every link
// creator uses.
#pragma once

#include "store/record.h"

namespace vesk {

// The bare records of a link in the current net with the default link group's settings, its
// graphics, group effects and group pattern; the end nodes are attached when given.
Record* CreateDefaultLink(Record* origin, Record* extremity);

// Places one pattern of the model on the link, with a graphic in every space where the link
// has one that is not obsolete.
void PlacePatternOnLink(Record* link, Record* model);

} // namespace vesk
