// Spaces: world rectangles in which nets and subnets are shown, the services other parts of
// the engine call on them, and the space numbers that mark engine-internal spaces.
#pragma once

#include "display/spaces/space_slots.h"
#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// NUM of the magnifier and legend spaces, which the built-in tools are never installed on.
inline constexpr int kInternalSpaceNumber = 2147483647;
inline constexpr int kMaxWindowNumber = 99;

// Space codes without a keyword: a symbol ratio (a node symbol spans that fraction of the
// extent) and the paper scales of symbols, labels and the space.
inline constexpr int kSymbolRatio = 1198;
inline constexpr int kSymbolPaperScale = 1228;
inline constexpr int kLabelPaperScale = 1229;
inline constexpr int kPaperScale = 1230;
// Their values in attribute lists, sorted by code.
inline constexpr AttrExtraCode kSpaceExtraCodes[] = {{kSymbolRatio, AttrForm::DOUBLE},
                                                     {kSymbolPaperScale, AttrForm::DOUBLE},
                                                     {kLabelPaperScale, AttrForm::DOUBLE},
                                                     {kPaperScale, AttrForm::DOUBLE}};

inline bool IsWindowNumber(int number) {
    return number >= 1 && number <= kMaxWindowNumber;
}

// The space's extent as created or last set.
SpaceRect SpaceExtent(const Record* space);
// Sets PRECISION from the world window and DIMENSION from the extent.
void UpdateSpacePrecision(Record* space);

// The symbol scaling at which a node symbol spans the fraction `ratio` of the extent; false
// when the default node symbol has no width or no height.
bool SymbolScalingForRatio(const SpaceRect& extent, double ratio, double* scaling);

// Applies an entry that creating and changing a space read alike (number, name, notes, paper
// scales); false for any other code.
bool ApplySharedSpaceEntry(Record* space, const AttrEntry& e);

// While one lives, FCreateWindow reads no title as the handle of a host window to adopt: a
// window that an outside file describes is always one the engine makes.
class TitlesAdoptNoWindow {
  public:
    TitlesAdoptNoWindow();
    ~TitlesAdoptNoWindow();
    TitlesAdoptNoWindow(const TitlesAdoptNoWindow&) = delete;
    TitlesAdoptNoWindow& operator=(const TitlesAdoptNoWindow&) = delete;
};

// Binds the space to a window number (a window-number record, no backing yet).
Record* BindSpaceToWindow(Record* space, int number);
// Drops a window-number record with its backing.
void UnbindWindowRecord(Record* windowRecord);

// Deletes the space with its images and graphics, frees its slot and backings.
void DeleteSpaceRecord(Record* space);

// A graphic of the element in the space made from its master.
void BuildElementGraphic(Record* netOrSubnet, Record* element, Record* space);
// 1 when the element belongs to a subnet shown in the space other than `subnet`.
int IsElementInShownSubnet(Record* space, Record* subnet, Record* element);
// Rebuilds what of the element depends on symbol size after the space's scaling changed.
int RebuildScaledGraphics(Record* element, Record* space);

// Draws the whole space again on the current device.
void RedrawWholeSpace(Record* space);

bool SpaceShowsNet(const Record* space, const Record* net);
bool SpaceShowsSubnet(const Record* space, const Record* subnet);

} // namespace vesk
