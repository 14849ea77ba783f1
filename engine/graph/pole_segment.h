// The line a pole draws between its object and its flag.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Pole creation modes (HAMPE.MODE).
inline constexpr int kPoleStandard = 2056;
inline constexpr int kPoleShortest = 2075;

// Pole ends.
inline constexpr int kPoleFlagEnd = 2042;
inline constexpr int kPoleObjectEnd = 2043;

struct PoleSegment {
    Point objectEnd;
    Point flagEnd;
};

// The pole's default segment between the flag graphic and the object graphic (a node's, or a
// link's, on whose middle segment the model's fraction gives the point): the two positions in
// the standard mode; in any other mode the closest pole attachment points of the two symbols
// (on one side only: that side's point nearest the other position). With symbol clipping on,
// the ends stop at the symbols' boundaries.
PoleSegment ComputePoleSegment(Record* model, Record* flagGraphic, Record* objectGraphic, int mode);

// The first line that the graphic's symbol draws (a pole's or a relater's); false when none.
bool ReadPoleLine(const Record* poleGraphic, PoleSegment& segment);

// Moves the two points of the line the graphic's symbol draws and the graphic's box to the
// segment; false when the symbol draws no line.
bool MovePoleLine(Record* poleGraphic, const PoleSegment& segment);

// Moves one end of the pole graphic's segment onto the fixed point or the port that the pole
// holds for that end, then, with symbol clipping on, onto the boundary of that end's symbol
// (never a link's).
PoleSegment AdjustPoleEnd(Record* poleGraphic, PoleSegment segment, int end);

} // namespace vesk
