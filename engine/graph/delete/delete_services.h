// Services of neighbouring subsystems that deleting objects and editing link ends rely on.
// Each keeps its owner's name and does the least its callers need; the owners' full versions
// replace these bodies without touching the callers.
#pragma once

#include "graph/compaction/compaction.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// 1 when nothing uses the symbol (graphic, group, filter effect, direct effect, pattern model,
// subsymbol item) and it is neither the engine's default symbol, a character symbol ("#...")
// nor the arrow "VeskArrow"; else 0.
int IsSymbolDisposable(Record* symbol);

// Spaces the links of the trunk around its axis again (distance in OBJAPP.X, shift in
// OBJAPP.Y) and rebuilds their graphics. Links being deleted no longer take a place.
void SpreadTrunkLinks(Record* trunkGroup);

// Deletes the trunks leaving the net's nodes and takes every graphic off the net's objects:
// a graphic never drawn is deleted, any other is left in its space to be erased.
void ReleaseNetDisplayData(Record* net);

// Takes the member's graphics out of the spaces that show the subnet but neither its net nor
// another subnet holding the member.
void ReleaseSubnetElementGraphics(Record* subnet, Record* common);

// The port of the kind (2026, 2027, 2028) and number on the object, or null.
Record* FindObjectPort(Record* common, int kind, int number);

// Whether the number names a point of that kind of the object: a link point (2030) of a link,
// or a port point of the symbol of the object's graphic in the default space.
int IsValidPointNumber(Record* common, int kind, int number);

} // namespace vesk
