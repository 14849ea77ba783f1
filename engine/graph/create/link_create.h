// Link creation: links between nodes, parallel links and sublinks, and the helpers every link
// creator uses.
#pragma once

#include <cmath>

#include "store/attr_list.h"
#include "store/record.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

// Codes of the link makers' lists beyond the public ones: the spacing of parallel links and the
// default that gives a new link its arrow mode.
inline constexpr int kSpacingMode = 1199;
inline constexpr int kLinkArrowModeDefault = 1079;

// The bare records of a link in the current net with the default link group's settings, its
// graphics, group effects and group pattern; the end nodes are attached when given.
Record* CreateDefaultLink(Record* origin, Record* extremity);

// The attribute-list entries that every maker of links applies to a link alike (graphic
// effects, display states, arrow mode, name and number, state bits); false for any other code,
// which is left to the caller. A pattern model is taken (true) but placed by the caller.
bool ApplySharedLinkEntry(Record* link, Record* common, const AttrEntry& e);

// What a node is folded into: a compaction node, a compacted subnet's node, a compaction link
// (each null when none).
struct CompactionState {
    Record* node = nullptr;
    Record* subnetNode = nullptr;
    Record* link = nullptr;
    bool operator==(const CompactionState&) const = default;
};
CompactionState CompactionOf(Record* node);

// A new link at a node folded into a compaction node, a compacted subnet or a compaction link
// is hidden; under a compaction link it is folded into it too.
void FileUnderCompaction(Record* link, Record* common, Record* node);
// The same with the node's state already known.
void FileUnderCompaction(Record* link, Record* common, const CompactionState& state);

// Places one pattern of the model on the link, with a graphic in every space where the link
// has one that is not obsolete.
void PlacePatternOnLink(Record* link, Record* model);

// Whether two end nodes may be joined: either is absent, or both are folded into the same
// compaction node, compacted subnet and compaction link (or none).
bool SameCompaction(Record* a, Record* b);

// The link-point entries of a creation list: FLinkPoint and FLinkPointsArray hand each point to
// `add` (which makes it with the current segment mode and returns it), FSegmentVisibility sets
// that mode and gives it to the point added last. False for any other code.
template <class Add>
bool ApplyLinkPointEntry(const AttrEntry& e, int& mode, Record*& lastAdded, Add&& add) {
    switch (e.code) {
    case FLinkPoint:
        lastAdded = add(e.values[0].d, e.values[1].d);
        return true;
    case FLinkPointsArray: {
        const auto* xy = static_cast<const double*>(e.values[1].p);
        for (int i = 0; xy != nullptr && i < e.values[0].i; ++i)
            lastAdded = add(xy[2 * i], xy[2 * i + 1]);
        return true;
    }
    case FSegmentVisibility:
        mode = e.values[0].i;
        if (lastAdded != nullptr) RecSetInt(lastAdded, A_POINTARC_MODE, mode);
        return true;
    default:
        return false;
    }
}

// Whether every point the list's FLinkPoint and FLinkPointsArray entries give is finite.
inline bool LinkPointsAreFinite(const AttrList& list) {
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        if (e.code == FLinkPoint && !(std::isfinite(e.values[0].d) && std::isfinite(e.values[1].d)))
            return false;
        if (e.code == FLinkPointsArray && e.values[1].p != nullptr) {
            const auto* xy = static_cast<const double*>(e.values[1].p);
            for (int i = 0; i < 2 * e.values[0].i; ++i)
                if (!std::isfinite(xy[i])) return false;
        }
    }
    return true;
}

// Gives every graphic of the link that is not obsolete its box; each symbol is built when
// something first needs it.
void DeferLinkSymbols(Record* link, Record* common);

} // namespace vesk
