// Link creation: links between nodes, parallel links and sublinks, and the helpers every link
// creator uses.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// The bare records of a link in the current net with the default link group's settings, its
// graphics, group effects and group pattern; the end nodes are attached when given.
Record* CreateDefaultLink(Record* origin, Record* extremity);

// The attribute-list entries that every maker of links applies to a link alike (graphic
// effects, display states, arrow mode, name and number, state bits); false for any other code,
// which is left to the caller. A pattern model is taken (true) but placed by the caller.
bool ApplySharedLinkEntry(Record* link, Record* common, const AttrEntry& e);

// A new link at a node folded into a compaction node, a compacted subnet or a compaction link
// is hidden; under a compaction link it is folded into it too.
void FileUnderCompaction(Record* link, Record* common, Record* node);

// Places one pattern of the model on the link, with a graphic in every space where the link
// has one that is not obsolete.
void PlacePatternOnLink(Record* link, Record* model);

// Whether two end nodes may be joined: either is absent, or both are folded into the same
// compaction node, compacted subnet and compaction link (or none).
bool SameCompaction(Record* a, Record* b);

// Builds the symbol of every graphic of the link that is not obsolete.
void BuildLinkSymbols(Record* link, Record* common);

} // namespace vesk
