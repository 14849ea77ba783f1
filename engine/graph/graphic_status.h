// Graphic statuses and rebuilding after edits. An edit never draws: it leaves each graphic it
// touched in a status that tells the next display pass what to erase and what to draw, and
// rebuilds the graphics that hang on what it changed.
#pragma once

#include <cstdint>

#include "store/record.h"

namespace vesk {

// OBJGRAPH.STATUT.
inline constexpr int kGraphicDisplayed = 0;
inline constexpr int kGraphicHidden = 1; // its old drawing is still on screen
inline constexpr int kGraphicNew = 2;
inline constexpr int kGraphicModified = 3;
inline constexpr int kGraphicObsolete = 4; // a replaced copy kept only to be erased
inline constexpr int kGraphicHiddenOffScreen = 5;
inline constexpr int kGraphicRefreshed = 6; // to be drawn without erasing

// EFFDIR.ETAT and EFFSSFIG.ETAT.
inline constexpr int kEntryWithdrawn = 0;
inline constexpr int kEntryInForce = 1;
inline constexpr int kEntryPending = 2;         // becomes 1 at commit
inline constexpr int kEntryPendingWithdraw = 3; // becomes 0 at commit
inline constexpr int kEntryPendingRemoval = 4;  // deleted at commit

// TEXTEGRAPH.STATUT.
inline constexpr int kLabelDisplayed = 0;
inline constexpr int kLabelHidden = 1;
inline constexpr int kLabelNew = 2;
inline constexpr int kLabelRecompute = 3;
inline constexpr int kLabelDelete = 4;
inline constexpr int kLabelHiddenOffScreen = 5;

// SELECTGRAPH.STATUT.
inline constexpr int kSelectionDrawn = 0;
inline constexpr int kSelectionToDraw = 2;
inline constexpr int kSelectionRemoving = 4;

inline int GetGraphicStatus(const Record* graphic) {
    return RecGetInt(graphic, A_OBJGRAPH_STATUT);
}

// A graphic never put on screen: there is nothing of it to erase.
inline bool IsGraphicNeverDrawn(const Record* graphic) {
    const int status = GetGraphicStatus(graphic);
    return status == kGraphicNew || status == kGraphicHiddenOffScreen;
}

// The rebuild family. Each finds the element's graphic in the space (nothing when there is
// none) and rebuilds it: a displayed or modified graphic stays (obsolete) for erasing and a
// copy takes the new symbol; a hidden one likewise with the copy hidden off screen; a graphic
// not on screen (new, hidden off screen, refreshed) is rebuilt in place.
void RebuildLinkGraphics(Record* link, Record* space);
// The same, the link's symbol off screen rewritten in its own records where it can be rather
// than replaced by a new one: a batch of rebuilds then allocates only what shapes gain.
void RebuildLinkGraphicsReusingSymbol(Record* link, Record* space);
// True when rebuilding the link's graphics touches only its own graphics, symbol and their
// records: nothing bound to it or it to anything, no patterns, rerouters, relaters or
// sections, no labels, and no graphic on screen (a copy would join its space's chain). Such
// rebuilds commute, so a batch may run them in any order.
bool IsLinkRebuildSelfContained(Record* link);
// The whole rebuild, in every space, of a link whose graphics all hold an owed symbol and whose
// rebuild touches nothing else (as above, and it follows no link): each graphic's box and point
// count are left owed, and nothing is traced. False, with nothing done, for any other link.
bool OweLinkShapesEverywhere(Record* link);
void RebuildLinkShape(Record* graphic);
void RebuildPoleGraphic(Record* pole, Record* space);
void RebuildRerouterGraphic(Record* rerouter, Record* space);
void RebuildPatternGraphic(Record* pattern, Record* space);
void RebuildRelaterGraphic(Record* relater, Record* space);
void RebuildNodeDependants(Record* nodeGraphic);
void RebuildFlagDependants(Record* flagGraphic);

void UpdateFlagPosition(Record* flag, Record* space);
void UpdatePortPositionOnLink(Record* portCommon, Record* space);
void UpdateGraphicLabels(Record* graphic);
void UpdateLabelTexts(Record* graphic);

// Makes pending effect and selection states final.
void CommitGraphicState(Record* graphic);
// One entry's state as a drawing leaves it: 2 becomes 1, 3 becomes 0, 4 deletes the entry.
void CommitEntryState(Record* entry, int stateAttribute);
// The graphic's selection mark, if it has one: deleted when it was being removed, else to be
// drawn again.
void CommitSelectionMark(Record* graphic);
// Prepares every graphic of the space to be drawn anew.
void MarkSpaceForRedraw(Record* space);

// The bands, of 32 across [min, max], that [low, high] covers; bit 0 is the lowest band.
std::uint32_t GetStripMask(double low, double high, double min, double max);

} // namespace vesk
