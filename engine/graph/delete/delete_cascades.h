// The delete cascades beyond those the deletion notification runs (store/event_cascades.h):
// each deletes an object with everything that cannot live without it.
#pragma once

#include "store/event_cascades.h"
#include "store/record.h"

namespace vesk {

// A link with folded links or nodes: gives them back to the compaction link it is folded into,
// or shows them again (through representative links where an end stays folded); then deletes
// the link, at once with the event mask 0, else through the deletion notification (code 65).
void DeleteCompactionLinkCascade(Record* link);

void DeletePatternCascade(Record* pattern);
void DeleteRasterImageRecord(Record* image);

} // namespace vesk
